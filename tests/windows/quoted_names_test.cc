// A Windows name wrapped in quotation marks, as cmd and Explorer's "Copy as
// path" give it, is the name without them: no Windows name holds one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"
#include "tests/windows/windows_board.h"

namespace orvanel::testing {
namespace {

TEST(WindowsQuotedNames, TakenWithoutTheirMarks) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  copyExampleBoard("INPUT=", "\".\\Night Owl\\CONFS.DAT\"");
  fs::create_directory("Night Owl");
  fs::rename("CONFS.DAT", "Night Owl/CONFS.DAT");
  const std::string output = (fs::current_path() / "Night Owl" / "FORUMS.BBS").string();
  std::string config = readFile("example.cfg");
  const std::size_t at = config.find("OUTPUT=") + 7;
  config.replace(at, config.find('\r', at) - at, "\"" + output + "\"");
  writeFile("example.cfg", config);
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
  EXPECT_EQ(readFile("Night Owl/FORUMS.BBS"), golden());
  ProgramResult check = runProgram({"--check", "example.cfg"}, dir.path);
  EXPECT_EQ(check.exitCode, 0) << check.errors;
}

}  // namespace
}  // namespace orvanel::testing
