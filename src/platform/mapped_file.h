#pragma once

#include <cstddef>

#include "platform/files.h"
#include "platform/system_error.h"

// A file's bytes read where the system keeps them (its cache), mapped into
// the program's memory rather than copied into room of the program's own:
// no fresh pages are made, filled and cleared for them.
namespace orvanel::platform {

// The bytes of a mapped file; empty when none is mapped.
struct MappedFile {
  const char* data = nullptr;
  std::size_t size = 0;
};

// Maps the first size bytes (size > 0) of file, a regular file open for
// reading, read-only, with its pages made present at once. One file is
// mapped at a time: a second while one is mapped is kAccess. Where the
// system maps no files, or not this one, it is an error too; the caller
// then reads the file instead. A counted call of the fault seam.
//
// Another program may cut the file while it is mapped: the bytes it lost
// then read as NUL, where the system would end the program with a signal,
// and unmapFile tells so. The mapping stays valid when file is closed.
SystemError mapFile(const File& file, std::size_t size, MappedFile& mapped);

// Ends the mapping; mapped is left empty. True when bytes of the file were
// lost while it was mapped (they were read as NUL). Unmapping an empty
// mapping does nothing and returns false.
bool unmapFile(MappedFile& mapped);

}  // namespace orvanel::platform
