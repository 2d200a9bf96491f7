/*
 * Shows the reports that end a run and closes its files. The configuration reports write their
 * text, restore the normal colour, close the files and finish with endRun(0), so that call has to
 * stay last. reportFatalError gets an end that has already happened and returns to its caller.
 */
#include "state/reports.h"

#include <cstdio>

namespace orvanel {

void reportConfigError(Run& run, std::string_view line,
                       std::initializer_list<std::string_view> messages, EmptyLine emptyLine) {
  Console& console = run.console;
  consoleWriteLine(console, line);
  if (emptyLine == EmptyLine::kBeforeColourSwitch) consoleLineEnd(console);
  consoleSetColour(console, kErrorColour);
  if (emptyLine == EmptyLine::kAfterColourSwitch) consoleLineEnd(console);
  for (std::string_view message : messages) consoleWriteLine(console, message);
  consoleSetColour(console, kNormal);
  closeAllFiles(run);
  endRun(0);
}

void reportInvalidEntry(Run& run, std::string_view line) {
  // Gives the entry, an empty row ended in the normal colour, and then the two messages in the
  // error colour.
  reportConfigError(run, line, {kInvalidEntry, kCorrectAndRerun}, EmptyLine::kBeforeColourSwitch);
}

void reportMissingEntry(Run& run, std::string_view message) {
  consoleSetColour(run.console, kErrorColour);
  consoleWriteLine(run.console, message);
  consoleSetColour(run.console, kNormal);
  closeAllFiles(run);
  endRun(0);
}

void reportFatalError(Run& run, const RunEnd& end) {
  Console& console = run.console;
  char location[16];
  std::snprintf(location, sizeof location, "%04X:%04X", end.address.phase, end.address.operation);
  consoleLineEnd(console);
  std::string text = end.failureText;
  text += " in module MIRVALEK at address ";
  text += location;
  consoleWriteLine(console, text);
  // Comes before the wait for a key, so the files are not held open until someone presses one.
  closeAllFiles(run);
  if (consoleCanWaitForKey(console)) {
    consoleLineEnd(console);
    consoleWrite(console, "Hit any key to return to system");
    consoleWaitForKey(console);
    consoleLineEnd(console);
  }
}

}  // namespace orvanel
