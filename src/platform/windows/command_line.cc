#define WIN32_LEAN_AND_MEAN
#include "platform/windows/command_line.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/command_line.h"
#include "platform/windows/wide_names.h"

namespace orvanel::platform {

bool argumentsOfCommandLine(const wchar_t* commandLine, std::vector<std::string>& arguments) {
  arguments.clear();
  // An empty line would be split as this program's own path.
  if (commandLine == nullptr || *commandLine == L'\0') return true;
  int count = 0;
  wchar_t** split = ::CommandLineToArgvW(commandLine, &count);
  if (split == nullptr) return false;
  for (int i = 1; i < count; ++i) arguments.push_back(cp437FromWide(std::wstring(split[i])));
  ::LocalFree(static_cast<HLOCAL>(split));
  return true;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  if (argumentsOfCommandLine(::GetCommandLineW(), arguments)) return arguments;
  // The runtime's own split, in the machine's code page, of which only ASCII
  // is sure to mean the same.
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    for (char& c : argument) {
      if (static_cast<unsigned char>(c) >= 128) c = '?';
    }
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace orvanel::platform
