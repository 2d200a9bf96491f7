// orvanel-make-conferences reads its list of names as orvanel reads a
// configuration: whatever the editor saved, the records hold the board's
// code page 437 names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

std::string records(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    std::string record(213, '\0');
    if (!name.empty()) record.replace(0, 14, name + std::string(14 - name.size(), ' '));
    bytes += record;
  }
  return bytes;
}

TEST(ConferenceList, EveryEditorsListGivesTheBoardsNames) {
  const std::string program = makeConferencesPath();
  if (program.empty()) GTEST_SKIP() << "orvanel-make-conferences is not built";
  ScratchDir dir;
  const std::string expected =
      records({"General Chat", "Sm\x94rg\x86sbord", "", "\xc9\xcd Caf\x82 \xcd\xbb"});
  const std::string utf8 =
      "General Chat\r\nSm\xc3\xb6rg\xc3\xa5sbord\r\n\r\n"
      "\xe2\x95\x94\xe2\x95\x90 Caf\xc3\xa9 \xe2\x95\x90\xe2\x95\x97\r\n";
  const std::pair<const char*, std::string> lists[] = {
      {"code page 437", "General Chat\r\nSm\x94rg\x86sbord\r\n\r\n\xc9\xcd Caf\x82 \xcd\xbb\r\n"},
      {"UTF-8", utf8},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + utf8},
      {"UTF-16 little-endian", utf16File(utf8, false)},
      {"UTF-16 big-endian", utf16File(utf8, true)},
  };
  for (const auto& [encoding, list] : lists) {
    SCOPED_TRACE(encoding);
    writeFile("names.txt", list);
    CommandOutput made = runCommand({program, "names.txt", "CONFS.DAT"}, dir.path);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(readFile("CONFS.DAT"), expected);
  }
  // A name the board has no bytes for is no name of the board's.
  writeFile("names.txt", "\xef\xbb\xbfGeneral Chat\nEuro \xe2\x82\xac\n");
  CommandOutput refused = runCommand({program, "names.txt", "OTHER.DAT"}, dir.path);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("U+20AC has no code page 437 form"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace orvanel::testing
