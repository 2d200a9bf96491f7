// Any bytes as a configuration file, through a whole run. Every line that
// would set INPUT= or OUTPUT= is dropped and fixed ones are added, so the
// run reads and writes only files of its scratch directory. The run never
// ends with a fatal error there; a completed run leaves a display file of
// whole pages and no work file.

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "console/console.h"
#include "files/file_names.h"
#include "fuzz/fuzz_support.h"
#include "run/run_main.h"

namespace {

// The lines as the reader splits them, up to a Ctrl-Z.
std::vector<std::string> splitLines(std::string text) {
  std::size_t stop = text.find('\x1a');
  if (stop != std::string::npos) text.resize(stop);
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(i, end - i));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    i = end + 1;
  }
  return lines;
}

bool namesAFile(const std::string& line) {
  std::string key = orvanel::upperAscii(std::string_view(line).substr(0, 7));
  return key.compare(0, 6, "INPUT=") == 0 || key == "OUTPUT=";
}

std::string conferences() {
  std::string bytes;
  const char* names[] = {"General Chat", "Amateur Radio", "",      "Sysop Corner", "Games",
                         "Music",        "Programming",   "Chess", "Ham\rRadio",   "Z"};
  for (int i = 0; i < 60; ++i) {
    std::string record(213, '\x7f');
    std::string name = names[i % 10];
    for (std::size_t k = 0; k < 14; ++k) record[k] = k < name.size() ? name[k] : '\0';
    bytes += record;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  fuzz::enterScratchDirectory();
  static const std::string kConferences = conferences();
  std::string text;
  for (const std::string& line :
       splitLines(std::string(reinterpret_cast<const char*>(data), size))) {
    if (!namesAFile(line)) text += line + "\r\n";
  }
  text += "INPUT=CONF.DAT\r\nOUTPUT=BOARD.LST\r\n";
  fuzz::writeBytes("BOARD.CFG", text);
  fuzz::writeBytes("CONF.DAT", kConferences);
  ::unlink("BOARD.LST");
  removeWorkFiles();

  Console console;
  std::string transcript;
  openCaptureConsole(console, &transcript);
  std::string errorLine;
  int exitCode = runMain("BOARD.CFG", console, errorLine);
  // A rejected line ends the run with exit code 1 and names its line.
  FUZZ_CHECK(exitCode == 0 || exitCode == kConfigurationErrorExit);
  FUZZ_CHECK((exitCode == 0) == errorLine.empty());
  FUZZ_CHECK(fuzz::readBytes("CONF.DAT") == kConferences);
  // A completed run ends with the closing message; a rejection ends with its
  // own message, whatever the rejected line held.
  static const std::string kClosing =
      "\n" + std::string(19, ' ') + "Forum Listing Generated ---- Thank You\n";
  if (transcript.size() < kClosing.size() ||
      transcript.compare(transcript.size() - kClosing.size(), kClosing.size(), kClosing) != 0) {
    return 0;
  }

  for (const char* work : kWorkFiles) FUZZ_CHECK(!fileExists(work));
  FUZZ_CHECK(fileExists("BOARD.LST"));
  std::string listing = fuzz::readBytes("BOARD.LST");
  if (listing.empty()) return 0;  // no networks
  FUZZ_CHECK(listing.compare(0, 7, "@CLS@\r\n") == 0);
  // The last footer ends with its four blanks and the reset code; its
  // colours are configurable, and forum names may hold any display code.
  FUZZ_CHECK(listing.size() >= 10 && listing.compare(listing.size() - 10, 10, "    @X07\r\n") == 0);
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);
    FUZZ_CHECK(listing.substr(start, end - start).find_first_of("\r\n") == std::string::npos);
    start = end + 2;
  }
  return 0;
}
