#pragma once

// The example board as the Windows tests set it up, and what they look at
// after a run.

#include <set>
#include <string>

#include "tests/listing_fixture.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {

inline std::string golden() {
  return readFile(sourceDir() + "/tests/golden/example_board.bbs");
}

// The example board in the current directory; key names a line to set
// ("OUTPUT=") and value what follows it.
inline void copyExampleBoard(const std::string& key = "", const std::string& value = "") {
  std::string config = readFile(sourceDir() + "/examples/example.cfg");
  if (!key.empty()) {
    std::size_t at = config.find(key);
    std::size_t end = config.find("\r\n", at);
    if (end == std::string::npos) end = config.find('\n', at);
    config.replace(at + key.size(), end - at - key.size(), value);
  }
  writeFile("example.cfg", config);
  writeFile("CONFS.DAT", readFile(sourceDir() + "/examples/CONFS.DAT"));
}

// The names in the current directory but the work files, which a failed run
// leaves for the next one: whatever else a run leaves shows here, a
// temporary of the system's own naming too.
inline std::set<std::string> entriesBesideWorkFiles() {
  std::set<std::string> names = entriesOf(".");
  for (const char* work : {"TEMP", "TEMPHOLD", "CONFSEQ", "TEMPX", "THOLD"}) names.erase(work);
  return names;
}

}  // namespace orvanel::testing
