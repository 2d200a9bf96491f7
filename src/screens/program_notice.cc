/*
 * Builds the fixed texts for --version and --help around the program name it is given. Both
 * functions return the text and print nothing, so the caller decides where it goes.
 */
#include "screens/program_notice.h"

#include "platform/conventions.h"
#include "program_version.h"

namespace orvanel {

std::string versionText(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += kProgramVersion;
  text +=
      "\n"
      "Copyright (C) 2026 the orvanel developers\n"
      "License MIT: <https://opensource.org/licenses/MIT>\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

std::string helpFooter(std::string_view program) {
  // Opens with a line end, so the help text before it must finish its own last line for an empty
  // line to appear between them.
  std::string text = "\nFull documentation: " + platform::manualReference(program);
  text +=
      "\n"
      "Report bugs to: <orvanel@example.org>\n"
      "orvanel home page: <https://orvanel.example.org/>\n";
  return text;
}

}  // namespace orvanel
