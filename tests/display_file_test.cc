/*
 * Checks that a new listing takes the place of the display file in one step, or not at all. Each
 * test builds a small board with setUpBoard, then runs writeListing, commitDisplayFile and
 * closeAllFiles in that order, usually through listAndCommit. For an ordinary file the old text
 * stays readable until the commit, and closing without a commit drops the new text. Paths are
 * relative, so the tests rely on the fixture's folder being the current directory. Comparing
 * entriesOf before and after a run shows whether a temporary file was left behind.
 */
#include "listing/display_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "base/run_end.h"
#include "listing/write_listing.h"
#include "platform/fault_injection.h"
#include "tests/support/listing_fixture.h"

namespace orvanel::testing {
namespace {

// A single line, while a full listing of this board has 22, so the two cannot be confused.
constexpr const char* kOldListing = "old listing\r\n";

// Permission bits only: the mask 07777 drops the file type that st_mode also carries. stat follows
// links, and a failed call is reported and gives 0, because info starts zeroed.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// lstat looks at the link itself, where stat would describe its target. A missing path gives
// false.
bool isLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A board with one network of three forums and an old display file.
void setUpBoard(ListingRun& fixture) {
  fixture.run.networks = {{"HOB", "Hobby Net"}};
  // The records end up in THOLD, the forum table that later tests cut short, replace with a folder
  // or compare byte for byte.
  fixture.setForums({forumRecord("HOB", "Chess", ' ', 1), forumRecord("HOB", "Darts", ' ', 2),
                     forumRecord("HOB", "Go", 'R', 3)});
  writeFile("CONFS.DAT", conferenceFile({"Chess", "Darts", "Go"}));
  writeFile("FORUMS.BBS", kOldListing);
}

// Runs the listing and the close; returns the run's end when it failed.
std::optional<RunEnd> listAndCommit(ListingRun& fixture) {
  // Stays empty when both steps succeed. The exception is copied out so that closeAllFiles runs
  // after a failure as well as after a success, before the caller inspects the folder.
  std::optional<RunEnd> end;
  try {
    writeListing(fixture.run);
    commitDisplayFile(fixture.run);
  } catch (const RunEnd& e) {
    end = e;
  }
  closeAllFiles(fixture.run);
  return end;
}

// Phase 5 with operation 0x20 reads "0005:0020", the form in which the tests name the place of a
// failure.
std::string siteOf(const RunEnd& end) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", end.site.phase, end.site.operation);
  return text;
}

TEST(DisplayFile, ReplacedWholeAtTheClose) {
  ListingRun fixture;
  setUpBoard(fixture);
  std::set<std::string> before = entriesOf(".");
  writeListing(fixture.run);
  // Until the close, callers still see the old listing.
  EXPECT_EQ(readFile("FORUMS.BBS"), kOldListing);
  commitDisplayFile(fixture.run);
  closeAllFiles(fixture.run);
  // The same folder entries as before the run mean that the new text took over the old name and no
  // work file was added.
  EXPECT_EQ(splitLines(readFile("FORUMS.BBS")).size(), 22u);
  EXPECT_EQ(entriesOf("."), before);
}

TEST(DisplayFile, AFailedRunLeavesTheOldFileAndNoTemporary) {
  {
    // THOLD cannot be read once the new file has been created.
    ListingRun fixture;
    setUpBoard(fixture);
    ::unlink("THOLD");
    ::mkdir("THOLD", 0777);
    // Taken after THOLD has become a folder, so that the comparison sees only what the run itself
    // changes.
    std::set<std::string> before = entriesOf(".");
    std::optional<RunEnd> end = listAndCommit(fixture);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->failureText, "Path/File access error");
    EXPECT_EQ(siteOf(*end), "0005:0020");
    EXPECT_EQ(readFile("FORUMS.BBS"), kOldListing);
    EXPECT_EQ(entriesOf("."), before);
  }
  {
    // A run that ends after a long listing was written, before the close.
    ListingRun fixture;
    setUpBoard(fixture);
    // With the one from setUpBoard this makes 100 networks, all matching the same three forums, so
    // much more text is written than in the other tests.
    for (int i = 0; i < 99; ++i) fixture.run.networks.push_back({"HOB", "Hobby Net"});
    std::set<std::string> before = entriesOf(".");
    writeListing(fixture.run);
    // No commitDisplayFile here: closing alone has to discard the finished but uncommitted
    // listing.
    closeAllFiles(fixture.run);
    EXPECT_EQ(readFile("FORUMS.BBS"), kOldListing);
    EXPECT_EQ(entriesOf("."), before);
  }
}

TEST(DisplayFile, AFailedReadOfTheForumTableGivesTheFatalReport) {
  // The read of the table fails with EIO: the listing must end the run with
  // the report, never with a signal. The fault seam fails each call in turn
  // until it is that read.
  for (std::int64_t n = 1;; ++n) {
    // A fresh board for each n, since the run before it may have stopped at any point.
    ListingRun fixture;
    setUpBoard(fixture);
    std::set<std::string> before = entriesOf(".");
    platform::injectFault(n, {platform::ErrorKind::kIo, 5});
    std::optional<RunEnd> end = listAndCommit(fixture);
    const char* call = platform::faultedCall();
    // Disarmed before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the fault set for later tests.
    platform::injectFault(0, {});
    // No faulted call means that n has passed the last call of the run. This ends a loop that has
    // no bound of its own.
    ASSERT_NE(call, nullptr) << "the table was never read";
    // Failures of other calls are passed over here; only the read of the table is judged.
    if (std::string(call) != "readFileAt") continue;
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->failureText, "Device I/O error");
    EXPECT_EQ(siteOf(*end), "0005:0021");
    EXPECT_EQ(readFile("FORUMS.BBS"), kOldListing);
    EXPECT_EQ(entriesOf("."), before);
    break;
  }
}

TEST(DisplayFile, AForumTableCutShortIsListedAsFarAsItGoes) {
  // Another program cut THOLD after two of its three records: the records
  // it no longer holds read as NUL and belong to no network.
  ListingRun fixture;
  setUpBoard(fixture);
  ASSERT_EQ(::truncate("THOLD", 2 * static_cast<off_t>(kForumRecordLength)), 0);
  EXPECT_FALSE(listAndCommit(fixture).has_value());
  std::vector<std::string> lines = splitLines(readFile("FORUMS.BBS"));
  ASSERT_EQ(lines.size(), 22u);
  // The two surviving forums share one row. The listing keeps its 22 lines although the third
  // record is gone.
  EXPECT_EQ(lines[7], "@X0A   1 @X07  @X06Chess        @X0A   2 @X07  @X06Darts        ");
  EXPECT_EQ(rowText(consoleScreen(fixture.console), 1),
            "Creating Forum Listing        : PASS # 0  READING Rcd: 0");
}

TEST(DisplayFile, KeepsPermissionsOrTakesTheUmask) {
  // The umask belongs to the whole process, so the old value is put back at the end of the test.
  mode_t previous = ::umask(027);
  {
    ListingRun fixture;
    setUpBoard(fixture);
    ::chmod("FORUMS.BBS", 0604);
    EXPECT_FALSE(listAndCommit(fixture).has_value());
    // Under umask 027 a mode of 0604 would shrink to 0600. Seeing 0604 shows that the old file's
    // mode was carried over unmasked.
    EXPECT_EQ(modeOf("FORUMS.BBS"), 0604u);
  }
  {
    ListingRun fixture;
    setUpBoard(fixture);
    ::unlink("FORUMS.BBS");
    EXPECT_FALSE(listAndCommit(fixture).has_value());
    // With no old file to copy from, the usual 0666 less the umask 027 gives 0640.
    EXPECT_EQ(modeOf("FORUMS.BBS"), 0640u);
  }
  ::umask(previous);
}

TEST(DisplayFile, OutputNameIsMatchedWithoutCase) {
  ListingRun fixture;
  setUpBoard(fixture);
  fixture.run.settings.outputFile = "forums.bbs";
  EXPECT_FALSE(listAndCommit(fixture).has_value());
  // The existing FORUMS.BBS is the file replaced, and no second file appears under the lower-case
  // spelling.
  EXPECT_NE(readFile("FORUMS.BBS"), kOldListing);
  EXPECT_FALSE(pathExists("forums.bbs"));
}

TEST(DisplayFile, ALinkedDisplayFileReplacesTheTarget) {
  ListingRun fixture;
  setUpBoard(fixture);
  ::mkdir("board", 0777);
  ::rename("FORUMS.BBS", "board/real.bbs");
  ASSERT_EQ(::symlink("board/real.bbs", "FORUMS.BBS"), 0);
  // A relative link is resolved from the folder that holds it, so this one points to missing.bbs
  // beside board, not inside it.
  ASSERT_EQ(::symlink("../missing.bbs", "board/dangling.bbs"), 0);
  EXPECT_FALSE(listAndCommit(fixture).has_value());
  EXPECT_TRUE(isLink("FORUMS.BBS"));
  EXPECT_EQ(splitLines(readFile("board/real.bbs")).size(), 22u);
  // The target's folder is checked too, as a temporary file could be left there instead of beside
  // the link.
  EXPECT_EQ(entriesOf("board"), (std::set<std::string>{"real.bbs", "dangling.bbs"}));

  // A link to a file not there yet creates the file where it points.
  ListingRun second;
  setUpBoard(second);
  ::mkdir("board", 0777);
  ASSERT_EQ(::symlink("../missing.bbs", "board/dangling.bbs"), 0);
  second.run.settings.outputFile = "board/dangling.bbs";
  EXPECT_FALSE(listAndCommit(second).has_value());
  EXPECT_TRUE(isLink("board/dangling.bbs"));
  EXPECT_EQ(splitLines(readFile("missing.bbs")).size(), 22u);
}

TEST(DisplayFile, DevicesAndFifosAreWrittenDirectly) {
  {
    ListingRun fixture;
    setUpBoard(fixture);
    fixture.run.settings.outputFile = "/dev/null";
    EXPECT_FALSE(listAndCommit(fixture).has_value());
  }
  {
    ListingRun fixture;
    setUpBoard(fixture);
    // Linux fails every write to this device with ENOSPC, which the run reports as "Disk full".
    fixture.run.settings.outputFile = "/dev/full";
    std::optional<RunEnd> end = listAndCommit(fixture);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->failureText, "Disk full");
  }
  {
    // A reader waits on the FIFO: the listing, smaller than the FIFO's
    // buffer, goes in whole.
    ListingRun fixture;
    setUpBoard(fixture);
    ::unlink("FORUMS.BBS");
    ASSERT_EQ(::mkfifo("FORUMS.BBS", 0666), 0);
    // Opened first and without blocking: a plain open would wait for a writer, and the writer is
    // this same thread.
    int reader = ::open("FORUMS.BBS", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::optional<RunEnd> end = listAndCommit(fixture);
    std::string received;
    char buffer[4096];
    // listAndCommit has closed the writing end by now, so read returns 0 once the buffered text is
    // used up.
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(reader);
    EXPECT_FALSE(end.has_value());
    EXPECT_EQ(splitLines(received).size(), 22u);
    struct stat info {};
    ASSERT_EQ(::lstat("FORUMS.BBS", &info), 0);
    // The FIFO must still be there, not an ordinary file renamed over it.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
  {
    // No program reads it: refused at once, never waited on with the lock
    // held.
    ListingRun fixture;
    setUpBoard(fixture);
    ::unlink("FORUMS.BBS");
    ASSERT_EQ(::mkfifo("FORUMS.BBS", 0666), 0);
    std::optional<RunEnd> end = listAndCommit(fixture);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->failureText, "Path/File access error");
    EXPECT_EQ(siteOf(*end), "0005:0010");
    // ENXIO is what a non-blocking open for writing gives when a FIFO has no reader.
    EXPECT_EQ(end->cause, std::strerror(ENXIO));
  }
}

TEST(DisplayFile, BadOutputNamesEndTheRunAndWriteNothing) {
  struct Case {
    std::string output;
    std::string text;
    std::string site;
  };
  // Names that lead to the conference file or a work file end at 0005:0030, whether reached by
  // other letter case, through a link or by way of "..". A folder, or a path through a missing
  // one, ends at 0005:0010.
  const Case cases[] = {
      {"CONFS.DAT", "Path/File access error", "0005:0030"},
      {"confs.dat", "Path/File access error", "0005:0030"},
      {"board/../CONFS.DAT", "Path/File access error", "0005:0030"},
      {"conf-link", "Path/File access error", "0005:0030"},
      {"THOLD", "Path/File access error", "0005:0030"},
      {"thold", "Path/File access error", "0005:0030"},
      {"work-link", "Path/File access error", "0005:0030"},
      {"tempx", "Path/File access error", "0005:0030"},
      {"./Confseq", "Path/File access error", "0005:0030"},
      {"board/../TEMPHOLD", "Path/File access error", "0005:0030"},
      {"board", "Path/File access error", "0005:0010"},
      {"missing/FORUMS.BBS", "Path not found", "0005:0010"},
      {"", "Bad file name", "0005:0010"},
  };
  for (const Case& c : cases) {
    ListingRun fixture;
    setUpBoard(fixture);
    ::mkdir("board", 0777);
    ASSERT_EQ(::symlink("CONFS.DAT", "conf-link"), 0);
    ASSERT_EQ(::symlink("THOLD", "work-link"), 0);
    std::string conferences = readFile("CONFS.DAT");
    std::string forumTable = readFile("THOLD");
    // Taken once the folder and both links exist, so they count as part of the board.
    std::set<std::string> before = entriesOf(".");
    fixture.run.settings.outputFile = c.output;
    std::optional<RunEnd> end = listAndCommit(fixture);
    ASSERT_TRUE(end.has_value()) << c.output;
    EXPECT_EQ(end->failureText, c.text) << c.output;
    EXPECT_EQ(siteOf(*end), c.site) << c.output;
    EXPECT_EQ(readFile("CONFS.DAT"), conferences) << c.output;
    EXPECT_EQ(readFile("THOLD"), forumTable) << c.output;
    EXPECT_EQ(readFile("FORUMS.BBS"), kOldListing) << c.output;
    EXPECT_EQ(entriesOf("."), before) << c.output;
    // Names such as board/../CONFS.DAT pass through this folder, so it is checked for leftovers
    // separately.
    EXPECT_TRUE(entriesOf("board").empty()) << c.output;
  }
}

}  // namespace
}  // namespace orvanel::testing
