#include "state/run_state.h"

#include "platform/files.h"
#include "platform/interrupts.h"

namespace orvanel {

void closeAllFiles(Run& run) {
  // Moving an empty file over each one closes it and keeps what was written.
  run.forumLines = TextWriter{};
  run.nameRecords = RecordFile{};
  run.forumTable = RecordFile{};
  run.display = TextWriter{};
  if (!run.displayTemporary.empty()) {
    // A listing that was not completed never replaces the one callers see.
    platform::removeFile(run.displayTemporary);
    run.displayTemporary.clear();
    platform::removeOnSecondInterrupt("");
  }
}

}  // namespace orvanel
