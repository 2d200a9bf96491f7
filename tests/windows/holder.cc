// Another program for the Windows tests: holds a file or a run's directory
// lock the way a board's own software would, until it is ended.
//   orvanel-test-holder open FILE SHARE [MS]  FILE open for writing (reading
//                                             when read-only), SHARE
//                                             being "rw" (read and write
//                                             sharing), "rwd" (and delete)
//                                             or "none"
//   orvanel-test-holder lock DIRECTORY        the run lock of DIRECTORY
// It writes "held" on its output once it holds, then waits: for good, or
// MS milliseconds, as a scanner holds a file for a moment, and then ends.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/windows/wide_names.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) return 2;
  std::string what = argv[1];
  DWORD wait = INFINITE;
  if (what == "open" && argc >= 4) {
    std::string share = argv[3];
    DWORD mode = FILE_SHARE_READ | FILE_SHARE_WRITE | (share == "rwd" ? FILE_SHARE_DELETE : 0);
    if (share == "none") mode = 0;
    if (argc == 5) wait = static_cast<DWORD>(std::stoul(argv[4]));
    std::wstring name = orvanel::platform::wideFromCp437(argv[2]);
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, mode, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A read-only file is held as a caller's session holds it, for reading.
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
      file = ::CreateFileW(name.c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return 3;
  } else if (what == "lock" && argc == 3) {
    orvanel::platform::File lock;
    if (orvanel::platform::lockDirectory(argv[2], lock)) return 3;
  } else {
    return 2;
  }
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  ::Sleep(wait);
  return 0;
}
