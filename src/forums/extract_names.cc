#include "forums/extract_names.h"

#include "files/file_names.h"
#include "forums/work_records.h"
#include "state/progress.h"

namespace orvanel {

std::int64_t extractNames(Run& run, const std::string& inputFile) {
  constexpr Address kNamesFile{phase::kExtraction, 0x10};
  constexpr Address kConferenceFile{phase::kExtraction, 0x20};
  constexpr Address kNamesReopened{phase::kExtraction, 0x30};
  constexpr Address kRejectedName{phase::kExtraction, 0x40};
  constexpr Address kFollowLink{phase::kExtraction, 0x41};
  CursorPosition progress = beginProgress(run.console, "Extracting Forum Names        : ");
  // Read as the conference file, a work file would be read while it is
  // being written.
  std::string conferencePath = resolveFileName(inputFile, kConferenceFile);
  std::string target = followLinks(conferencePath, kFollowLink);
  if (isWorkFile(conferencePath, run.workFiles) ||
      (target != conferencePath && isWorkFile(target, run.workFiles))) {
    failFatal(kAccessText, kRejectedName);
  }
  std::string namesPath = workFileName(run.workFiles, WorkFile::kTemp);
  RecordFile names =
      openRecordFile(namesPath, kNameRecordLength, RecordAccess::kReadWrite, kNamesFile);
  // The board may hold the file open and write it meanwhile: it is only ever
  // read, never locked, and its length is taken once. Records cut short
  // because it shrank read as NUL.
  RecordFile conferences = openRecordFile(conferencePath, kConferenceRecordLength,
                                          RecordAccess::kReadOnlyCreate, kConferenceFile);
  std::int64_t records = recordCount(conferences);
  std::int64_t nameCount = 0;
  for (std::int64_t r = 1; r <= records; ++r) {
    // Only the name is taken, where the record stands in the file's cache.
    NameRecord name = makeNameRecord(recordAt(conferences, r));
    ++nameCount;
    writeRecord(names, nameCount, name);
    showProgress(run.console, progress, nameCount, kCountColour);
  }
  closeRecordFile(names);
  closeRecordFile(conferences);
  run.names = openRecordFile(namesPath, kNameRecordLength, RecordAccess::kReadOnly, kNamesReopened);
  endProgress(run.console, progress);
  return nameCount;
}

}  // namespace orvanel
