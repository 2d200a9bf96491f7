#pragma once

#include <string>
#include <string_view>

#include "state/run_state.h"

namespace orvanel {

// Opens run.display for the listing of OUTPUT=. A regular file (or a name
// that does not exist yet) is written as a new temporary file beside it,
// which only commitDisplayFile puts in its place; any other way out of the
// run removes it and leaves the old display file as it was. A device or FIFO
// is written directly; a FIFO that no program reads is "Path/File access
// error" at once. A link is followed: its target is replaced, not the link.
// A listing with more than one hard link is written over in place at the
// close, so that every name shows the new one. When OUTPUT= names the configuration file, the
// conference file or a work file the run ends with "Path/File access error" before anything is
// written.
void openDisplayFile(Run& run);

// What path is when writing the listing over it would overwrite the
// configuration file, the conference file or a work file ("is the
// configuration file", ...), else empty; state is lookUpFile(path). The
// open refuses such a path, and --check tells of it the same way.
std::string_view protectedAs(const std::string& path, const FileLookup& state, const Run& run,
                             const std::string& configurationFile,
                             const std::string& conferenceFile);

// Writes out every byte of the listing and forces it to the disk, at the end
// of the listing, so that a full disk or a failing one is reported there and
// never after the closing message has shown success.
void finishDisplayFile(Run& run);

// Puts the finished listing in place of the display file, before the
// closing message: closes it, renames it over the old one (or writes it over
// the old one in place, with the room reserved first) and syncs. The rename,
// or the first byte written over the old listing, is the point of no
// return: an interrupt that came before it ends the run with 128 + its
// number and the old listing as it was; one after it is disregarded and the
// run completes. Does nothing when no display file was opened.
void commitDisplayFile(Run& run);

}  // namespace orvanel
