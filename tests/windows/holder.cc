// Another program for the Windows tests: holds a file or a run's directory
// lock the way a board's own software would, until it is ended.
//   orvanel-test-holder open FILE SHARE   FILE open for writing, SHARE being
//                                         "rw" (read and write sharing) or
//                                         "rwd" (and delete)
//   orvanel-test-holder lock DIRECTORY    the run lock of DIRECTORY
// It writes "held" on its output once it holds, then waits.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/windows/wide_names.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  std::string what = argv[1];
  if (what == "open" && argc == 4) {
    std::string share = argv[3];
    DWORD mode = FILE_SHARE_READ | FILE_SHARE_WRITE | (share == "rwd" ? FILE_SHARE_DELETE : 0);
    std::wstring name = orvanel::platform::wideFromCp437(argv[2]);
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, mode, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
  } else if (what == "lock" && argc == 3) {
    orvanel::platform::File lock;
    if (orvanel::platform::lockDirectory(argv[2], lock)) return 3;
  } else {
    return 2;
  }
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  ::Sleep(INFINITE);
  return 0;
}
