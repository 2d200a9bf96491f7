// Any bytes as a text file, read line by line, against a plain model of the
// line rules: CR LF, LF or CR ends a line, a last line needs no line end, and
// a Ctrl-Z ends the file. A first byte of 128 or more puts a run of filler in
// front, so that line ends fall on the reader's buffer boundaries. The lines
// are read once line by line and once, after a few of them, all at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_end.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kReaderBlock = 64 * 1024;

std::vector<std::string> modelLines(std::string text) {
  std::size_t stop = text.find('\x1a');
  if (stop != std::string::npos) text.resize(stop);
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, end - i));
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  fuzz::enterScratchDirectory();
  std::string text;
  if (size > 0 && data[0] >= 128) {
    // Filler up to a little before the first buffer boundary.
    text.assign(kReaderBlock - (data[0] - 128), 'x');
    ++data;
    --size;
  }
  text.append(reinterpret_cast<const char*>(data), size);
  fuzz::writeBytes("TEXT", text);

  std::vector<std::string> expected = modelLines(text);
  std::vector<std::string> got;
  try {
    TextReader reader = openTextReader("TEXT", FailureSite{phase::kRunControl, 0x10});
    std::string line;
    while (readLine(reader, line)) {
      FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
      got.push_back(line);
      FUZZ_CHECK(got.size() <= expected.size());
    }
    // The end stays the end.
    FUZZ_CHECK(!readLine(reader, line) && line.empty());
    closeReader(reader);
  } catch (const RunEnd&) {
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(got == expected);

  // The same lines when the rest are read all at once, after a few read one
  // by one.
  got.clear();
  try {
    TextReader reader = openTextReader("TEXT", FailureSite{phase::kRunControl, 0x10});
    std::string line;
    for (std::size_t i = 0; i < size % 4 && readLine(reader, line); ++i) got.push_back(line);
    TextBlock all;
    std::vector<std::string_view> rest;
    readAllLines(reader, all, rest);
    got.insert(got.end(), rest.begin(), rest.end());
    closeReader(reader);
  } catch (const RunEnd&) {
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(got == expected);
  return 0;
}
