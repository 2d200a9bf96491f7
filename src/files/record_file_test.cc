#include "files/record_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

constexpr Address kAddress{phase::kRunControl, 0x40};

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
      RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kAddress);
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

TEST(RecordFile, AnEmptyOrShortFileReadsAsNul) {
  ScratchDir scratch;
  for (const std::string& bytes : {std::string(), std::string("ab")}) {
    writeFile("RECORDS", bytes);
    RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadOnly, kAddress);
    EXPECT_EQ(recordCount(file), 0);
    EXPECT_EQ(recordOf(file, 1), (bytes + std::string(5, '\0')).substr(0, 5));
    closeRecordFile(file);
  }
}

TEST(RecordFile, WritesAreReadBack) {
  ScratchDir scratch;
  writeFile("RECORDS", fileOfRecords(10, 2));
  RecordFile file = openRecordFile("RECORDS", 5, RecordAccess::kReadWrite, kAddress);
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

}  // namespace
}  // namespace orvanel
