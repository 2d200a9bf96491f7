// What every program answers to --version and --help, and to a command line
// it cannot take, as GNU tools answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/conventions.h"
#include "program_version.h"
#include "tests/support/command_output.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

// Runs each available program with --version, --help and one command line it must reject, all in
// one scratch directory. The help text captured from a program is kept as the reference for its
// later checks: the system's own help switch must print the same, and any usage shown after an
// error must match its beginning. Help therefore has to run before those two.
TEST(Programs, VersionHelpAndUsage) {
  struct Program {
    std::string name;
    std::string path;
    std::vector<std::string> wrong;  // a usage error
  };
  const Program programs[] = {
      {"orvanel", programPath(), {"--frobnicate"}},
      {"orvanel-view", viewerPath(), {"--frobnicate", "x"}},
      {"orvanel-make-conferences", makeConferencesPath(), {"only-one"}},
  };
  ScratchDir dir;
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    // An empty path skips this program alone; GTEST_SKIP would end the whole test and leave the
    // others unchecked.
    if (program.path.empty()) continue;
    CommandOutput version = runCommand({program.path, "--version"}, dir.path);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, program.name + " " + kProgramVersion +
                               "\n"
                               "Copyright (C) 2026 the orvanel developers\n"
                               "License MIT: <https://opensource.org/licenses/MIT>\n"
                               "This is free software: you are free to change and redistribute "
                               "it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");
    CommandOutput help = runCommand({program.path, "--help"}, dir.path);
    EXPECT_EQ(help.exitCode, 0);
    // The space after the name keeps "orvanel" from matching the usage line of "orvanel-view".
    EXPECT_EQ(help.out.rfind("Usage: " + program.name + " ", 0), 0U) << help.out;
    const std::string lines[] = {
        "  -h, --help ", "      --version ",
        "\nFull documentation: " + platform::manualReference(program.name) + "\n",
        "\nReport bugs to: <orvanel@example.org>\n"};
    for (const std::string& line : lines) {
      EXPECT_NE(help.out.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(help.err, "");
    // Asked only where the platform treats "/?" as a help switch.
    if (platform::isSystemHelpSwitch("/?")) {
      CommandOutput asked = runCommand({program.path, "/?"}, dir.path);
      EXPECT_EQ(asked.exitCode, 0);
      EXPECT_EQ(asked.out, help.out);
    }
    std::vector<std::string> wrong = {program.path};
    wrong.insert(wrong.end(), program.wrong.begin(), program.wrong.end());
    CommandOutput usage = runCommand(wrong, dir.path);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.out, "");
    // Where the usage follows the error, it is the usage of --help.
    EXPECT_EQ(usage.err.find("usage:"), std::string::npos) << usage.err;
    std::size_t shown = usage.err.find("Usage: ");
    // An error without usage text is accepted too.
    if (shown != std::string::npos) {
      // Compares everything from "Usage: " to the end of the error output with the same number of
      // leading characters of the help. After "orvanel: unknown option '--frobnicate'\n", shown is
      // 39. The error may stop early in the help text, but extra or different text fails.
      EXPECT_EQ(usage.err.compare(shown, std::string::npos, help.out, 0, usage.err.size() - shown),
                0)
          << usage.err;
    }
  }
}

}  // namespace
}  // namespace orvanel::testing
