#pragma once

#include <dirent.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "forums/work_records.h"
#include "state/run_state.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {

// A forum record as the sorting phase stores it in THOLD: id in 3, the name in
// 12 and a blank, the type column, the number right-aligned in 4.
inline ForumRecord forumRecord(std::string_view id, std::string_view name, char type, int number) {
  ForumRecord record{};
  std::string text = std::string(id).substr(0, 3);
  text.resize(3, ' ');
  text += '\0';
  std::string shown = std::string(name).substr(0, 12);
  shown.resize(13, ' ');
  text += shown;
  text += std::string(2, '\0');
  text += type;
  text += '\0';
  std::string digits = std::to_string(number);
  text += std::string(4 - digits.size(), ' ') + digits;
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = text[i];
  return record;
}

inline void writeForumTable(const std::vector<ForumRecord>& records) {
  std::string bytes;
  for (const ForumRecord& record : records) bytes.append(record.data(), record.size());
  writeFile("THOLD", bytes);
}

// A run with the console in memory, in a scratch directory, set up as it
// stands when the listing begins: default settings, LEFT numbers, the title of
// "Example Board", OUTPUT=FORUMS.BBS and INPUT=CONFS.DAT.
struct ListingRun {
  ScratchDir dir;
  Console console;
  std::string transcript;
  Run run;

  ListingRun() : run(console) {
    openCaptureConsole(console, &transcript);
    consoleClear(console);
    run.settings.boardName = "Example Board";
    run.settings.listTitle = "Example Board Forum List (By Network)";
    run.settings.numberColumn = "LEFT";
    run.settings.sortOrder = "A";
    run.settings.inputFile = "CONFS.DAT";
    run.settings.outputFile = "FORUMS.BBS";
  }

  void setForums(const std::vector<ForumRecord>& records) {
    writeForumTable(records);
    run.forumCount = static_cast<std::int64_t>(records.size());
  }
};

// The lines of a display file; each must end with CR LF.
inline std::vector<std::string> splitLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(file.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The names in a directory, without "." and "..".
inline std::set<std::string> entriesOf(const std::string& directory) {
  std::set<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace orvanel::testing
