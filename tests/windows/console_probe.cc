// Another program for the Windows console tests: runs a program in its own
// console and writes the console's modes and code pages before and after.
//   orvanel-test-console-probe REPORT [--kill-at TEXT | --kill-soon-at TEXT]
//                              PROGRAM ARGUMENTS...
// REPORT gets "before", "after" (input mode, output mode, input and output
// code page) and the program's exit code. With --kill-at the program is
// ended outright, as the task manager ends it, once TEXT shows on the
// console (and the program has had a second to begin waiting on it); with
// --kill-soon-at as soon as TEXT shows.
// Ctrl-C reaches the program; this one outlives it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring wideOf(const char* text) {
  std::wstring wide;
  for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<unsigned char>(*c));
  return wide;
}

std::string modes() {
  DWORD input = 0;
  DWORD output = 0;
  ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &input);
  ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &output);
  char line[96];
  std::snprintf(line, sizeof line, "%lx %lx %u %u", static_cast<unsigned long>(input),
                static_cast<unsigned long>(output), ::GetConsoleCP(), ::GetConsoleOutputCP());
  return line;
}

bool consoleShows(const std::wstring& text) {
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return false;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD got = 0;
    ::ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                  &got);
    if (row.find(text) != std::wstring::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int first = 2;
  std::wstring killAt;
  DWORD killDelay = 1000;
  const std::string option = argv[2];
  if ((option == "--kill-at" || option == "--kill-soon-at") && argc >= 5) {
    killAt = wideOf(argv[3]);
    if (option == "--kill-soon-at") killDelay = 0;
    first = 4;
  }
  std::wstring commandLine;
  for (int i = first; i < argc; ++i) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += L'"' + wideOf(argv[i]) + L'"';
  }
  const std::string before = modes();
  // Ctrl-C is the program's: its handler decides; this one only outlives it.
  // (Ignoring Ctrl-C here instead would be inherited by the program.)
  ::SetConsoleCtrlHandler([](DWORD) -> BOOL { return TRUE; }, TRUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return 3;
  }
  while (::WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    if (!killAt.empty() && consoleShows(killAt)) {
      // Once the text shows, the wait for a key begins in a moment.
      ::Sleep(killDelay);
      ::TerminateProcess(process.hProcess, 9);
      ::WaitForSingleObject(process.hProcess, INFINITE);
    }
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  FILE* report = std::fopen(argv[1], "wb");
  if (report == nullptr) return 3;
  std::fprintf(report, "before %s\nafter %s\nexit %lu\n", before.c_str(), modes().c_str(),
               static_cast<unsigned long>(code));
  std::fclose(report);
  return 0;
}
