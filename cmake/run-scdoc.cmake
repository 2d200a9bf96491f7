# cmake -DSCDOC=scdoc -DVERSION=x.y.z [-DEPOCH=seconds] [-DSYSTEM=Windows] \
#   -DINPUT=page.1.scd -DOUTPUT=page.1 -P run-scdoc.cmake
# EPOCH, when given, is the page's date (scdoc's SOURCE_DATE_EPOCH).
# SYSTEM is the system the page is for: the lines between "; windows {" and
# "; }" are its own on Windows, those between "; posix {" and "; }"
# everywhere else (files, paths and examples that differ). A block holds no
# brace.
# Puts the version into the page's title line (the pages write @CLS@ and
# @MORE@, so configure_file's @VAR@ cannot be used), has scdoc make the page,
# and drops the paragraph macros scdoc writes where no paragraph starts, which
# man shows the same either way and mandoc's lint reports.
file(READ ${INPUT} text)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
if(SYSTEM STREQUAL "Windows")
  set(other posix)
  set(own windows)
else()
  set(other windows)
  set(own posix)
endif()
set(before "")
while(NOT text STREQUAL before)
  set(before "${text}")
  string(REGEX REPLACE "\n; ${other} {\n[^}]*\n; }\n" "\n" text "${text}")
  string(REGEX REPLACE "\n; ${own} {\n([^}]*)\n; }\n" "\n\\1\n" text "${text}")
endwhile()
if(text MATCHES "\n; (posix|windows) {|\n; }")
  message(FATAL_ERROR "${INPUT}: a system's block is not closed, or holds a brace")
endif()
file(WRITE ${OUTPUT}.scd "${text}")
if(EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
execute_process(COMMAND ${SCDOC} INPUT_FILE ${OUTPUT}.scd OUTPUT_VARIABLE page
  RESULT_VARIABLE status)
file(REMOVE ${OUTPUT}.scd)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${INPUT}")
endif()

# A paragraph closing an indented block is opened after it instead.
string(REPLACE "\n.P\n.RE\n" "\n.RE\n.P\n" page "${page}")
set(before "")
while(NOT page STREQUAL before)
  set(before "${page}")
  # None right after a heading, before another paragraph or heading, or at the end.
  string(REGEX REPLACE "(\n\\.(SH|SS|TH)[^\n]*)\n\\.P\n" "\\1\n" page "${page}")
  string(REGEX REPLACE "\n\\.P\n(\\.(P|SH|SS)[\n ])" "\n\\1" page "${page}")
  string(REGEX REPLACE "\n\\.P\n$" "\n" page "${page}")
endwhile()
# No name, key, file name or message is ever broken across lines: man's .TH
# turns hyphenation back on, so it is turned off after it; inside bold and
# italic text (where names and messages stand) blanks are unbreakable and
# hyphens are "\-", which neither groff nor mandoc breaks after and both
# show as "-".
string(REGEX REPLACE "\n\\.nh\n" "\n" page "${page}")
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" page "${page}")
string(REGEX MATCHALL "\\\\f[BI]([^\\\\\n]|\\\\[^f\n])*\\\\f[RP]" spans "${page}")
list(REMOVE_DUPLICATES spans)
foreach(span IN LISTS spans)
  string(REPLACE "\\-" "-" fixed "${span}")
  string(REPLACE "-" "\\-" fixed "${fixed}")
  string(REPLACE "\\ " " " fixed "${fixed}")
  string(REPLACE " " "\\ " fixed "${fixed}")
  string(REPLACE "${span}" "${fixed}" page "${page}")
endforeach()
# Tells man and lintian that the tables need tbl.
file(WRITE ${OUTPUT}.new "'\\\" t\n${page}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
