#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

// For tests that fork and set up the child's descriptors themselves (POSIX
// only): the child becomes orvanel on configuration, in its current
// directory. Exits with 121 when the program cannot be started.
namespace orvanel::testing {

[[noreturn]] inline void execProgram(const char* configuration) {
  std::string program = programPath();
  std::string argument = configuration;
  char* argv[] = {program.data(), argument.data(), nullptr};
  ::execv(program.c_str(), argv);
  ::_exit(121);
}

// The program run on BOARD.CFG in directory as the user and group uid, with
// no other group (root runs the test, so that it may become another user),
// started through wrapper when one is given (a tracer and its options);
// returns the exit code (1000 + N for a death by signal N), with standard
// output and standard error together in output.
inline int runAs(uid_t uid, const std::string& directory, std::string& output,
                 const std::vector<std::string>& wrapper = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(122);
    if (::chdir(directory.c_str()) != 0) ::_exit(120);
    if (wrapper.empty()) execProgram("BOARD.CFG");
    // A sanitizer's leak check cannot work under a tracer.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<std::string> words = wrapper;
    words.push_back(programPath());
    words.emplace_back("BOARD.CFG");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(121);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

}  // namespace orvanel::testing
