/*
 * Ends a run with a report in two places: on the console, and as one line for standard error. The
 * two reporting functions for configuration errors write their messages, close the files and then
 * end the run with the details that standardErrorLine later puts together. A fatal error is
 * different: its RunEnd already exists, so reportFatalError only shows it and returns.
 */
#include "screens/reports.h"

#include <cstdio>
#include <string>

#include "base/text.h"
#include "platform/conventions.h"

namespace orvanel {

namespace {

// The message as the line on standard error gives it: without the blanks
// that centre it on the screen.
std::string_view trimmedMessage(std::string_view message) {
  std::size_t first = message.find_first_not_of(' ');
  // A message of blanks only has no first character to start from and gives an empty result.
  // Otherwise both ends are cut: in " Invalid Color Codes... " the text runs from index 1 to 22,
  // so 22 characters are kept.
  if (first == std::string_view::npos) return {};
  return message.substr(first, message.find_last_not_of(' ') - first + 1);
}

std::string siteText(FailureSite site) {
  char location[16];
  // Four hex digits on each side, padded with zeros: phase 1 and operation 42 give "0001:002A".
  std::snprintf(location, sizeof location, "%04X:%04X", site.phase, site.operation);
  return location;
}

// The name the operator gave for the file at path: the configuration file as
// the command line names it, INPUT= and OUTPUT= as configured; any other
// file (a work file, a folder) by its path.
std::string nameAsConfigured(const Run& run, const std::string& path) {
  if (path.empty()) return path;
  // A failed operation may carry the name as configured or the resolved one, so both are compared.
  // An empty configured name matches nothing.
  auto names = [&path](const std::string& configured) {
    return !configured.empty() && (path == configured || path == resolveFileName(configured));
  };
  if (names(run.configurationFile)) return run.configurationShown;
  const Settings& settings = run.settings;
  if (settings.inputFile && names(*settings.inputFile)) return *settings.inputFile;
  // The output may also have gone to the display target, whose path differs from the configured
  // name, so that path is traced back to OUTPUT= as well.
  if (settings.outputFile &&
      (names(*settings.outputFile) || (!run.displayTarget.empty() && path == run.displayTarget))) {
    return *settings.outputFile;
  }
  return path;
}

}  // namespace

namespace {

// The report on the screen; the run is ended by the caller.
void showConfigError(Run& run, std::string_view line,
                     std::initializer_list<std::string_view> messages, EmptyLine emptyLine) {
  Console& console = run.console;
  // Continues at the cursor in the colour already set, so an entry appears right behind its label.
  consoleWriteLine(console, line);
  // The two places for the empty line differ in the colour in force when the row is ended: normal
  // here, the error colour below.
  if (emptyLine == EmptyLine::kBeforeColourSwitch) consoleLineEnd(console);
  consoleSetColour(console, kErrorColour);
  if (emptyLine == EmptyLine::kAfterColourSwitch) consoleLineEnd(console);
  for (std::string_view message : messages) consoleWriteLine(console, message);
  consoleSetColour(console, kNormal);
  closeAllFiles(run);
}

// The key whose empty value the failed operation took for a name, or "".
std::string emptyKeyOf(const Run& run, const RunEnd& end) {
  const Settings& settings = run.settings;
  // A failure that carries a path can be named by it; only one without a path may come from an
  // empty INPUT= or OUTPUT=. The phase then tells which of the two was in use.
  if (!end.path.empty()) return {};
  if (end.site.phase == phase::kExtraction && settings.inputFile && settings.inputFile->empty()) {
    return "INPUT=";
  }
  if ((end.site.phase == phase::kListing || end.site.phase == phase::kClosing) &&
      settings.outputFile && settings.outputFile->empty()) {
    return "OUTPUT=";
  }
  return {};
}

}  // namespace

void reportConfigError(Run& run, std::string_view line,
                       std::initializer_list<std::string_view> messages, EmptyLine emptyLine,
                       std::size_t column, std::string_view cause) {
  // Everything on the screen and the closing of the files must come first, because the last call
  // does not return. Of the messages only the first goes on to standard error.
  showConfigError(run, line, messages, emptyLine);
  std::string_view first = messages.size() == 0 ? std::string_view() : *messages.begin();
  endRunForConfiguration(trimmedMessage(first), run.configurationLine, column, cause);
}

void reportMissingEntry(Run& run, std::string_view message, std::size_t line, std::size_t column,
                        std::string_view cause) {
  consoleSetColour(run.console, kErrorColour);
  consoleWriteLine(run.console, message);
  consoleSetColour(run.console, kNormal);
  closeAllFiles(run);
  endRunForConfiguration(trimmedMessage(message), line, column, cause);
}

void reportFatalError(Run& run, const RunEnd& end) {
  Console& console = run.console;
  // The cursor may stand behind a label or a count, so the report starts on a fresh row.
  consoleLineEnd(console);
  std::string text = end.failureText;
  text += " in module MIRVALEK at address ";
  text += siteText(end.site);
  consoleWriteLine(console, text);
  // Closed before the wait, so that no file stays open while the report waits for a key.
  closeAllFiles(run);
  if (consoleCanWaitForKey(console)) {
    consoleLineEnd(console);
    consoleWrite(console, "Hit any key to return to system");
    consoleWaitForKey(console);
    consoleLineEnd(console);
  }
}

std::string standardErrorLine(const Run& run, const RunEnd& end) {
  std::string line = "orvanel: ";
  // The configuration case is tested first, then the fatal one; an end that is neither gives its
  // bare message. A column is added only behind a line number, as in "FILE:6:3".
  if (end.configuration) {
    line += run.configurationShown;
    if (end.line != 0) {
      line += ':';
      line += std::to_string(end.line);
      if (end.column != 0) {
        line += ':';
        line += std::to_string(end.column);
      }
    }
    line += ": ";
    line += end.message;
    if (!end.cause.empty()) {
      line += ": ";
      line += withControlsEscaped(end.cause);
    }
  } else if (end.fatal) {
    std::string name = platform::displayPath(nameAsConfigured(run, end.path));
    std::string emptyKey = emptyKeyOf(run, end);
    if (!name.empty()) line += name + ": ";
    if (!emptyKey.empty()) {
      line += emptyKey + " names no file (" + end.failureText + " at " + siteText(end.site) + ")";
    } else if (end.cause.empty()) {
      line += end.failureText + " at " + siteText(end.site);
    } else {
      line += end.cause + " (" + end.failureText + " at " + siteText(end.site) + ")";
    }
  } else if (!end.message.empty()) {
    line += end.message;
  } else {
    // Drops the prefix already built, so the caller gets an empty string and not a lone "orvanel:
    // ".
    return {};
  }
  line += "\n";
  return line;
}

}  // namespace orvanel
