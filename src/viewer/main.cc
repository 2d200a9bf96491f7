// orvanel-pager: shows a display file the way a caller of the board sees it,
// on the terminal or as one HTML page, and converts it to ANSI art, a plain
// companion or PNG pictures.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_names.h"
#include "files/open_file.h"
#include "platform/command_line.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "screens/program_notice.h"
#include "viewer/ansi_writer.h"
#include "viewer/ascii_writer.h"
#include "viewer/display_decoder.h"
#include "viewer/html_writer.h"
#include "viewer/png_writer.h"
#include "viewer/terminal_pager.h"

namespace {

using namespace orvanel;

// The status for every error reported through fail, a failed read or write as much as a wrong
// option.
constexpr int kUsageExit = 2;
// The largest display file of a full board is well under a megabyte; a file
// past this is not one, and decoding it would only use up memory.
constexpr std::size_t kLargestDisplayFile = 16 * 1024 * 1024;

constexpr const char* kUsage =
    "Usage: orvanel-view [--page N] [--color=WHEN] FILE\n"
    "  or:  orvanel-view --html|--ansi|--ascii [--page N] [-o OUT] FILE\n"
    "  or:  orvanel-view --png [--page N] -o OUT FILE\n";

constexpr const char* kHelp =
    "Shows a display file the way a caller of the board sees it: colour codes\n"
    "as colours, \"@CLS@\" as a new page, \"@MORE@\" as a pause (Enter or space\n"
    "go on, q quits; when input is not a terminal the pauses pass on).\n"
    "Or writes it in one other form (to standard output, or to OUT).\n"
    "FILE - reads the display file from standard input.\n"
    "\n"
    "  --html          one HTML page\n"
    "  --ansi          ANSI art: code page 437, colour sequences, a SAUCE record\n"
    "  --ascii         the plain companion: no colour codes, box characters as\n"
    "                  ASCII, \"@CLS@\" and \"@MORE@\" kept\n"
    "  --png           one PNG picture a page: OUT-1.png, OUT-2.png, ... (OUT\n"
    "                  itself with --page)\n"
    "  -o OUT          the file to write (--png needs it)\n"
    "  --page=N        show or write page N alone (or --page N)\n"
    "  --color[=WHEN]  colours on the terminal view: auto (the default) when\n"
    "                  standard output is a terminal, always, or never\n"
    "  -h, --help      show this help and exit\n"
    "      --version   show the version and the licence, and exit\n"
    "\n"
    "Exit status: 0 shown or written, 2 an error (said in one line on standard\n"
    "error), 128 + N ended by signal N.\n";

// The name that stands for standard input.
constexpr const char* kStandardInput = "-";

// kTerminal is what remains when no form option is given; the others each have an option of the
// same name.
enum class Form { kTerminal, kHtml, kAnsi, kAscii, kPng };
enum class Colours { kAuto, kAlways, kNever };

struct Options {
  std::string file;
  Form form = Form::kTerminal;
  // Kept so that the same form given twice passes, while a different one can be named in the
  // error.
  std::string formName;  // the option that chose the form
  std::string out;
  // Tells an empty OUT, which is refused, from no -o at all, which means standard output.
  bool outGiven = false;
  std::size_t page = 0;  // 0: all pages
  Colours colours = Colours::kAuto;
};

// Writes one line to standard error and returns the exit status, so callers can end with "return
// fail(...)".
int fail(const std::string& message) {
  // Bytes as they are, as on standard output, so that every system says the
  // same.
  const std::string line = "orvanel-view: " + message + "\n";
  platform::writeFile(platform::standardError(), line.data(), line.size());
  return kUsageExit;
}

// Takes decimal digits only, without sign or spaces, and leaves page untouched on failure. Nine
// digits at most keep the value below 1,000,000,000, so it cannot overflow even a 32-bit size_t.
// Zero is refused because Options uses it for all pages; "007" is 7.
bool parsePageNumber(std::string_view text, std::size_t& page) {
  if (text.empty() || text.size() > 9) return false;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value == 0) return false;
  page = value;
  return true;
}

// Reads the whole file ("-": standard input, to its end); false with message
// set when it cannot be shown.
bool readDisplayFile(const std::string& name, std::string& bytes,
                     std::optional<std::int64_t>& modified, std::string& message) {
  const bool standardInput = name == kStandardInput;
  // Starts out as standard input and is replaced only when a named file is opened; for "-" error
  // stays clear and the check below passes.
  platform::File file = platform::standardInput();
  platform::SystemError error;
  if (!standardInput) {
    error = platform::openFile(resolveFileName(name), platform::OpenMode::kRead, file);
  }
  if (error) {
    message = name + ": " + platform::systemMessage(error);
    return false;
  }
  platform::FileStatus status;
  error = platform::fileStatus(file, status);
  // Only a named file has to be a regular one, since standard input may well be a pipe or a
  // terminal. The status is asked of the open file, not of the name, so what is checked is what
  // gets read.
  if (!standardInput && (error || status.type != platform::FileType::kRegular)) {
    message = name + (status.type == platform::FileType::kDirectory ? ": is a directory"
                                                                    : ": not a regular file");
    platform::closeFile(file);
    return false;
  }
  // A pipe has no day of its own to give the ANSI art.
  if (!error && status.type == platform::FileType::kRegular) modified = status.modified;
  // Standard input was not opened here, so it is not closed here either.
  auto close = [standardInput](platform::File& open) {
    if (!standardInput) platform::closeFile(open);
  };
  char buffer[65536];
  for (;;) {
    std::size_t got = 0;
    error = platform::readFile(file, buffer, sizeof buffer, got);
    // A read broken off by a signal has not failed, so it is tried again.
    if (error.kind == platform::ErrorKind::kInterrupted) continue;
    if (error) {
      message = name + ": " + platform::systemMessage(error);
      close(file);
      return false;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    // Tested after each read instead of from the file status, because a pipe has no size to ask
    // for beforehand. bytes can pass the limit by no more than one buffer, 64 KiB.
    if (bytes.size() > kLargestDisplayFile) {
      message = name + ": too large for a display file (more than 16 MiB)";
      close(file);
      return false;
    }
  }
  close(file);
  if (!isDisplayText(bytes)) {
    message = name + ": not a text file (it holds NUL bytes)";
    return false;
  }
  return true;
}

// Writes the page through a temporary file beside out, so a failed write
// leaves an earlier page as it was.
bool writeWhole(const std::string& out, const std::string& text, std::string& message) {
  // Until the replace succeeds, out is not touched; on any failure after the temporary exists it
  // is removed again.
  std::string temporary;
  platform::File file;
  platform::SystemError failure = createTemporaryBeside(out, file, temporary);
  if (failure) {
    message = "cannot write " + out + ": " + platform::systemMessage(failure);
    return false;
  }
  failure = platform::writeFile(file, text.data(), text.size());
  // Closed even when the write failed, so the handle is not lost. A system may report a write
  // error only on closing, so that result counts too, but the first error is the one kept for the
  // message.
  platform::SystemError closed = platform::closeFile(file);
  if (!failure) failure = closed;
  // Reached with no error only after both write and close went well, so a partly written file
  // never takes the place of out.
  if (!failure) failure = platform::replaceFile(temporary, out);
  if (failure) {
    platform::removeFile(temporary);
    message = "cannot write " + out + ": " + platform::systemMessage(failure);
    return false;
  }
  return true;
}

// Bytes as they are, so that every system prints the same; standard output
// that cannot take them is an error.
int printOrFail(std::string_view text) {
  platform::SystemError failure =
      platform::writeFile(platform::standardOutput(), text.data(), text.size());
  if (failure) return fail("write error: " + platform::systemMessage(failure));
  return 0;
}

// The day a file was last written, as CCYYMMDD in UTC: the same file always
// gives the same ANSI art.
std::string fileDate(std::int64_t modified) {
  using namespace std::chrono;
  // modified counts seconds from 1970-01-01 UTC, so 86400 gives 19700102. floor rounds towards the
  // past, where a plain cast would round towards zero: -1 is 19691231, not 19700101.
  const year_month_day day{floor<days>(sys_seconds{seconds{modified}})};
  const int year = static_cast<int>(day.year());
  // The format has room for a four-digit year only; any other gives an empty string, the same as a
  // file whose date is not known.
  if (!day.ok() || year < 0 || year > 9999) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, static_cast<int>(unsigned{day.month()}),
                static_cast<int>(unsigned{day.day()}));
  return text;
}

// Writes text to OUT when it was given, else to standard output.
int writeForm(const Options& options, const std::string& text) {
  std::string message;
  if (options.outGiven) {
    // Matched without regard to case, like every file name of the board.
    std::string out = resolveFileName(options.out);
    // Writing there would replace the source with its own conversion. Both names are resolved
    // first, so that a different spelling of the same file is caught; standard input has no name
    // to compare.
    if (options.file != kStandardInput && sameFile(resolveFileName(options.file), out)) {
      return fail(options.out + " is the display file itself");
    }
    if (!writeWhole(out, text, message)) return fail(message);
    return 0;
  }
  platform::SystemError failure =
      platform::writeFile(platform::standardOutput(), text.data(), text.size());
  if (failure) {
    return fail("cannot write to standard output: " + platform::systemMessage(failure));
  }
  return 0;
}

// The name of page number's picture: OUT itself for one page, otherwise OUT
// without its ".png" followed by "-number.png".
std::string pictureName(const std::string& out, std::size_t number, bool onePage) {
  // With one page picked, OUT is used exactly as given, even without ".png" at its end.
  if (onePage) return out;
  std::string stem = out;
  // "Art.PNG" gives "Art-3.png" for page 3, and "art" gives the same pattern, "art-3.png". The
  // name must be longer than the ending, so a bare ".png" is not cut down to nothing.
  if (stem.size() > 4) {
    std::string tail = stem.substr(stem.size() - 4);
    for (char& c : tail) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (tail == ".png") stem.resize(stem.size() - 4);
  }
  return stem + "-" + std::to_string(number) + ".png";
}

// Writes one picture for each page of the range and stops at the first failure; the pictures
// finished before it stay. The range must lie inside file.pages, as there is no bounds check here;
// run sees to that.
int writePictures(const Options& options, const DecodedPages& file, std::size_t first,
                  std::size_t count) {
  // Without this the loop would do nothing and report success with no file written.
  if (count == 0) return fail(options.file + " has no page to draw");
  // Empty stands for standard input, for which the comparison in the loop is skipped.
  std::string display = options.file == kStandardInput ? "" : resolveFileName(options.file);
  std::string message;
  for (std::size_t p = first; p < first + count; ++p) {
    // It is --page that decides the name, not the count: a file of a single page drawn without
    // --page still becomes OUT-1.png.
    std::string name = pictureName(options.out, p + 1, options.page != 0);
    std::string out = resolveFileName(name);
    // Compared for each picture, because a numbered name can hit the display file when OUT itself
    // does not: OUT "a.png" and a display file "a-1.png".
    if (!display.empty() && sameFile(display, out)) {
      return fail(name + " is the display file itself");
    }
    std::string png;
    if (!ansiPicture(ansiPicturePage(file.pages[p]), png, message)) {
      return fail(name.append(": ").append(message));
    }
    if (!writeWhole(out, png, message)) return fail(message);
  }
  return 0;
}

// Works in three stages: read the arguments, check that they fit together, then read, decode and
// write. Nothing is read until the options are known to fit, so a wrong command line is reported
// without waiting on standard input.
int run(const std::vector<std::string>& args) {
  Options options;
  bool fileGiven = false;
  bool optionsEnd = false;
  // Looked at before the loop, and only when it is the sole argument, so that together with others
  // the same text is treated as an ordinary argument.
  if (args.size() == 1 && platform::isSystemHelpSwitch(args[0])) {
    return printOrFail(std::string(kUsage) + kHelp + helpFooter("orvanel-view"));
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" fails the size test and falls through as the file name for standard input. After
    // "--" every argument does, so a file whose name begins with a dash can be given.
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnd = true;
      } else if (arg == "--help" || arg == "-h") {
        return printOrFail(std::string(kUsage) + kHelp + helpFooter("orvanel-view"));
      } else if (arg == "--version") {
        return printOrFail(versionText("orvanel-view"));
      } else if (arg == "--color" || arg.rfind("--color=", 0) == 0) {
        // A bare --color means always, whereas leaving the option out means auto. The 8 is the
        // length of "--color=".
        std::string when = arg == "--color" ? "always" : arg.substr(8);
        if (when == "auto") {
          options.colours = Colours::kAuto;
        } else if (when == "always") {
          options.colours = Colours::kAlways;
        } else if (when == "never") {
          options.colours = Colours::kNever;
        } else {
          return fail("--color takes auto, always or never, not '" + when + "'");
        }
      } else if (arg.rfind("--page=", 0) == 0) {
        if (!parsePageNumber(arg.substr(7), options.page)) {
          return fail("--page needs a page number from 1 on, not '" + arg.substr(7) + "'");
        }
      } else if (arg == "--html" || arg == "--ansi" || arg == "--ascii" || arg == "--png") {
        if (!options.formName.empty() && options.formName != arg) {
          return fail(options.formName + " and " + arg +
                      " cannot be used together: one form at a time");
        }
        options.formName = arg;
        options.form = arg == "--html"    ? Form::kHtml
                       : arg == "--ansi"  ? Form::kAnsi
                       : arg == "--ascii" ? Form::kAscii
                                          : Form::kPng;
      } else if (arg == "-o" || arg == "--page") {
        // The next argument is taken as the value whatever it looks like, so "-o --html" writes to
        // a file named "--html". When -o or --page is repeated, the last value holds.
        if (i + 1 == args.size()) return fail(arg + " needs a value (see orvanel-view --help)");
        const std::string& value = args[++i];
        if (arg == "-o") {
          options.out = value;
          options.outGiven = true;
        } else if (!parsePageNumber(value, options.page)) {
          return fail("--page needs a page number from 1 on, not '" + value + "'");
        }
      } else {
        return fail("unknown option '" + arg + "' (see orvanel-view --help)");
      }
      continue;
    }
    // Two names are refused even when they are the same, as fileGiven only records that one was
    // seen.
    if (fileGiven) return fail("one display file at a time, not '" + arg + "' as well");
    options.file = arg;
    fileGiven = true;
  }
  if (!fileGiven) return fail("no display file named (see orvanel-view --help)");
  if (options.outGiven && options.form == Form::kTerminal) {
    return fail("-o goes with --html, --ansi, --ascii or --png");
  }
  if (options.outGiven && options.out.empty()) return fail("-o needs a file name");
  // Asked before the test for -o, so that a build without pictures says so at once instead of
  // first asking for a name.
  if (options.form == Form::kPng && !picturesBuilt()) {
    return fail("this build has no pictures: --png needs libansilove at build time");
  }
  if (options.form == Form::kPng && !options.outGiven) {
    return fail("--png needs -o OUT, the name of the pictures");
  }

  std::string bytes;
  std::string message;
  std::optional<std::int64_t> modified;
  if (!readDisplayFile(options.file, bytes, modified, message)) return fail(message);
  DecodedPages file = decodeDisplayFile(bytes);
  std::size_t first = 0;
  std::size_t count = file.pages.size();
  if (options.page != 0) {
    // This check is what lets the writers index from first without a test of their own. A file
    // that decodes to no pages refuses any page number.
    if (options.page > file.pages.size()) {
      return fail(options.file + " has " + std::to_string(file.pages.size()) +
                  (file.pages.size() == 1 ? " page" : " pages") + ", so no page " +
                  std::to_string(options.page));
    }
    // --page counts from 1 and the page list from 0, so page 3 is index 2.
    first = options.page - 1;
    count = 1;
  }

  // The HTML title and the ANSI art information get the name without its directories.
  const std::string name =
      options.file == kStandardInput ? "standard input" : baseNameOf(options.file);
  switch (options.form) {
    case Form::kHtml:
      return writeForm(options, displayHtml(file, name, first, count));
    case Form::kAnsi: {
      // modified is empty when the display file came through a pipe, and the art then carries an
      // empty date.
      const std::string date = modified ? fileDate(*modified) : "";
      return writeForm(options, displayAnsi(file, first, count, AnsiArtInfo{name, date}));
    }
    case Form::kAscii:
      return writeForm(options, displayAscii(file, first, count));
    case Form::kPng:
      return writePictures(options, file, first, count);
    // The terminal view needs the pager set up first, so it leaves the switch and goes on below.
    case Form::kTerminal:
      break;
  }

  TerminalPager pager;
  // From here on clearPages also serves as "standard output is a terminal" for the pauses, the
  // colours and the escape mode.
  pager.clearPages = platform::isTerminal(pager.output);
  // Standard input that held the display file has no keys left to give.
  pager.waitAtPauses =
      pager.clearPages && options.file != kStandardInput && platform::isTerminal(pager.input);
  // --color=always holds even when the output goes to a file or a pipe; auto follows the terminal.
  pager.colours = options.colours == Colours::kAlways ||
                  (options.colours == Colours::kAuto && pager.clearPages);
  platform::installInterruptHandlers(pager.clearPages);
  // A Windows console shows the colours only in its escape mode, put back
  // at the end.
  bool escapeMode = pager.clearPages && platform::beginEscapeOutput(pager.output);
  int exitCode = showOnTerminal(file, first, count, pager, message);
  // Undone only when it was really begun, and before fail can write its line.
  if (escapeMode) platform::endEscapeOutput();
  // Status 2 is the one that comes with a message to print; any other is passed on as the
  // program's own.
  if (exitCode == 2) return fail(message);
  return exitCode;
}

}  // namespace

// The list starts at the first real argument, without the program name, which is why run reads
// options from index 0.
int main(int argc, char** argv) {
  return run(orvanel::platform::programArguments(argc, argv));
}
