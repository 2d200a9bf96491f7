/*
 * Gives tests a temporary directory, byte-exact files, builders for input files and two ways to
 * run the program: inside this process with a captured console, or as a child through runCommand.
 * ScratchDir changes the current directory of the whole process, so relative names given to the
 * file helpers land in it while it lives. Nested ones must therefore end in reverse order.
 */
#include "tests/support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/conventions.h"
#include "run/run_main.h"
#include "tests/support/command_output.h"

namespace orvanel::testing {

ScratchDir::ScratchDir() {
  namespace fs = std::filesystem;
  std::error_code error;
  previous = fs::current_path(error).string();
  fs::path base = fs::temp_directory_path(error);
  if (error) base = ".";
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory returns false for a name already there, so an existing directory is not taken
  // over and another number is drawn. The 101st failure throws.
  for (int attempt = 0;; ++attempt) {
    fs::path candidate = base / ("orvanel-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate, error)) {
      path = candidate.generic_string();
      break;
    }
    if (attempt == 100) throw std::runtime_error("cannot make a scratch directory");
  }
  fs::current_path(path, error);
  if (error) throw std::runtime_error("cannot enter " + path);
}

ScratchDir::~ScratchDir() {
  std::error_code error;
  // The directory is left before it is removed, since Windows refuses to delete a current
  // directory. The error_code forms keep the destructor from throwing.
  if (!previous.empty()) std::filesystem::current_path(previous, error);
  // Leaving a scratch directory behind is harmless.
  std::filesystem::remove_all(path, error);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, because writing to an unopened stream fails.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A missing file reads as "", just like an empty one; pathExists tells them apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool pathExists(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string conferenceFile(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    // Each record has 213 bytes: 14 for the name, filled up with zero bytes or cut, then 199 of
    // 0x7F. "General Chat" takes 12 and is followed by two zeros.
    std::string record(213, '\x7F');
    for (std::size_t i = 0; i < 14; ++i) record[i] = i < name.size() ? name[i] : '\0';
    bytes += record;
  }
  return bytes;
}

std::string configLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Expects well-formed UTF-8, because lengths come from the lead byte alone and continuation bytes
// are not checked.
std::string utf16File(const std::string& utf8, bool bigEndian, bool marked) {
  std::string bytes;
  auto unit = [&](char32_t value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  if (marked) unit(0xFEFF);
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shifted mask keeps the lead's payload bits: for C3 A9 it is 0x1F, leaving 3, and the
    // next step gives (3 << 6) | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (utf8[at + i] & 0x3F);
    at += length;
    if (point < 0x10000) {
      unit(point);
    } else {
      // Beyond 0xFFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which gives D83D
      // and DE00.
      unit(0xD800 + ((point - 0x10000) >> 10));
      unit(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

CapturedRun runCaptured(const std::string& commandLine) {
  CapturedRun result;
  result.console = std::make_unique<Console>();
  openCaptureConsole(*result.console, &result.output);
  // The run shares this process, so relative names are resolved from its current directory.
  result.exitCode = runMain(commandLine, *result.console, result.errors);
  return result;
}

std::string transcriptText(std::string output) {
  const std::string_view lineEnd = platform::textLineEnd();
  if (lineEnd == "\n") return output;
  std::string text;
  // Only whole line ends are replaced; a last piece without one is copied unchanged.
  for (std::size_t at = 0; at < output.size();) {
    std::size_t end = output.find(lineEnd, at);
    if (end == std::string::npos) {
      text.append(output, at, std::string::npos);
      break;
    }
    text.append(output, at, end - at);
    text += '\n';
    at = end + lineEnd.size();
  }
  return text;
}

namespace {

// fileSizeLimit, when not negative, is the largest file the program may write.
ProgramResult runChild(const std::vector<std::string>& arguments, const std::string& directory,
                       long long fileSizeLimit) {
  std::vector<std::string> command = {programPath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  CommandOutput output = runCommand(command, directory, false, fileSizeLimit);
  // The output is kept twice: converted for comparing text, and raw for tests of the exact bytes.
  return ProgramResult{output.exitCode, transcriptText(output.out), output.err, output.out};
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& directory) {
  // A negative limit means none.
  return runChild(arguments, directory, -1);
}

ProgramResult runProgramWithFileSizeLimit(const std::vector<std::string>& arguments,
                                          const std::string& directory, long long limit) {
  // On Windows runCommand throws for a limit of 0 or more.
  return runChild(arguments, directory, limit);
}

std::string programPath() {
  return ORVANEL_BINARY;
}
std::string sourceDir() {
  return ORVANEL_SOURCE_DIR;
}

}  // namespace orvanel::testing
