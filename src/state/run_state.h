#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "files/file_names.h"
#include "files/record_file.h"
#include "files/run_lock.h"
#include "files/text_file.h"
#include "files/work_files.h"
#include "state/network_table.h"
#include "state/settings.h"

namespace orvanel {

// Everything a run holds: its console, settings, tables, forum count and the
// files that stay open from one phase to another. runMain owns it; the phases
// take it by reference.
struct Run {
  Console& console;
  RunLock lock;                    // one run at a time in the directory; dropped last
  std::string configurationFile;   // as the command line names it
  std::string configurationShown;  // as typed, for messages
  // The physical line of the configuration file being judged (from 1, every
  // line counted); 0 when no line is.
  std::size_t configurationLine = 0;
  Settings settings;
  NetworkTable networks;
  RangeTable ranges;
  std::int64_t forumCount = 0;
  WorkFileNames workFileNames;  // known from the clean-up on, while the lock is held
  WorkFilesMade workFilesMade;

  TextWriter forumLines;         // TEMPHOLD: validation to the end of forum record building
  RecordFile nameRecords;        // TEMP: end of extraction to the end of forum record building
  RecordFile forumTable;         // THOLD, read by the listing
  TextWriter display;            // the listing being written
  std::string displayTemporary;  // new display file, renamed over the old at the close
  std::string displayTarget;
  bool displayInPlace = false;  // the close writes the new listing over the old one

  explicit Run(Console& c) : console(c) {}
};

// Closes every file the run holds open, keeping what was written so far.
void closeAllFiles(Run& run);

}  // namespace orvanel
