// Any bytes as the board's conference file, through a whole run with a fixed
// configuration: the run completes, the work files are gone, and the display
// file is whole pages of CR LF lines with no stray line-end byte in them.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "files/file_names.h"
#include "fuzz/fuzz_support.h"
#include "run/run_main.h"

namespace {

std::string configuration(std::uint8_t choice) {
  std::string text = "Fuzz Board\r\nSecond\r\nThird\r\n";
  text += "INPUT=CONF.DAT\r\nOUTPUT=BOARD.LST\r\n";
  text += (choice & 1) != 0 ? "SORT=N\r\n" : "SORT=A\r\n";
  text += (choice & 2) != 0 ? "NUMCOL=RIGHT\r\n" : "NUMCOL=LEFT\r\n";
  text +=
      "NDESC=HOB:Hobby Net\r\n"
      "NDESC=TST:Test Network\r\n"
      "NETCONF=HOB:1:40:P\r\n"
      "NETCONF=TST:10:20:S\r\n"
      "NETCONF=TST:30:9999:R\r\n"
      "CONF=TST:Chess Club:7:P\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  fuzz::enterScratchDirectory();
  std::uint8_t choice = size > 0 ? data[0] : 0;
  fuzz::writeBytes("BOARD.CFG", configuration(choice));
  fuzz::writeBytes("CONF.DAT", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
  ::unlink("BOARD.LST");

  Console console;
  std::string transcript;
  openCaptureConsole(console, &transcript);
  std::string errorLine;
  int exitCode = runMain("BOARD.CFG", console, errorLine);
  FUZZ_CHECK(exitCode == 0);
  for (const char* work : kWorkFiles) FUZZ_CHECK(!fileExists(work));

  std::string listing = fuzz::readBytes("BOARD.LST");
  FUZZ_CHECK(listing.compare(0, 7, "@CLS@\r\n") == 0);
  FUZZ_CHECK(listing.size() >= 6 && listing.compare(listing.size() - 6, 6, "@X07\r\n") == 0);
  // Pages are counted by their structural lines, since a forum name may
  // itself hold display codes such as "@MORE@": every page opens with a line
  // "@CLS@" and closes with a footer, each footer but the last pausing.
  const std::string pausingFooter = "@X8C    @X1F";
  const std::string lastFooter = "    @X1F";
  std::size_t pages = 0;
  std::size_t footers = 0;
  bool lastFooterSeen = false;
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);
    std::string line = listing.substr(start, end - start);
    FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
    FUZZ_CHECK(!lastFooterSeen);
    if (line == "@CLS@") ++pages;
    if (line.compare(0, pausingFooter.size(), pausingFooter) == 0) {
      ++footers;
      FUZZ_CHECK(line.size() > 10 && line.compare(line.size() - 10, 10, "@X07@MORE@") == 0);
    }
    if (line.compare(0, lastFooter.size(), lastFooter) == 0) {
      ++footers;
      lastFooterSeen = true;
    }
    FUZZ_CHECK(footers == pages || footers + 1 == pages);
    start = end + 2;
  }
  FUZZ_CHECK(pages >= 2 && footers == pages && lastFooterSeen);
  return 0;
}
