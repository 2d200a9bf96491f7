#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel::platform {
namespace {

// Arguments reach the program as code page 437 bytes, split by the system's
// rules for blanks and quotes, whatever code page the machine is set to.
TEST(CommandLine, ArgumentsInCodePage437) {
  struct Case {
    const wchar_t* line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {L"orvanel.exe", {}},
      {L"\"C:\\Board Files\\orvanel.exe\" KONF\u00C9.CFG", {"KONF\x90.CFG"}},
      {L"orvanel.exe M\u00FCller.cfg \"two words\" -o \u2554.ans",
       {"M\x81ller.cfg", "two words", "-o", "\xC9.ans"}},
      {L"orvanel.exe a\\\\\"b c\" \"\"", {"a\\b c", ""}},
      // Quotes and backslashes as the system's own split reads them.
      {L"orvanel.exe \"a\"\"\"b\" c\\\\d \\\"e \"\"\"\"", {"a\"b", "c\\\\d", "\"e", "\""}},
      {L"orvanel.exe\targ\t  \"x y\"z\t", {"arg", "x yz"}},
      {L"\"C:\\My Programs\\orvanel.exe\"board.cfg", {"board.cfg"}},
      {L"orvanel.exe \"\"\"\"\"\" \"unclosed arg", {"\"\"", "unclosed arg"}},
      // No byte for these: never another file's name.
      {L"orvanel.exe \u20AC.cfg \U0001F600", {"?.cfg", "??"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    ASSERT_TRUE(argumentsOfCommandLine(c.line, arguments));
    EXPECT_EQ(arguments, c.arguments);
  }
  std::vector<std::string> arguments = {"stale"};
  EXPECT_TRUE(argumentsOfCommandLine(L"", arguments));
  EXPECT_TRUE(arguments.empty());
}

}  // namespace
}  // namespace orvanel::platform
