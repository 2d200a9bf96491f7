#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/terminal.h"
#include "program_version.h"
#include "run/run_main.h"

namespace {

// Bytes as they are, so that every system prints the same.
void print(std::string_view text) {
  orvanel::platform::writeFile(orvanel::platform::standardOutput(), text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = orvanel::platform::programArguments(argc, argv);
  std::string commandLine;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) commandLine += ' ';
    commandLine += arguments[i];
  }
  if (commandLine == "--help" || commandLine == "-h") {
    print(
        "Usage: orvanel CONFIGURATION-FILE\n"
        "Writes the board's forum listing (the display file named by OUTPUT=)\n"
        "from the conference file named by INPUT= and the networks of the\n"
        "configuration file. Work files are kept in the current directory.\n");
    return 0;
  }
  if (commandLine == "--version") {
    print(std::string("orvanel ") + orvanel::kProgramVersion + "\n");
    return 0;
  }
  orvanel::platform::prepareHeap();
  orvanel::Console console;
  openConsole(console);
  return orvanel::runMain(commandLine, console);
}
