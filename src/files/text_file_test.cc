#include "files/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

constexpr FailureSite kAt{phase::kValidation, 0x40};

std::vector<std::string> linesOf(const std::string& bytes) {
  writeFile("file.txt", bytes);
  TextReader reader = openTextReader("file.txt", kAt);
  std::vector<std::string> lines;
  std::string line;
  while (readLine(reader, line)) lines.push_back(line);
  // The end stays the end.
  EXPECT_FALSE(readLine(reader, line));
  closeReader(reader);
  return lines;
}

TEST(TextReader, LineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"no end", {"no end"}},
      {"", {}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"\n\n", {"", ""}},
      {"  blanks kept  \r\n", {"  blanks kept  "}},
      {"a" + nul + "b\r\n\xff\x80\r\n", {"a" + nul + "b", "\xff\x80"}},
      // Ctrl-Z ends the file, wherever it stands.
      {"a\x1a", {"a"}},
      {"a\x1a"
       "b\r\nc\r\n",
       {"a"}},
      {"a\r\n\x1a\r\nb\r\n", {"a"}},
      {"a\r\n\r\n\x1a", {"a", ""}},
      {"\x1a"
       "a\r\n",
       {}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(linesOf(c.bytes), c.lines);
  }
}

TEST(TextReader, LongLinesAndBufferBoundaries) {
  ScratchDir dir;
  const std::string mebibyte(1 << 20, 'x');
  EXPECT_EQ(linesOf(mebibyte + "\r\ny"), (std::vector<std::string>{mebibyte, "y"}));

  // A line end split between two reads of the file, at several sizes around
  // the read block.
  for (std::size_t before : {std::size_t{65535}, std::size_t{65536}, std::size_t{131071}}) {
    SCOPED_TRACE(before);
    const std::string first(before, 'a');
    EXPECT_EQ(linesOf(first + "\r\nz"), (std::vector<std::string>{first, "z"}));
    EXPECT_EQ(linesOf(first + "\r\rz"), (std::vector<std::string>{first, "", "z"}));
    EXPECT_EQ(linesOf(first + "\r"), (std::vector<std::string>{first}));
    EXPECT_EQ(linesOf(first + "\n\x1a"), (std::vector<std::string>{first}));
  }
}

TEST(TextReader, FailuresAreFatal) {
  ScratchDir dir;
  std::filesystem::create_directory("folder");
  writeFile("one", "only\r\n");
  struct Case {
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {"missing.txt", "File not found"},
      {"nodir/missing.txt", "Path not found"},
      {"one/below", "Path not found"},
      {"folder", "Path/File access error"},
      {"", "Bad file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      openTextReader(c.path, kAt);
      ADD_FAILURE() << "opened";
    } catch (const RunEnd& end) {
      EXPECT_TRUE(end.fatal);
      EXPECT_EQ(end.exitCode, 255);
      EXPECT_EQ(end.failureText, c.text);
      EXPECT_EQ(end.site.phase, kAt.phase);
      EXPECT_EQ(end.site.operation, kAt.operation + fileop::kOpen);
    }
  }

  TextReader reader = openTextReader("one", kAt);
  std::string line;
  readExpectedLine(reader, line);
  EXPECT_EQ(line, "only");
  try {
    readExpectedLine(reader, line);
    ADD_FAILURE() << "read past the end";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.failureText, "Input past end of file");
    EXPECT_EQ(end.site.operation, kAt.operation + fileop::kPastEnd);
  }
}

// A file past the bound is refused whole, whether its size is known, found
// by reading, or never reached (/dev/zero), and whether a line was read
// from it first; one of exactly the bound is read whole.
TEST(TextReader, AllLinesRefusedPastTheBound) {
  ScratchDir dir;
  for (std::size_t bound : {std::size_t{10}, 2 * kFileBlockBytes + 5}) {
    for (bool sizeKnown : {true, false}) {
      for (bool lineFirst : {false, true}) {
        SCOPED_TRACE(std::to_string(bound) + (sizeKnown ? " sized" : " unsized") +
                     (lineFirst ? " after a line" : ""));
        const std::string fits = "a\n" + std::string(bound - 2, 'x');
        const std::string first = lineFirst ? "first\n" : "";
        for (const std::string& path :
             {std::string("fits"), std::string("past"), std::string("/dev/zero")}) {
          // A line of /dev/zero never ends.
          if (lineFirst && path == "/dev/zero") continue;
          writeFile("fits", first + fits);
          writeFile("past", first + fits + "y");
          TextReader reader;
          try {
            reader = openTextReader(path, kAt);
          } catch (const RunEnd&) {
            // A system without /dev/zero.
            ASSERT_EQ(path, "/dev/zero");
            continue;
          }
          if (!sizeKnown) reader.regularSize = -1;
          std::string line;
          if (lineFirst) readLine(reader, line);
          TextBlock text;
          std::vector<std::string_view> lines;
          try {
            readAllLines(reader, text, lines, bound, "too large");
            EXPECT_EQ(path, "fits");
            EXPECT_EQ(std::string(textOf(text)), fits);
          } catch (const RunEnd& end) {
            EXPECT_NE(path, "fits");
            EXPECT_EQ(end.failureText, "Out of memory");
            EXPECT_EQ(end.site.operation, kAt.operation + fileop::kRead);
            EXPECT_EQ(end.cause, "too large");
            EXPECT_LE(text.capacity, bound + 1);
          }
        }
      }
    }
  }
}

TEST(TextWriter, WritesCrLfAndKeepsWhatWasWritten) {
  ScratchDir dir;
  writeFile("out.txt", "old contents that are longer\r\n");
  {
    TextWriter writer = createTextWriter("out.txt", kAt);
    writeLine(writer, "one");
    writeLine(writer, "");
    writeLine(writer, std::string("t\0o", 3));
    flushWriter(writer);
    EXPECT_EQ(readFile("out.txt"), std::string("one\r\n\r\nt\0o\r\n", 12));
    writeLine(writer, "unflushed");
    // Dropped without a close, as a failed run drops it: what was written
    // is kept.
  }
  EXPECT_EQ(readFile("out.txt"), std::string("one\r\n\r\nt\0o\r\nunflushed\r\n", 23));

  TextWriter writer = createTextWriter("out.txt", kAt);
  closeWriter(writer);
  EXPECT_EQ(readFile("out.txt"), "");
  closeWriter(writer);  // a second close does nothing

  try {
    createTextWriter("nodir/out.txt", kAt);
    ADD_FAILURE() << "created";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.failureText, "Path not found");
  }
}

// Lines of every length around the write block, one longer than it, flushes
// between block boundaries and a moved writer: the file is each line and CR LF, in order, as plain
// appending gives it.
TEST(TextWriter, LinesOfAnyLengthAcrossTheBlock) {
  ScratchDir dir;
  std::string expected;
  {
    TextWriter first = createTextWriter("out.txt", kAt);
    Random random{3};
    for (int n = 0; n < 400; ++n) {
      const std::uint32_t drawn = nextNumber(random);
      std::size_t length = (drawn >> 16) % 700;
      if (n == 150) length = 200000;
      std::string line(length, static_cast<char>('a' + n % 26));
      writeLine(first, line);
      expected += line + "\r\n";
      // Written out between blocks: the next block boundary is nearer.
      if (n == 90 || n == 260) flushWriter(first);
    }
    TextWriter moved = std::move(first);
    writeLine(moved, "after the move");
    expected += "after the move\r\n";
    closeWriter(moved);
  }
  EXPECT_EQ(readFile("out.txt"), expected);
}

// Lines laid out in the writer's own room, in more room than they take and
// asked for again part way, across block boundaries and past the block: the
// file is what writeLine gives for the same lines.
TEST(TextWriter, LinesLaidOutInTheirRoomAreWrittenAsLines) {
  ScratchDir dir;
  std::string expected;
  {
    TextWriter writer = createTextWriter("out.txt", kAt);
    Random random{9};
    for (int n = 0; n < 3000; ++n) {
      const std::uint32_t drawn = nextNumber(random);
      std::size_t length = (drawn >> 16) % 300;
      if (n == 1000) length = 70000;
      const std::size_t room = length + (drawn >> 8) % 40;
      char* at = lineRoom(writer, room);
      for (std::size_t i = 0; i < length / 2; ++i) at[i] = static_cast<char>('a' + n % 26);
      // Asked for again, the room is where it was, with what lies there.
      at = lineRoom(writer, room);
      for (std::size_t i = length / 2; i < length; ++i) at[i] = static_cast<char>('a' + n % 26);
      endLine(writer, length);
      expected += std::string(length, static_cast<char>('a' + n % 26)) + "\r\n";
    }
    closeWriter(writer);
  }
  EXPECT_EQ(readFile("out.txt"), expected);
}

// Lines written together, of every length around the write block (empty
// ones, short ones as the work files hold, one longer than the block), after
// a start part way into a block: the file, and what is left buffered, are
// what writeLine gives for the same lines one by one.
TEST(TextWriter, LinesWrittenTogetherAreWrittenAsOneByOne) {
  ScratchDir dir;
  Random random{21};
  std::vector<std::string> lines;
  for (int n = 0; n < 5000; ++n) {
    const std::uint32_t drawn = nextNumber(random);
    std::size_t length = (drawn >> 16) % 5 == 0 ? (drawn >> 8) % 300 : 31;
    if (n == 2000) length = 70000;
    if (n % 97 == 0) length = 0;
    lines.emplace_back(length, static_cast<char>('a' + n % 26));
  }
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{65533}}) {
    TextWriter together = createTextWriter("together.txt", kAt);
    TextWriter oneByOne = createTextWriter("one.txt", kAt);
    writeLine(together, std::string(before, 'x'));
    writeLine(oneByOne, std::string(before, 'x'));
    writeLines(together, views);
    for (std::string_view line : views) writeLine(oneByOne, line);
    EXPECT_EQ(bufferedBytes(together.blocks), bufferedBytes(oneByOne.blocks)) << before;
    EXPECT_EQ(readFile("together.txt"), readFile("one.txt")) << before;
    closeWriter(together);
    closeWriter(oneByOne);
    EXPECT_EQ(readFile("together.txt"), readFile("one.txt")) << before;
  }
}

}  // namespace
}  // namespace orvanel

namespace orvanel {
namespace {

using namespace testing;

// A work file's lines as the sort reads them: lines of one length over
// several blocks, and a text of every kind of line end.
std::vector<std::string> mappedCases() {
  std::string even;
  for (int i = 0; i < 3000; ++i) {
    std::string line = "HOB-Forum " + std::to_string(i);
    line.resize(31, ' ');
    even += line + "\r\n";
  }
  std::string mixed;
  Random random{23};
  const std::string bytes = std::string("ab \r\n\r\x1a\0", 8);
  while (mixed.size() < 3 * kFileBlockBytes) mixed += bytes[nextNumber(random) % bytes.size()];
  return {even, mixed};
}

// Mapped, a file gives the lines a read of it gives, and the reader is at
// its end; a file smaller than a block, or grown since it was opened, is
// not mapped, and is read whole all the same.
TEST(MappedBytes, GiveTheLinesAReadGives) {
  ScratchDir dir;
  for (const std::string& bytes : mappedCases()) {
    writeFile("WORK", bytes);
    TextReader read = openTextReader("WORK", kAt);
    TextBlock text;
    std::vector<std::string_view> expected;
    readAllLines(read, text, expected);
    TextReader reader = openTextReader("WORK", kAt);
    MappedBytes mapped;
    std::vector<std::string_view> lines = {"left over"};
#if defined(_WIN32)
    EXPECT_FALSE(mapAllLines(reader, mapped, lines));
#else
    ASSERT_TRUE(mapAllLines(reader, mapped, lines));
    closeReader(reader);
    EXPECT_EQ(lines, expected);
    std::string line;
    EXPECT_FALSE(readLine(reader, line));
    endMappedBytes(mapped);
#endif
  }
  for (const std::size_t size : {kFileBlockBytes - 1, kFileBlockBytes}) {
    writeFile("WORK", std::string(size, 'x'));
    TextReader reader = openTextReader("WORK", kAt);
    // Written to after it was opened.
    std::ofstream("WORK", std::ios::binary | std::ios::app) << "\r\nmore";
    MappedBytes mapped;
    std::vector<std::string_view> lines;
    EXPECT_FALSE(mapAllLines(reader, mapped, lines));
    EXPECT_TRUE(lines.empty());
    TextBlock text;
    readAllLines(reader, text, lines);
    EXPECT_EQ(lines, (std::vector<std::string_view>{std::string(size, 'x'), "more"}));
  }
}

#if !defined(_WIN32)

// Cut by another program while mapped, the file ends the run as a failed
// read of it at the reader's site.
TEST(MappedBytes, AFileCutWhileMappedEndsTheRun) {
#if defined(ORVANEL_UNDER_EMULATOR)
  if (sizeof(void*) == 4) {
    GTEST_SKIP() << "the emulator retries a 32-bit program's bus error forever";
  }
#endif
  ScratchDir dir;
  writeFile("WORK", mappedCases()[0]);
  TextReader reader = openTextReader("WORK", kAt);
  MappedBytes mapped;
  std::vector<std::string_view> lines;
  ASSERT_TRUE(mapAllLines(reader, mapped, lines));
  std::filesystem::resize_file("WORK", 100);
  std::size_t nul = 0;
  for (std::string_view line : lines) {
    nul += static_cast<std::size_t>(std::count(line.begin(), line.end(), '\0'));
  }
  EXPECT_GT(nul, 0u);
  try {
    endMappedBytes(mapped);
    ADD_FAILURE() << "the cut was not told";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.failureText, "Device I/O error");
    EXPECT_EQ(end.site.operation, kAt.operation + fileop::kRead);
  }
}

#endif

}  // namespace
}  // namespace orvanel
