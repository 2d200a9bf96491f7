#include "forums/extract_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "forums/work_records.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// The console must be declared before run, which is constructed from it.
struct Extraction {
  ScratchDir dir;
  Console console;
  std::string out;
  Run run{console};
  Extraction() {
    openCaptureConsole(console, &out);
    consoleClear(console);
  }
};

std::string nameRecords(const std::vector<std::string>& names) {
  std::string bytes;
  // Names may have at most 20 bytes: a longer one would wrap the unsigned subtraction to a huge
  // length.
  for (const std::string& name : names) bytes += name + std::string(20 - name.size(), ' ');
  return bytes;
}

TEST(ExtractNames, CopiesEveryNameWithNulsAsBlanks) {
  Extraction x;
  std::string conferences =
      conferenceFile({std::string("AB\0CD", 5), "", "Full Fourteen!", std::string("\0\0Late", 6)});
  writeFile("CONFS.DAT", conferences);
  EXPECT_EQ(extractNames(x.run, "confs.dat"), 4);
  EXPECT_EQ(readFile("TEMP"), nameRecords({"AB CD", "", "Full Fourteen!", "  Late"}));
  EXPECT_EQ(readFile("CONFS.DAT"), conferences);  // never written
  EXPECT_EQ(rowText(consoleScreen(x.console), 1), "Extracting Forum Names        : COMPLETE");
  EXPECT_EQ(cellAt(consoleScreen(x.console), 1, 33).colour, kCompleteColour);
  // TEMP is left open for reading by the next phase.
  ASSERT_TRUE(isOpen(x.run.nameRecords));
  EXPECT_EQ(recordCount(x.run.nameRecords), 4);
}

TEST(ExtractNames, CountsOnlyWholeRecords) {
  struct Case {
    std::size_t bytes;
    std::int64_t count;
  };
  // A record has 213 bytes. 212 falls one short of a record, 427 is two records and one byte, and
  // 739 is three and a part; the part is not counted.
  for (Case c : {Case{0, 0}, Case{212, 0}, Case{213, 1}, Case{427, 2}, Case{3 * 213 + 100, 3}}) {
    Extraction x;
    std::string conferences = conferenceFile({"One", "Two", "Three", "Four"});
    conferences.resize(c.bytes);
    writeFile("CONFS.DAT", conferences);
    EXPECT_EQ(extractNames(x.run, "CONFS.DAT"), c.count) << c.bytes;
    EXPECT_EQ(readFile("TEMP").size(), static_cast<std::size_t>(c.count) * 20) << c.bytes;
  }
}

// A conference file that cannot be opened: a typo in INPUT= would otherwise
// list only the configured forums. TEMP is made first and stays, empty.
TEST(ExtractNames, UnopenableFileIsFatalAfterAnEmptyTemp) {
  const struct {
    const char* input;
    const char* failureText;
  } cases[] = {
      {"NEW.DAT", "File not found"},
      {"NODIR/CONFS.DAT", "Path not found"},
      {"FOLDER", "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Extraction x;
    std::filesystem::create_directory("FOLDER");
    try {
      extractNames(x.run, c.input);
      FAIL() << "no fatal error";
    } catch (const RunEnd& end) {
      EXPECT_TRUE(end.fatal);
      EXPECT_EQ(end.failureText, c.failureText);
      EXPECT_EQ(end.site.phase, phase::kExtraction);
      EXPECT_EQ(end.site.operation, 0x20);
    }
    EXPECT_FALSE(pathExists("NEW.DAT"));
    ASSERT_TRUE(pathExists("TEMP"));
    EXPECT_EQ(readFile("TEMP"), "");
  }
}

// A name refused for what it is comes before TEMP: nothing is made.
TEST(ExtractNames, RefusedNameMakesNoTemp) {
  for (const std::string& input : {std::string("THOLD"), std::string("CONFS.DAT\0.X", 12)}) {
    Extraction x;
    writeFile("THOLD", "");
    writeFile("CONFS.DAT", conferenceFile({"One"}));
    EXPECT_THROW(extractNames(x.run, input), RunEnd);
    EXPECT_FALSE(pathExists("TEMP"));
  }
}

TEST(ExtractNames, CountsPastSixteenBits) {
  Extraction x;
  // 40000 is above 32767, the largest signed 16-bit number.
  constexpr std::int64_t kRecords = 40000;
  std::string conferences = conferenceFile({"First"});
  // Growing the string fills every record after the first with x, so the last name is 14 of them
  // and then 6 blanks of padding.
  conferences.resize(kRecords * 213, 'x');
  writeFile("BIG.DAT", conferences);
  EXPECT_EQ(extractNames(x.run, "BIG.DAT"), kRecords);
  std::string names = readFile("TEMP");
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kRecords) * 20);
  EXPECT_EQ(names.substr(names.size() - 20), std::string(14, 'x') + std::string(6, ' '));
}

// The board may cut the file while it is being read: what is no longer there
// reads as NUL, so such a record gives a blank name.
TEST(ExtractNames, RecordCutShortAfterCountingReadsAsBlanks) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"Kept", "Cut Away"}));
  RecordFile file =
      openRecordFile("CONFS.DAT", kConferenceRecordLength, RecordAccess::kReadOnly, FailureSite{});
  ASSERT_EQ(recordCount(file), 2);
  std::filesystem::resize_file("CONFS.DAT", 213 + 3);
  ConferenceRecord record;
  readRecord(file, 2, record.data());
  NameRecord name = makeNameRecord(record);
  EXPECT_EQ(std::string(name.data(), name.size()), "Cut" + std::string(17, ' '));
}

}  // namespace
}  // namespace orvanel
