#include "forums/extract_names.h"

#include <algorithm>

#include "files/file_names.h"
#include "files/system_failure.h"
#include "forums/work_records.h"
#include "screens/progress.h"

namespace orvanel {

bool conferenceIsWorkFile(const Run& run, const std::string& path, const std::string& target,
                          const FileLookup& state) {
  return isWorkFile(path, state, run.workFileNames) ||
         (target != path && isWorkFile(target, run.workFileNames));
}

std::int64_t extractNames(Run& run, const std::string& inputFile) {
  constexpr FailureSite kNamesFile{phase::kExtraction, 0x10};
  constexpr FailureSite kConferenceFile{phase::kExtraction, 0x20};
  constexpr FailureSite kNamesReopened{phase::kExtraction, 0x30};
  constexpr FailureSite kRejectedName{phase::kExtraction, 0x40};
  constexpr FailureSite kFollowLink{phase::kExtraction, 0x41};
  CursorPosition progress = beginProgress(run.console, "Extracting Forum Names        : ");
  // Read as the conference file, a work file would be read while it is
  // being written.
  std::string conferencePath = resolveFileName(inputFile, kConferenceFile);
  std::string target = followLinks(conferencePath, kFollowLink);
  FileLookup state = lookUpFile(conferencePath);
  if (conferenceIsWorkFile(run, conferencePath, target, state)) {
    failFatal(kAccessText, kRejectedName, conferencePath, "is a work file");
  }
  // TEMP comes before the conference file is opened, so that a conference
  // file that cannot be opened leaves an empty TEMP, as every later failure
  // of the phase leaves the TEMP it has written.
  OpenedWorkFile namesFile =
      createWorkFile(run.workFileNames, run.workFilesMade, WorkFile::kTemp, kNamesFile);
  RecordFile names = adoptRecordFile(namesFile.file, namesFile.path, kNameRecordLength, kNamesFile);
  // A link into a folder that is not there (a share not mounted) tells of
  // the folder missing, as its target would.
  if (state.error.kind == platform::ErrorKind::kNotFound) {
    failSystem(state.error, target, kConferenceFile + fileop::kOpen);
  }
  // The board may hold the file open and write it meanwhile: it is only ever
  // read, never locked, and its length is taken once. Records cut short
  // because it shrank read as NUL. It is read by record number, so only a
  // regular file will do; a missing one is an error, never made empty, lest
  // a typo list only the configured forums.
  RecordFile conferences = openRecordFile(conferencePath, kConferenceRecordLength,
                                          RecordAccess::kReadOnlyRegular, kConferenceFile);
  std::int64_t records = recordCount(conferences);
  std::int64_t nameCount = 0;
  Console& console = run.console;
  while (nameCount < records) {
    // A run of records that stand in the conference file's cache, their
    // names written where TEMP's writer keeps them until it writes them: no
    // record is copied but the name itself.
    std::int64_t cached = 0;
    const char* record = cachedRecords(conferences, nameCount + 1, cached);
    std::int64_t room = 0;
    char* name = recordRoom(names, nameCount + 1, room);
    const std::int64_t batch = std::min({cached, room, records - nameCount});
    writeNameRecords(name, record, batch);
    // Only the last of the run can fill the buffer and have it written: the
    // counts before it are shown at once, that one after its write, as
    // writing and showing each in turn would.
    if (batch > 1) {
      recordsFilled(names, batch - 1);
      showProgressUp(console, progress, nameCount + 1, nameCount + batch - 1, kCountColour);
    }
    recordsFilled(names, 1);
    nameCount += batch;
    showProgress(console, progress, nameCount, kCountColour);
  }
  closeRecordFile(names);
  closeRecordFile(conferences);
  OpenedWorkFile reopened =
      reopenWorkFile(run.workFileNames, run.workFilesMade, WorkFile::kTemp, kNamesReopened);
  run.nameRecords =
      adoptRecordFile(reopened.file, reopened.path, kNameRecordLength, kNamesReopened);
  endProgress(run.console, progress);
  return nameCount;
}

}  // namespace orvanel
