#pragma once

// The example board as the Windows tests set it up, and what they look at
// after a run.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/windows/wide_names.h"
#include "tests/support/listing_fixture.h"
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

// The holder program, started in the background; ended when this goes.
struct Holder {
  PROCESS_INFORMATION process{};
  bool started = false;

  explicit Holder(const std::vector<std::string>& arguments) {
    std::wstring commandLine = L"\"" + platform::wideFromCp437(ORVANEL_HOLDER_BINARY) + L"\"";
    for (const std::string& argument : arguments) {
      commandLine += L" \"" + platform::wideFromCp437(argument) + L"\"";
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process) != 0;
    ::CloseHandle(writeEnd);
    // It says "held" once it holds; an early end says it could not.
    std::string said;
    char buffer[16];
    DWORD got = 0;
    while (said.find("held") == std::string::npos &&
           ::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      said.append(buffer, got);
    }
    ::CloseHandle(readEnd);
    started = started && said.find("held") != std::string::npos;
  }

  // Ends it at once, as a crash or the task manager would.
  void kill() {
    if (process.hProcess == nullptr) return;
    ::TerminateProcess(process.hProcess, 9);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    process = PROCESS_INFORMATION{};
  }

  ~Holder() { kill(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
};

}  // namespace orvanel::testing
