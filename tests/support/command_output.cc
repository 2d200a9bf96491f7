/*
 * Runs a child program, collects its two output streams through pipes until both close, and then
 * reads its exit code. The work is written twice, once on Win32 and once on POSIX. Each half also
 * supplies the small helpers that the shared code at the end, the PATH search and ScopedVariable,
 * is built on. A pipe or fork that cannot be made throws, while a program that cannot be started
 * is reported as exit code 121.
 */
#include "tests/support/command_output.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <thread>

#include "platform/windows/wide_names.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace orvanel::testing {

#ifdef _WIN32
namespace {

// One argument as the C runtime's parser reads it back.
std::wstring quoted(const std::string& argument) {
  std::wstring wide = platform::wideFromCp437(argument);
  // An empty argument must be quoted, or it would vanish from the command line.
  if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos) return wide;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : wide) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote, so they are counted until the next character is
    // known. One backslash before a quote becomes three and the quote; before a letter it stays
    // one.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled to keep them from escaping it.
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// Takes over the handle and closes it. The loop ends when ReadFile fails, which it does once the
// last write handle of the pipe is closed.
void drain(HANDLE pipe, std::string& sink) {
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    sink.append(buffer, got);
  }
  ::CloseHandle(pipe);
}

}  // namespace

CommandOutput runCommand(const std::vector<std::string>& arguments, const std::string& directory,
                         bool mergeErrors, long long fileSizeLimit) {
  if (fileSizeLimit >= 0) throw std::runtime_error("a file-size limit is POSIX's");
  std::string program = arguments.at(0);
  // CreateProcessW does not search PATH for an explicit application name, so a bare name is
  // resolved here. If nothing is found the bare name is tried as it is.
  if (program.find_first_of("/\\") == std::string::npos) {
    std::string found = findOnPath(program);
    if (!found.empty()) program = found;
  }
  std::wstring commandLine;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) commandLine.push_back(L' ');
    commandLine += quoted(i == 0 ? program : arguments[i]);
  }
  // Handles made with these attributes are inheritable, as the child's ends must be. The read ends
  // are taken out of inheritance below.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead = nullptr;
  HANDLE outWrite = nullptr;
  HANDLE errRead = nullptr;
  HANDLE errWrite = nullptr;
  if (!::CreatePipe(&outRead, &outWrite, &inherit, 0) ||
      !::CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    throw std::runtime_error("pipe failed");
  }
  ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = outWrite;
  startup.hStdError = mergeErrors ? outWrite : errWrite;
  PROCESS_INFORMATION child{};
  std::wstring applicationName = platform::wideFromCp437(program);
  std::wstring workDirectory = platform::wideFromCp437(directory);
  // CreateProcessW may write into the command line, hence the mutable data().
  BOOL started = ::CreateProcessW(
      applicationName.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
      directory.empty() ? nullptr : workDirectory.c_str(), &startup, &child);
  ::CloseHandle(outWrite);
  ::CloseHandle(errWrite);
  if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
  CommandOutput result;
  // Both pipes are drained at once: a child blocked on a full error pipe would never finish its
  // output. Our own write ends are closed before this, or the reads would not end.
  std::thread errors(drain, errRead, std::ref(result.err));
  drain(outRead, result.out);
  errors.join();
  if (!started) {
    result.exitCode = 121;
    return result;
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hProcess);
  ::CloseHandle(child.hThread);
  // Codes are 32 bits wide, so 0xC0000005 comes back as -1073741819.
  result.exitCode = static_cast<int>(code);
  return result;
}

namespace {

// Where a program of that name may stand in directory, and whether it does.
constexpr char kPathSeparator = ';';
// The empty suffix comes first, so a name given with its extension is found as it stands.
constexpr const char* kProgramSuffixes[] = {"", ".exe"};

bool isProgram(const std::string& candidate) {
  std::error_code error;
  return std::filesystem::is_regular_file(candidate, error);
}

std::string inDirectory(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

// An empty value removes the variable in _putenv_s, so null and "" have the same effect here.
void setVariable(const std::string& name, const std::string* value) {
  ::_putenv_s(name.c_str(), value == nullptr ? "" : value->c_str());
}

}  // namespace
#else
// The child reports a failed setup step by its exit code: 122 for the limit, 120 for the
// directory, 121 for the exec. It leaves by _exit so that the parent's exit handlers and buffered
// output are not run a second time.
CommandOutput runCommand(const std::vector<std::string>& arguments, const std::string& directory,
                         bool mergeErrors, long long fileSizeLimit) {
  int outFds[2];
  int errFds[2];
  if (::pipe(outFds) != 0 || ::pipe(errFds) != 0) throw std::runtime_error("pipe failed");
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (fileSizeLimit >= 0) {
      // SIGXFSZ keeps its default, as under a shell's ulimit -f: the
      // program itself must turn it into a failed write.
      rlimit size{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(122);
    }
    ::dup2(outFds[1], 1);
    ::dup2(mergeErrors ? outFds[1] : errFds[1], 2);
    ::close(outFds[0]);
    ::close(outFds[1]);
    ::close(errFds[0]);
    ::close(errFds[1]);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    // This precedes execvp, so a relative program path is resolved from directory, not from the
    // caller's.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(120);
    // execvp wants mutable pointers and a null at the end; they point into copies, which must not
    // change from here on.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(121);
  }
  ::close(outFds[1]);
  ::close(errFds[1]);
  CommandOutput result;
  struct pollfd fds[2] = {{outFds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    // A signal can interrupt poll; the wait is simply taken up again.
    if (::poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hangup without data must reach read, whose 0 ends the
      // stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, so the other stream keeps its place in the array.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // Waiting comes after the reading, since a child blocked on a full pipe would not exit. Death by
  // signal 9 gives 1009, beyond any ordinary exit code.
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return result;
}

namespace {

constexpr char kPathSeparator = ':';
constexpr const char* kProgramSuffixes[] = {""};

bool isProgram(const std::string& candidate) {
  return ::access(candidate.c_str(), X_OK) == 0;
}

std::string inDirectory(const std::string& directory, const std::string& name) {
  return directory + "/" + name;
}

void setVariable(const std::string& name, const std::string* value) {
  if (value == nullptr) {
    ::unsetenv(name.c_str());
  } else {
    ::setenv(name.c_str(), value->c_str(), 1);
  }
}

}  // namespace
#endif

ScopedVariable::ScopedVariable(std::string variable, const std::string& value)
    : name(std::move(variable)) {
  // The old value is copied, as getenv's pointer may not outlive the change. An unset variable
  // leaves previous empty, and the destructor then removes the variable.
  if (const char* old = std::getenv(name.c_str())) previous = old;
  setVariable(name, &value);
}

ScopedVariable::~ScopedVariable() {
  setVariable(name, previous ? &*previous : nullptr);
}

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string list = path;
  std::size_t start = 0;
  // With "/usr/bin::/bin" the entries start at 0, 9 and 10; the empty one is skipped, and start
  // then becomes 15, past the size of 14.
  while (start <= list.size()) {
    std::size_t end = list.find(kPathSeparator, start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    for (const char* suffix : kProgramSuffixes) {
      std::string candidate = inDirectory(dir, name + suffix);
      if (!dir.empty() && isProgram(candidate)) return candidate;
    }
    start = end + 1;
  }
  return "";
}

// The path is compiled in through the macro, as in makeConferencesPath.
std::string viewerPath() {
#ifdef ORVANEL_VIEW_BINARY
  return ORVANEL_VIEW_BINARY;
#else
  return "";
#endif
}

std::string makeConferencesPath() {
#ifdef ORVANEL_MAKE_CONFERENCES_BINARY
  return ORVANEL_MAKE_CONFERENCES_BINARY;
#else
  return "";
#endif
}

}  // namespace orvanel::testing
