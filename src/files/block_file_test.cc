#include "files/block_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/record_file.h"
#include "files/text_file.h"
#include "platform/fault_injection.h"
#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::nextNumber;
using testing::Random;
using testing::readFile;
using testing::ScratchDir;

constexpr Address kAt{phase::kListing, 0x30};

// Pieces of every size around the block, a piece of several blocks, and
// from a start off a boundary: every write the file makes but the last ends
// on a block boundary of the file, and the writes follow one another and
// give the file every byte in order.
TEST(BlockFile, EveryWriteButTheLastEndsOnABlockBoundary) {
  struct Case {
    const char* what;
    BlockWrites writes;
    std::uint64_t start;     // where the bytes go from
    std::size_t pieceLimit;  // pieces of 0 to pieceLimit - 1 bytes
    std::size_t longPiece;   // the size of every 50th piece, or of all
                             // when pieceLimit is 1
    int pieces;
  };
  const Case cases[] = {
      {"lines", BlockWrites::kInOrder, 0, 700, 200000, 400},
      {"lines near the block", BlockWrites::kInOrder, 0, 3 * kFileBlockBytes / 2, 1, 40},
      {"records from a boundary", BlockWrites::kAtOffsets, 0, 1, 25, 9000},
      {"records off a boundary", BlockWrites::kAtOffsets, 213 * 7, 1, 213, 1500},
      {"pieces off a boundary", BlockWrites::kAtOffsets, 1000, 5000, 3 * kFileBlockBytes + 5, 400},
  };
  ScratchDir dir;
  Random random{5};
  for (const Case& c : cases) {
    platform::File opened;
    ASSERT_FALSE(platform::openFile("blocks", platform::OpenMode::kWriteTruncate, opened));
    const std::intptr_t handle = opened.handle;
    std::vector<platform::SeenWrite> seen;
    std::string expected(c.start, '\0');
    {
      BlockFile file = blockFileOver(opened, "blocks", kAt, c.writes, kFileBlockBytes);
      moveTo(file, c.start);
      platform::recordWrites(&seen);
      for (int n = 0; n < c.pieces; ++n) {
        std::size_t size = nextNumber(random) >> 8;
        size = n % 50 == 49 ? c.longPiece : size % c.pieceLimit;
        if (c.pieceLimit == 1) size = c.longPiece;
        char* at = room(file, size);
        for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<char>('a' + (n + i) % 26);
        expected.append(at, size);
        filled(file, size);
      }
      closeBlocks(file);
      platform::recordWrites(nullptr);
    }
    std::uint64_t at = c.start;
    for (std::size_t w = 0; w < seen.size(); ++w) {
      const platform::SeenWrite& write = seen[w];
      ASSERT_EQ(write.handle, handle) << c.what;
      if (c.writes == BlockWrites::kAtOffsets) {
        ASSERT_EQ(write.offset, static_cast<std::int64_t>(at)) << c.what << ", write " << w;
      }
      at += write.size;
      if (w + 1 < seen.size()) {
        EXPECT_EQ(at % kFileBlockBytes, 0u) << c.what << ", write " << w << " of " << seen.size();
      }
    }
    EXPECT_GT(seen.size(), 3u) << c.what;
    EXPECT_EQ(at, expected.size()) << c.what;
    EXPECT_EQ(readFile("blocks"), expected) << c.what;
  }
}

// A close that fails tells that written bytes may be lost: the text writer
// and the record file alike end the run with the report at the file's close
// address, and leave the file closed with what was written.
TEST(BlockFile, AFailedCloseEndsTheRunForBothWriters) {
  ScratchDir dir;
  TextWriter text = createTextWriter("TEXT", kAt);
  writeLine(text, "line");
  RecordFile records = openRecordFile("RECORDS", 5, RecordAccess::kReadWrite, kAt);
  writeRecord(records, 1, "recor");
  struct Case {
    const char* what;
    void (*close)(TextWriter&, RecordFile&);
    const char* name;
    std::string kept;
  };
  const Case cases[] = {
      {"text writer", [](TextWriter& t, RecordFile&) { closeWriter(t); }, "TEXT", "line\r\n"},
      {"record file", [](TextWriter&, RecordFile& r) { closeRecordFile(r); }, "RECORDS", "recor"},
  };
  for (const Case& c : cases) {
    // The second call: the first writes what is buffered.
    platform::injectFault(2, {platform::ErrorKind::kIo, 0});
    try {
      c.close(text, records);
      ADD_FAILURE() << c.what << ": closed without a report";
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.failureText, "Device I/O error") << c.what;
      EXPECT_EQ(end.address.operation, kAt.operation + fileop::kClose) << c.what;
    }
    const char* faulted = platform::faultedCall();
    platform::injectFault(0, {});
    EXPECT_STREQ(faulted, "closeFile") << c.what;
    EXPECT_EQ(readFile(c.name), c.kept) << c.what;
  }
  EXPECT_FALSE(isOpen(text));
  EXPECT_FALSE(isOpen(records));
}

}  // namespace
}  // namespace orvanel
