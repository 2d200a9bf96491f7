// Runs one command the way a timing run needs it and says what it cost.
//
//   orvanel-bench-run [--pty] [--stdout FILE] [--save FILE] [--dir DIR] -- COMMAND ARGS...
//
// With --pty the command's standard input, output and error are an 80 x 25
// pseudo-terminal whose output is read as fast as it comes (and kept in
// FILE with --save); otherwise standard output goes to FILE (or /dev/null).
// Prints one line: wall time in nanoseconds, peak resident memory in KiB,
// bytes the command wrote to the terminal, its exit code, and its user and
// system processor time in nanoseconds.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::int64_t nowNanos() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "orvanel-bench-run: %s: %s\n", what, std::strerror(errno));
  std::exit(2);
}

void usage() {
  std::fprintf(stderr,
               "usage: orvanel-bench-run [--pty] [--stdout FILE] [--save FILE] [--dir DIR] -- "
               "COMMAND ARGS...\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  bool pty = false;
  std::string stdoutFile = "/dev/null";
  std::string saveFile;
  std::string directory;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--pty") {
      pty = true;
    } else if (arg == "--stdout" && i + 1 < argc) {
      stdoutFile = argv[++i];
    } else if (arg == "--save" && i + 1 < argc) {
      saveFile = argv[++i];
    } else if (arg == "--dir" && i + 1 < argc) {
      directory = argv[++i];
    } else {
      usage();
    }
  }
  if (i >= argc) usage();
  char** command = argv + i;

  int master = -1;
  int slave = -1;
  int output = -1;
  if (pty) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) fail("pseudo-terminal");
    const char* name = ::ptsname(master);
    if (name == nullptr) fail("ptsname");
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) fail("open terminal");
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::ioctl(slave, TIOCSWINSZ, &size) != 0) fail("window size");
  } else {
    output = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0) fail(stdoutFile.c_str());
  }
  int save = -1;
  if (!saveFile.empty()) {
    save = ::open(saveFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (save < 0) fail(saveFile.c_str());
  }

  std::int64_t start = nowNanos();
  pid_t child = ::fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) _exit(126);
    if (pty) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      if (slave > 2) ::close(slave);
      const char* term = std::getenv("TERM");
      if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        ::setenv("TERM", "xterm", 1);
      }
    } else {
      int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      ::dup2(output, 1);
    }
    ::execvp(command[0], command);
    _exit(127);
  }

  long long terminalBytes = 0;
  if (pty) {
    ::close(slave);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      ssize_t got = ::read(master, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EIO once every copy of the terminal is closed
      terminalBytes += got;
      if (save >= 0 && ::write(save, buffer.data(), static_cast<std::size_t>(got)) != got) {
        fail("save");
      }
    }
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail("wait");
  }
  std::int64_t wall = nowNanos() - start;
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto nanos = [](const struct timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000 + static_cast<long long>(t.tv_usec) * 1000;
  };
  std::printf("wall_ns %lld maxrss_kb %ld terminal_bytes %lld exit %d user_ns %lld sys_ns %lld\n",
              static_cast<long long>(wall), usage.ru_maxrss, terminalBytes, exitCode,
              nanos(usage.ru_utime), nanos(usage.ru_stime));
  return 0;
}
