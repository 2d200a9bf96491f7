// The viewer's other forms of a display file, written by the program: the
// plain companion, ANSI art and PNG pictures of the example board.

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/test_support.h"
#include "viewer/display_decoder.h"
#include "viewer/png_writer.h"

namespace orvanel::testing {
namespace {

// Names given after -o are relative to the scratch directory, where readFile and pathExists then
// look for them.
CommandOutput view(const std::vector<std::string>& arguments, const ScratchDir& dir) {
  std::vector<std::string> command = {viewerPath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command, dir.path);
}

// The path starts from sourceDir() because the tests call this while a scratch directory is the
// current one.
std::string exampleBoard() {
  return readFile(sourceDir() + "/tests/golden/example_board.bbs");
}

// Reads four bytes, the highest first: 00 00 02 80 gives 640. The cast keeps a byte of 0x80 or
// more from being sign-extended where char is signed. The caller makes sure that at + 4 lies
// within the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The width and height a PNG file's header gives.
struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

PictureSize pictureSize(const std::string& png) {
  // The 24 bytes are the 8-byte signature, 4 of chunk length, 4 of chunk type, and 4 each for
  // width and height. The size is tested first, so the comparisons and reads that follow stay
  // inside the string.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      png.compare(12, 4, "IHDR") != 0) {
    // Zero by zero matches no expected picture, so a file that is not a PNG fails the comparison
    // in the test.
    return {};
  }
  return {bigEndian(png, 16), bigEndian(png, 20)};
}

TEST(ViewerFormsTest, ThePlainCompanionOfTheExampleBoardIsItsGoldenFile) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  writeFile("FORUMS.BBS", exampleBoard());
  const std::string golden = readFile(sourceDir() + "/tests/golden/example_board.txt");
  CommandOutput toOut = view({"--ascii", "FORUMS.BBS"}, dir);
  EXPECT_EQ(toOut.exitCode, 0) << toOut.err;
  EXPECT_EQ(toOut.out, golden);
  CommandOutput toFile = view({"--ascii", "-o", "forums.txt", "FORUMS.BBS"}, dir);
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(readFile("forums.txt"), golden);
  // The second page alone starts where the golden file's second page does.
  CommandOutput second = view({"--ascii", "--page", "2", "FORUMS.BBS"}, dir);
  EXPECT_EQ(second.exitCode, 0);
  // The search starts at 1 to pass over an "@CLS@" that opens the file and so reach the one that
  // opens page two.
  std::size_t at = golden.find("@CLS@", 1);
  ASSERT_NE(at, std::string::npos);
  // Only as many bytes as the single page has are compared, since the golden file may go on with
  // further pages.
  EXPECT_EQ(golden.compare(at, second.out.size(), second.out), 0);
}

TEST(ViewerFormsTest, AnsiArtOfEveryPageOrOfOne) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  const std::string board = exampleBoard();
  DecodedPages file = decodeDisplayFile(board);
  writeFile("FORUMS.BBS", board);
  // The record's date is the day the display file was written.
  struct utimbuf times {};
  // A fixed time frees the test from the day it runs on. Close to midday UTC, the date is the same
  // in local time from UTC-12 to UTC+11.
  times.actime = times.modtime = 981204000;  // 2001-02-03 12:40 UTC
  ASSERT_EQ(::utime("FORUMS.BBS", &times), 0);

  CommandOutput all = view({"--ansi", "FORUMS.BBS"}, dir);
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // The record is cut from the end by subtracting 128 from the size, which would wrap around on
  // shorter output.
  ASSERT_GT(all.out.size(), 129u);
  const std::string record = all.out.substr(all.out.size() - 128);
  // The title follows the five letters and the two-digit version; the date stands at offset 82 as
  // year, month and day.
  EXPECT_EQ(record.substr(0, 17), "SAUCE00FORUMS.BBS");
  EXPECT_EQ(record.substr(82, 8), "20010203");
  std::size_t rows = 0;
  for (const DisplayPage& page : file.pages) rows += page.rows.size();
  // The row count is stored low byte first: 2C 01 at offsets 98 and 99 would mean 300 rows. The
  // casts keep high bytes from turning negative.
  EXPECT_EQ(static_cast<std::uint8_t>(record[98]) | static_cast<std::uint8_t>(record[99]) << 8,
            static_cast<int>(rows));
  EXPECT_EQ(record[105] & 1, 1);  // the bottom line's blocks use a bright background
  CommandOutput again = view({"--ansi", "-o", "forums.ans", "FORUMS.BBS"}, dir);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(readFile("forums.ans"), all.out);

  // On standard input: a file redirected there gives its day; a pipe has
  // none of its own, and no other day (today's, 1970's) stands in for it,
  // so the same listing always gives the same art.
  if (!findOnPath("sh").empty()) {
    const struct {
      const char* command;
      std::string date;
    } inputs[] = {{"\"$0\" --ansi - <FORUMS.BBS", "20010203"},
                  {"cat FORUMS.BBS | \"$0\" --ansi -", std::string(8, ' ')}};
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.command);
      CommandOutput read = runCommand({"sh", "-c", input.command, viewerPath()}, dir.path);
      EXPECT_EQ(read.exitCode, 0) << read.err;
      ASSERT_GT(read.out.size(), 128u);
      const std::string sauce = read.out.substr(read.out.size() - 128);
      // With no file name to use, the title says where the listing came from.
      EXPECT_EQ(sauce.substr(0, 21), "SAUCE00standard input");
      EXPECT_EQ(sauce.substr(82, 8), input.date);
      // Apart from the record, the art must not depend on how the display file was read.
      EXPECT_EQ(read.out.substr(0, read.out.size() - 128), all.out.substr(0, all.out.size() - 128));
    }
  }

  CommandOutput last =
      view({"--ansi", "--page", std::to_string(file.pages.size()), "FORUMS.BBS"}, dir);
  EXPECT_EQ(last.exitCode, 0);
  ASSERT_GT(last.out.size(), 128u);
  // Offset 98 is the low byte of the row count, enough for a page of fewer than 256 rows. The
  // record must count the rows of the chosen page and not those of the whole file.
  EXPECT_EQ(static_cast<std::uint8_t>(last.out[last.out.size() - 128 + 98]),
            file.pages.back().rows.size());
}

TEST(ViewerFormsTest, OnePictureAPageAsTallAsItsRows) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  if (!picturesBuilt()) GTEST_SKIP() << "this build makes no pictures";
  ScratchDir dir;
  const std::string board = exampleBoard();
  DecodedPages file = decodeDisplayFile(board);
  writeFile("FORUMS.BBS", board);
  // With every page asked for, the name is a pattern: the number goes in before the extension,
  // which comes out in lower case. "forums.PNG" gives "forums-1.png", "forums-2.png" and so on,
  // and no file of the given name is left, as checked below.
  CommandOutput all = view({"--png", "-o", "forums.PNG", "FORUMS.BBS"}, dir);
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.out, "");
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    std::string name = "forums-" + std::to_string(p + 1) + ".png";
    ASSERT_TRUE(pathExists(name)) << name;
    // Each character cell is 8 by 16 pixels, so 80 columns make 640 across and a page of 25 rows
    // would be 400 high.
    auto height = static_cast<std::uint32_t>(16 * file.pages[p].rows.size());
    EXPECT_EQ(pictureSize(readFile(name)), (PictureSize{640, height})) << name;
  }
  EXPECT_FALSE(pathExists("forums-" + std::to_string(file.pages.size() + 1) + ".png"));
  EXPECT_FALSE(pathExists("forums.PNG"));

  CommandOutput one = view({"--png", "--page", "2", "-o", "second.png", "FORUMS.BBS"}, dir);
  EXPECT_EQ(one.exitCode, 0) << one.err;
  // A single page goes to exactly the name given, without a number, and is the same picture as in
  // the full run.
  EXPECT_EQ(readFile("second.png"), readFile("forums-2.png"));
  EXPECT_FALSE(pathExists("second-2.png"));
  // A name without an extension is used as it stands.
  CommandOutput bare = view({"--png", "--page", "1", "-o", "pictures", "FORUMS.BBS"}, dir);
  EXPECT_EQ(bare.exitCode, 0);
  EXPECT_TRUE(pathExists("pictures"));
}

}  // namespace
}  // namespace orvanel::testing
