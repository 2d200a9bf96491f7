#include "files/block_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/record_file.h"
#include "files/text_file.h"
#include "platform/fault_injection.h"
#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

constexpr FailureSite kAt{phase::kListing, 0x30};

// Pieces of every size around the block, a piece of several blocks, from a
// start off a boundary, and the same through the text writer's lines and the
// record file's records: every write the file makes but the last ends on a
// block boundary of the file, and the writes follow one another and give the
// file every byte in order.
TEST(BlockFile, EveryWriteButTheLastEndsOnABlockBoundary) {
  enum class Through { kBlocks, kLines, kRecords };
  struct Case {
    const char* what;
    Through through;
    BlockWrites writes;
    std::uint64_t start;     // where the bytes go from
    std::size_t pieceLimit;  // pieces of 0 to pieceLimit - 1 bytes
    std::size_t longPiece;   // the size of every 50th piece, or of all
                             // when pieceLimit is 1
    int pieces;
  };
  const Case cases[] = {
      {"lines", Through::kBlocks, BlockWrites::kInOrder, 0, 700, 200000, 400},
      {"lines near the block", Through::kBlocks, BlockWrites::kInOrder, 0, 3 * kFileBlockBytes / 2,
       1, 40},
      {"records from a boundary", Through::kBlocks, BlockWrites::kAtOffsets, 0, 1, 25, 9000},
      {"records off a boundary", Through::kBlocks, BlockWrites::kAtOffsets, 213 * 7, 1, 213, 1500},
      {"pieces off a boundary", Through::kBlocks, BlockWrites::kAtOffsets, 1000, 5000,
       3 * kFileBlockBytes + 5, 400},
      {"text writer", Through::kLines, BlockWrites::kInOrder, 0, 700, 100000, 600},
      {"record file", Through::kRecords, BlockWrites::kAtOffsets, 25 * 3, 1, 25, 9000},
  };
  ScratchDir dir;
  Random random{5};
  for (const Case& c : cases) {
    platform::File opened;
    ASSERT_FALSE(platform::openFile("blocks", platform::OpenMode::kWriteTruncate, opened));
    const std::intptr_t handle = opened.handle;
    std::vector<platform::SeenWrite> seen;
    std::string expected(c.start, '\0');
    const auto pieceSize = [&](int n) {
      const std::size_t size = nextNumber(random) >> 8;
      if (c.pieceLimit == 1 || n % 50 == 49) return c.longPiece;
      return size % c.pieceLimit;
    };
    const auto piece = [](int n, std::size_t size) {
      std::string bytes(size, ' ');
      for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (n + i) % 26);
      return bytes;
    };
    platform::recordWrites(&seen);
    if (c.through == Through::kBlocks) {
      BlockFile file = blockFileOver(opened, "blocks", kAt, c.writes, kFileBlockBytes);
      moveTo(file, c.start);
      for (int n = 0; n < c.pieces; ++n) {
        const std::string bytes = piece(n, pieceSize(n));
        std::memcpy(reserve(file, bytes.size()), bytes.data(), bytes.size());
        markWritten(file, bytes.size());
        expected += bytes;
      }
      closeBlocks(file);
    } else if (c.through == Through::kLines) {
      TextWriter writer = adoptTextWriter(opened, "blocks", kAt);
      for (int n = 0; n < c.pieces; ++n) {
        const std::string line = piece(n, pieceSize(n));
        writeLine(writer, line);
        expected += line + "\r\n";
      }
      closeWriter(writer);
    } else {
      platform::closeFile(opened);
      RecordFile file = openRecordFile("blocks", c.longPiece, RecordAccess::kReadWrite, kAt);
      std::int64_t k = static_cast<std::int64_t>(c.start / c.longPiece) + 1;
      for (int n = 0; n < c.pieces; ++n, ++k) {
        const std::string record = piece(n, c.longPiece);
        if (n % 3 == 0) {
          // Written where it stands in the buffer's room.
          std::int64_t count = 0;
          std::memcpy(recordRoom(file, k, count), record.data(), record.size());
          recordsFilled(file, 1);
        } else {
          writeRecord(file, k, record.data());
        }
        expected += record;
      }
      closeRecordFile(file);
    }
    platform::recordWrites(nullptr);
    std::uint64_t at = c.start;
    for (std::size_t w = 0; w < seen.size(); ++w) {
      const platform::SeenWrite& write = seen[w];
      // The record file opens the file by its name, under a handle of its own.
      if (c.through != Through::kRecords) {
        ASSERT_EQ(write.handle, handle) << c.what;
      }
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
// site, and leave the file closed with what was written.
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
      EXPECT_EQ(end.site.operation, kAt.operation + fileop::kClose) << c.what;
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
