#include "files/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

constexpr FailureSite kSite{phase::kRunControl, 0x40};

std::string recordOf(RecordFile& file, std::int64_t k) {
  std::string out(file.length, '?');
  readRecord(file, k, out.data());
  return out;
}

// Records of 5 bytes: "aaaaa", "bbbbb", ... and a last one cut short.
std::string fileOfRecords(int whole, std::size_t shortBy) {
  std::string bytes;
  for (int i = 0; i < whole; ++i) bytes += std::string(5, static_cast<char>('a' + i % 26));
  if (shortBy > 0) bytes += std::string(5 - shortBy, 'z');
  return bytes;
}

TEST(RecordFile, ReadsEveryRecordAndPadsTheOneCutShort) {
  ScratchDir scratch;
  // Sizes on both sides of one cache block (13107 records of 5 bytes),
  // ending with a partial record or not.
  for (int whole : {1, 819, 13107, 14000}) {
    for (std::size_t shortBy : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
      const std::string bytes = fileOfRecords(whole, shortBy);
      writeFile("RECORDS", bytes);
      RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kSite);
      EXPECT_EQ(recordCount(file), whole);
      for (std::int64_t k = 1; k <= whole; ++k) {
        ASSERT_EQ(recordOf(file, k), bytes.substr(static_cast<std::size_t>(k - 1) * 5, 5))
            << whole << " " << k;
      }
      // The record cut short reads NUL-padded, those past the end as NUL.
      EXPECT_EQ(recordOf(file, whole + 1),
                shortBy == 0 ? std::string(5, '\0')
                             : std::string(5 - shortBy, 'z') + std::string(shortBy, '\0'));
      EXPECT_EQ(recordOf(file, whole + 2), std::string(5, '\0'));
      // A run of cached records holds the record asked for and those after it.
      std::int64_t count = 0;
      const std::int64_t from = 2 <= whole ? 2 : 1;
      const char* run = cachedRecords(file, from, count);
      EXPECT_GE(count, 1);
      EXPECT_LE(count, whole + 1 - from + (shortBy == 0 ? 0 : 1));
      EXPECT_EQ(std::string(run, 5), bytes.substr(static_cast<std::size_t>(from - 1) * 5, 5));
      // Moved, it still reads its records.
      RecordFile moved = std::move(file);
      EXPECT_EQ(recordOf(moved, whole), bytes.substr(static_cast<std::size_t>(whole - 1) * 5, 5));
      closeRecordFile(moved);
    }
  }
}

// The size taken at opening spares asking the file for it, and for what lies
// past it: records read as they do when the file is asked every time, also
// once the file has grown since it was opened.
TEST(RecordFile, TheSizeAtOpeningReadsAsTheFileItself) {
  ScratchDir scratch;
  for (int whole : {0, 3, 13107, 13110}) {
    for (std::size_t shortBy : {std::size_t{0}, std::size_t{3}}) {
      const std::string bytes = fileOfRecords(whole, shortBy);
      writeFile("RECORDS", bytes);
      RecordFile known = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kSite);
      RecordFile asked = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kSite);
      EXPECT_EQ(known.knownSize, static_cast<std::int64_t>(bytes.size()));
      asked.knownSize = -1;
      EXPECT_EQ(recordCount(known), recordCount(asked));
      writeFile("RECORDS", bytes + fileOfRecords(7, 0));
      for (std::int64_t k = 1; k <= whole + 9; ++k) {
        ASSERT_EQ(recordOf(known, k), recordOf(asked, k)) << whole << " " << shortBy << " " << k;
      }
    }
  }
  // Once written to, the file is asked.
  writeFile("RECORDS", fileOfRecords(2, 0));
  RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadWrite, kSite);
  writeRecord(file, 4, "ddddd");
  EXPECT_EQ(recordCount(file), 4);
  EXPECT_EQ(recordOf(file, 3), std::string(5, '\0'));
  EXPECT_EQ(recordOf(file, 4), "ddddd");
}

TEST(RecordFile, AnEmptyOrShortFileReadsAsNul) {
  ScratchDir scratch;
  for (const std::string& bytes : {std::string(), std::string("ab")}) {
    writeFile("RECORDS", bytes);
    RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kSite);
    EXPECT_EQ(recordCount(file), 0);
    EXPECT_EQ(recordOf(file, 1), (bytes + std::string(5, '\0')).substr(0, 5));
    closeRecordFile(file);
  }
}

TEST(RecordFile, WritesAreReadBack) {
  ScratchDir scratch;
  writeFile("RECORDS", fileOfRecords(10, 2));
  RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadWrite, kSite);
  EXPECT_EQ(recordOf(file, 3), "ccccc");
  // Inside the file, over the record cut short, and past the end.
  writeRecord(file, 3, "CCCCC");
  writeRecord(file, 11, "KKKKK");
  writeRecord(file, 14, "NNNNN");
  EXPECT_EQ(recordOf(file, 3), "CCCCC");
  EXPECT_EQ(recordOf(file, 4), "ddddd");
  EXPECT_EQ(recordOf(file, 11), "KKKKK");
  EXPECT_EQ(recordOf(file, 12), std::string(5, '\0'));
  EXPECT_EQ(recordOf(file, 14), "NNNNN");
  closeRecordFile(file);
  EXPECT_EQ(readFile("RECORDS").substr(10, 5), "CCCCC");
  EXPECT_EQ(readFile("RECORDS").size(), 70u);
}

// Writes in runs of following records, rewrites, steps back and jumps ahead,
// mixed with reads: the file ends as writing each record in place gives it.
TEST(RecordFile, BatchedWritesEndAsWritesInPlace) {
  ScratchDir scratch;
  writeFile("RECORDS", "");
  RecordFile file = openRecordFile("RECORDS", 3, RecordAccess::kReadWrite, kSite);
  std::string expected;
  Random random{5};
  std::int64_t k = 1;
  for (int n = 0; n < 3000; ++n) {
    const std::uint32_t drawn = nextNumber(random);
    const std::uint32_t pick = (drawn >> 16) % 10;
    if (pick == 0) k = 1 + (drawn >> 8) % 40;  // anywhere, back or ahead
    if (pick == 1 && k > 1) --k;               // the same record again
    const std::string record(3, static_cast<char>('A' + n % 26));
    writeRecord(file, k, record.data());
    const std::size_t at = static_cast<std::size_t>(k - 1) * 3;
    if (expected.size() < at + 3) expected.resize(at + 3, '\0');
    expected.replace(at, 3, record);
    if (pick == 2) {
      EXPECT_EQ(recordOf(file, k), record) << n;
    }
    ++k;
  }
  closeRecordFile(file);
  EXPECT_EQ(readFile("RECORDS"), expected);
}

// Long runs of following records, which fill the write buffer many times
// over and are written up to block boundaries that fall inside a record,
// started at records that do not lie on a boundary, with the record cut by
// a boundary read back and written again: the file ends as writing each
// record in place gives it.
TEST(RecordFile, LongRunsAcrossBlockBoundaries) {
  ScratchDir scratch;
  writeFile("RECORDS", "");
  constexpr std::size_t kLength = 25;
  RecordFile file = openRecordFile("RECORDS", kLength, RecordAccess::kReadWrite, kSite);
  std::string expected;
  const auto put = [&](std::int64_t k, char fill) {
    const std::string record(kLength, fill);
    writeRecord(file, k, record.data());
    const std::size_t at = static_cast<std::size_t>(k - 1) * kLength;
    if (expected.size() < at + kLength) expected.resize(at + kLength, '\0');
    expected.replace(at, kLength, record);
  };
  for (std::int64_t k = 7; k <= 9000; ++k) put(k, static_cast<char>('A' + k % 26));
  // Record 2622 holds byte 65536, the first block boundary.
  EXPECT_EQ(recordOf(file, 2622), std::string(kLength, static_cast<char>('A' + 2622 % 26)));
  put(2622, '*');
  for (std::int64_t k = 2623; k <= 6000; ++k) put(k, '+');
  put(1, '1');
  for (std::int64_t k = 12000; k <= 15000; ++k) put(k, '-');
  EXPECT_EQ(recordCount(file), 15000);
  for (std::int64_t k = 15001; k <= 20000; ++k) put(k, '=');
  closeRecordFile(file);
  EXPECT_EQ(readFile("RECORDS"), expected);
}

// Records written from arrays, which take a copy of fixed size where they
// can, and the same records written from pointers, in runs across block
// boundaries, with jumps, steps back and reads of records just before and
// in the cache between them: the two files end the same, as writing each
// record in place gives them.
TEST(RecordFile, ArraysWriteAsPointersDo) {
  ScratchDir scratch;
  writeFile("ARRAYS", "");
  writeFile("POINTERS", "");
  constexpr std::size_t kLength = 20;
  RecordFile arrays = openRecordFile("ARRAYS", kLength, RecordAccess::kReadWrite, kSite);
  RecordFile pointers = openRecordFile("POINTERS", kLength, RecordAccess::kReadWrite, kSite);
  std::string expected;
  Random random{11};
  std::int64_t k = 1;
  for (int n = 0; n < 20000; ++n) {
    const std::uint32_t drawn = nextNumber(random);
    const std::uint32_t pick = (drawn >> 16) % 1000;
    if (pick < 5) k = 1 + (drawn >> 4) % 9000;  // anywhere, back or ahead
    if (pick >= 5 && pick < 10 && k > 1) --k;   // the same record again
    if (pick >= 10 && pick < 15) {
      // The cache then starts at or after the next record written.
      const std::int64_t read = k + (drawn >> 8) % 3;
      ASSERT_EQ(recordOf(arrays, read), recordOf(pointers, read)) << n;
    }
    std::array<char, kLength> record;
    for (std::size_t i = 0; i < kLength; ++i) record[i] = static_cast<char>('A' + (n + i) % 26);
    writeRecord(arrays, k, record);
    writeRecord(pointers, k, record.data());
    const std::size_t at = static_cast<std::size_t>(k - 1) * kLength;
    if (expected.size() < at + kLength) expected.resize(at + kLength, '\0');
    expected.replace(at, kLength, record.data(), kLength);
    if (pick >= 15 && pick < 20) {
      ASSERT_EQ(recordOf(arrays, k), std::string(record.data(), kLength)) << n;
    }
    ++k;
  }
  closeRecordFile(arrays);
  closeRecordFile(pointers);
  EXPECT_EQ(readFile("ARRAYS"), expected);
  EXPECT_EQ(readFile("POINTERS"), expected);
}

// Runs of records written in the write buffer's room, as many as it has or
// fewer, one at a time or several at once, from places that follow the buffered records or not,
// over records read into the cache: the file ends as writing each record in place gives it, and
// reads between the runs see what was written.
TEST(RecordFile, RecordsWrittenInTheRoomEndAsWritesInPlace) {
  ScratchDir scratch;
  constexpr std::size_t kLength = 20;
  writeFile("RECORDS", std::string(300 * kLength, '.'));
  RecordFile file = openRecordFile("RECORDS", kLength, RecordAccess::kReadWrite, kSite);
  std::string expected(300 * kLength, '.');
  // Record r as the file holds it: NUL past the end.
  const auto held = [&expected](std::int64_t r) {
    std::string bytes = expected + std::string(kLength, '\0');
    const auto at = static_cast<std::size_t>(r - 1) * kLength;
    return at < expected.size() ? bytes.substr(at, kLength) : std::string(kLength, '\0');
  };
  Random random{17};
  std::int64_t k = 1;
  for (int n = 0; n < 400; ++n) {
    const std::uint32_t drawn = nextNumber(random);
    const std::uint32_t pick = (drawn >> 16) % 10;
    if (pick == 0) k = 1 + (drawn >> 4) % 9000;  // anywhere, back or ahead
    // The cache then holds records the next run writes over.
    if (pick == 1) {
      EXPECT_EQ(recordOf(file, k + 1), held(k + 1)) << n;
    }
    std::int64_t room = 0;
    char* at = recordRoom(file, k, room);
    ASSERT_GE(room, 1);
    const std::int64_t count = pick == 2 ? room : 1 + static_cast<std::int64_t>(drawn % 400) % room;
    // Written one at a time, or a part at once and then the rest.
    const std::int64_t part = pick == 3 ? count / 2 : 0;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::string record(kLength, static_cast<char>('A' + (n + i) % 26));
      std::memcpy(at, record.data(), kLength);
      at += kLength;
      if (i >= part) recordsFilled(file, i == part ? part + 1 : 1);
      const std::size_t place = static_cast<std::size_t>(k - 1) * kLength;
      if (expected.size() < place + kLength) expected.resize(place + kLength, '\0');
      expected.replace(place, kLength, record);
      ++k;
    }
    ASSERT_EQ(recordOf(file, k - 1), held(k - 1)) << n;
  }
  closeRecordFile(file);
  EXPECT_EQ(readFile("RECORDS"), expected);
}

// A table read once in full: mapped where the file holds every record
// asked for and is at least a block, with the bytes a read gives; read
// otherwise. Cut while mapped, it ends the run as a failed read.
TEST(RecordFile, RecordsMappedWhereTheFileHoldsThemAll) {
  ScratchDir dir;
  const int whole = static_cast<int>(kFileBlockBytes / 5) + 3;
  const std::string bytes = fileOfRecords(whole, 0);
  writeFile("TABLE", bytes);
  {
    RecordFile file = openRecordFile("TABLE", 5, RecordAccess::kReadOnly, kSite);
    MappedBytes mapped;
    const char* records = mapRecords(file, whole, mapped);
#if defined(_WIN32)
    EXPECT_EQ(records, nullptr);
#else
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(std::string(records, bytes.size()), bytes);
    endMappedBytes(mapped);
#endif
    // More records than the file holds, or too few to map.
    EXPECT_EQ(mapRecords(file, whole + 1, mapped), nullptr);
    EXPECT_EQ(mapRecords(file, 10, mapped), nullptr);
    closeRecordFile(file);
  }
#if !defined(_WIN32)
#if defined(ORVANEL_UNDER_EMULATOR)
  if (sizeof(void*) == 4) {
    GTEST_SKIP() << "the emulator retries a 32-bit program's bus error forever";
  }
#endif
  RecordFile file = openRecordFile("TABLE", 5, RecordAccess::kReadOnly, kSite);
  MappedBytes mapped;
  const char* records = mapRecords(file, whole, mapped);
  ASSERT_NE(records, nullptr);
  std::filesystem::resize_file("TABLE", 5);
  EXPECT_EQ(std::string(records + 4096, 5), std::string(5, '\0'));
  try {
    endMappedBytes(mapped);
    ADD_FAILURE() << "the cut was not told";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.failureText, "Device I/O error");
    EXPECT_EQ(end.site.operation, kSite.operation + fileop::kRead);
  }
  closeRecordFile(file);
#endif
}

}  // namespace
}  // namespace orvanel
