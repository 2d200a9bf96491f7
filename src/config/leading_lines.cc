#include "config/leading_lines.h"

#include "files/file_names.h"
#include "state/reports.h"

namespace orvanel {

void readLeadingLines(Run& run, const std::string& configurationFile) {
  constexpr Address kConfigurationFile{phase::kRunControl, 0x10};
  TextReader reader =
      openTextReader(resolveFileName(configurationFile, kConfigurationFile), kConfigurationFile);
  std::string leading[3];
  std::string line;
  std::string lastRead;
  int found = 0;
  while (found < 3) {
    if (!readLine(reader, line)) {
      closeReader(reader);
      reportInvalidEntry(run, lastRead);
    }
    lastRead = line;
    if (isCommentLine(line)) continue;
    leading[found++] = line;
  }
  closeReader(reader);
  run.settings.boardName = leading[0];
  run.settings.leadingLine2 = leading[1];
  run.settings.leadingLine3 = leading[2];
}

void skipLeadingLines(TextReader& reader) {
  std::string line;
  int found = 0;
  while (found < 3 && readLine(reader, line)) {
    if (!isCommentLine(line)) ++found;
  }
}

}  // namespace orvanel
