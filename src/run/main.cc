/*
 * Turns the program's arguments into help, the version, a check of a configuration file or a run.
 * Help and version are looked for first and count only as the whole command line; next comes
 * --check or -- as the first argument; then a text that starts with a dash and names no file is
 * refused. What is left goes as one text to runMain, whose error line is printed once it has
 * returned. Requested output goes to standard output, problems and errors to standard error.
 */
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_end.h"
#include "console/console.h"
#include "files/file_names.h"
#include "platform/command_line.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/terminal.h"
#include "run/check_configuration.h"
#include "run/run_main.h"
#include "screens/program_notice.h"

namespace {

using orvanel::platform::SystemError;

constexpr const char* kUsage =
    "Usage: orvanel CONFIGURATION-FILE\n"
    "  or:  orvanel --check CONFIGURATION-FILE\n"
    "  or:  orvanel --help | --version\n";

// The statuses 0, 1, 2, 255 and 128 + N are those runMain returns, so a change there has to be
// made here too.
constexpr const char* kHelp =
    "Writes the board's forum listing (the display file named by OUTPUT=)\n"
    "from the conference file named by INPUT= and the networks of the\n"
    "configuration file. Work files are kept in the current directory.\n"
    "\n"
    "  --check FILE   judge the configuration FILE without running: each problem\n"
    "                 and warning as FILE:LINE: MESSAGE on standard error;\n"
    "                 nothing is written\n"
    "  --             end of the options: the rest names the configuration file\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and the licence, and exit\n"
    "\n"
    "Exit status: 0 the listing was written (or --check found no problem),\n"
    "1 a configuration error, 2 no configuration file named or a usage error,\n"
    "255 a fatal error, 128 + N ended by signal N. What went wrong is named in\n"
    "one line on standard error.\n";

// The variable in the system's own shell form.
std::string driveLetterHelp() {
  return "\n" + orvanel::platform::variableSetting("ORVANEL_DRIVE_C", "FOLDER") +
         " makes drive C: of the configuration that folder\n"
         "(any drive letter).\n";
}

// Bytes as they are, so that every system prints the same.
SystemError writeAll(orvanel::platform::File file, std::string_view text) {
  return orvanel::platform::writeFile(file, text.data(), text.size());
}

// The result of the write is dropped: when standard error itself fails, there is no other place to
// report it.
void printError(std::string_view text) {
  writeAll(orvanel::platform::standardError(), text);
}

// Standard output that cannot take what was asked for is a failure.
int printOrFail(std::string_view text, int exitCode) {
  // The 1 replaces the caller's code: a check that found no problem but cannot write its summary
  // ends with 1, not 0.
  if (SystemError error = writeAll(orvanel::platform::standardOutput(), text)) {
    printError("orvanel: write error: " + orvanel::platform::systemMessage(error) + "\n");
    return 1;
  }
  return exitCode;
}

int usageError(const std::string& message) {
  printError("orvanel: " + message + "\n" + kUsage);
  return orvanel::kUsageExit;
}

// A check that ran out of memory judged nothing: it says so as a run's
// fatal error does, with the same status, never a judgement of the file.
// What it held is freed by now, so the line can be made.
int checkOutOfMemory(const std::string& name) {
  // The name must hold something other than blanks, or substr would throw at npos; main refuses a
  // blank name before the check begins.
  printError(name.substr(name.find_first_not_of(' ')) +
             ": out of memory while judging the file (Out of memory)\n");
  return 255;
}

// Lets a name with blanks go unquoted: --check MY BOARD.CFG, joined from index 1, gives "MY
// BOARD.CFG". With no argument at first or after it the text is empty.
std::string joined(const std::vector<std::string>& arguments, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < arguments.size(); ++i) {
    if (i > first) text += ' ';
    text += arguments[i];
  }
  return text;
}

// A text that begins with "-" names a configuration file only when there is
// one: "--frobnicate" is an option mistyped, not a file to look for.
bool looksLikeOption(const std::string& commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  // An empty or blank text is no option, so it goes on to runMain, which reports that no
  // configuration file was named.
  if (start == std::string::npos || commandLine[start] != '-') return false;
  return !orvanel::fileExists(orvanel::resolveFileName(orvanel::configurationName(commandLine)));
}

// Expects a text with at least one character that is not a blank, which looksLikeOption has
// established before main calls this. "--version now" gives "--version".
std::string firstWord(const std::string& commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  std::size_t end = commandLine.find(' ', start);
  return commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = orvanel::platform::programArguments(argc, argv);
  std::string commandLine = joined(arguments, 0);
  if (commandLine == "--help" || commandLine == "-h" ||
      orvanel::platform::isSystemHelpSwitch(commandLine)) {
    return printOrFail(
        std::string(kUsage) + kHelp + driveLetterHelp() + orvanel::helpFooter("orvanel"), 0);
  }
  if (commandLine == "--version") return printOrFail(orvanel::versionText("orvanel"), 0);
  if (!arguments.empty() && arguments[0] == "--check") {
    std::string name = joined(arguments, 1);
    if (name.find_first_not_of(' ') == std::string::npos) {
      return usageError("option '--check' needs a configuration file");
    }
    // Declared outside the try, so the result outlives it and is printed only when the check ran
    // to its end.
    orvanel::CheckResult check;
    try {
      check = orvanel::checkConfiguration(name);
    } catch (const std::bad_alloc&) {
      return checkOutOfMemory(name);
    } catch (const std::length_error&) {
      return checkOutOfMemory(name);
    }
    printError(check.problems);
    return printOrFail(check.summary, check.exitCode);
  }
  // After -- the option test is skipped, so a name such as -x.cfg reaches runMain even when no
  // such file exists, and is then treated as a file, not as an option. With nothing after --, the
  // text is empty.
  if (!arguments.empty() && arguments[0] == "--") {
    commandLine = joined(arguments, 1);
  } else if (looksLikeOption(commandLine)) {
    std::string option = firstWord(commandLine);
    // Alone, these words were answered above; here more text follows, so "--help me" is told that
    // --help takes nothing after it, not that it is unknown.
    if (option == "--help" || option == "-h" || option == "--version") {
      return usageError("option '" + option + "' takes nothing after it");
    }
    return usageError("unknown option '" + option + "'");
  }
  orvanel::platform::prepareHeap();
  orvanel::Console console;
  openConsole(console);
  std::string errorLine;
  int exitCode = orvanel::runMain(commandLine, console, errorLine);
  printError(errorLine);
  return exitCode;
}
