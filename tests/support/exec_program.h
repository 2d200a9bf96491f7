#pragma once

#include <unistd.h>

#include <string>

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

}  // namespace orvanel::testing
