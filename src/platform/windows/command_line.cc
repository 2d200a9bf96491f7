#define WIN32_LEAN_AND_MEAN
#include "platform/windows/command_line.h"

#include <windows.h>

#include "platform/command_line.h"
#include "platform/windows/wide_names.h"

namespace orvanel::platform {

namespace {

bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// One argument from at, split by the rules the C runtime and
// CommandLineToArgvW share: blanks outside quotes end it; 2n backslashes
// before a quote are n and the quote opens or closes a quoted part, 2n + 1
// are n and a quote; other backslashes stand; a quote right after a closing
// quote is a quote (three quotes in a row give one).
std::wstring nextArgument(const wchar_t*& at) {
  std::wstring argument;
  int quotes = 0;  // 0 outside quotes, 1 inside, 2 just closed
  while (*at != L'\0' && !(isBlank(*at) && quotes == 0)) {
    if (*at == L'\\') {
      std::size_t backslashes = 0;
      while (*at == L'\\') {
        ++backslashes;
        ++at;
      }
      if (*at != L'"') {
        argument.append(backslashes, L'\\');
        continue;
      }
      argument.append(backslashes / 2, L'\\');
      if (backslashes % 2 == 1) {
        argument.push_back(L'"');
        ++at;
        continue;
      }
    }
    if (*at == L'"') {
      ++quotes;
      ++at;
      while (*at == L'"') {
        if (++quotes == 3) {
          argument.push_back(L'"');
          quotes = 0;
        }
        ++at;
      }
      if (quotes == 2) quotes = 0;
      continue;
    }
    argument.push_back(*at++);
  }
  return argument;
}

}  // namespace

// shell32's CommandLineToArgvW would load user32, and with it a console
// program no longer hears of a logoff the way a service must.
bool argumentsOfCommandLine(const wchar_t* commandLine, std::vector<std::string>& arguments) {
  arguments.clear();
  if (commandLine == nullptr) return true;
  const wchar_t* at = commandLine;
  // The program's name: up to the next quote when quoted, else to a blank;
  // no backslash rule.
  if (*at == L'"') {
    ++at;
    while (*at != L'\0' && *at != L'"') ++at;
    if (*at == L'"') ++at;
  } else {
    while (*at != L'\0' && !isBlank(*at)) ++at;
  }
  for (;;) {
    while (isBlank(*at)) ++at;
    if (*at == L'\0') return true;
    arguments.push_back(cp437FromWide(nextArgument(at)));
  }
}

std::vector<std::string> programArguments(int, char**) {
  std::vector<std::string> arguments;
  argumentsOfCommandLine(::GetCommandLineW(), arguments);
  return arguments;
}

}  // namespace orvanel::platform
