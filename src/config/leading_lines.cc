#include "config/leading_lines.h"

#include "screens/reports.h"

namespace orvanel {

void readLeadingLines(Run& run, const ConfigurationText& text) {
  // A line that UTF-8 could not be read from stops the run before any line
  // is taken: its text is not what the operator wrote.
  if (!text.unconverted.empty()) {
    const ConfigurationText::Unconverted& first = text.unconverted.front();
    run.configurationLine = first.line;
    // The line as read ends where the character stands.
    std::string_view line = text.lines[first.line - 1];
    reportConfigError(run, line, {kInvalidEntry, kCorrectAndRerun}, EmptyLine::kBeforeColourSwitch,
                      line.size() + 1, first.why);
  }
  std::string leading[3];
  std::string lastRead;
  int found = 0;
  for (std::string_view line : text.lines) {
    lastRead = line;
    if (isCommentLine(line)) continue;
    leading[found++] = line;
    if (found == 3) break;
  }
  if (found < 3) {
    // The line shown is the last one read, the file's last line.
    run.configurationLine = text.lines.size();
    std::string cause = "the file ends after " + std::to_string(found) +
                        (found == 1 ? " line" : " lines") +
                        " besides comments; its first three lines are the board's name and two "
                        "header lines, and the entries follow them";
    reportConfigError(run, lastRead, {kInvalidEntry, kCorrectAndRerun},
                      EmptyLine::kBeforeColourSwitch, 1, cause);
  }
  run.settings.boardName = leading[0];
  run.settings.leadingLine2 = leading[1];
  run.settings.leadingLine3 = leading[2];
}

std::size_t firstEntryLine(const ConfigurationText& text) {
  std::size_t i = 0;
  int found = 0;
  while (found < 3 && i < text.lines.size()) {
    if (!isCommentLine(text.lines[i])) ++found;
    ++i;
  }
  return i;
}

}  // namespace orvanel
