#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/system_error.h"

// A seam for tests: the n-th file call of the platform from now on fails as
// the system would have failed it, so that a test can walk a whole run
// through a failure at every call in-process, on every system. Off unless a
// test turns it on; then every call of files.h that returns a SystemError
// counts (closeFile still closes the file before it fails).
namespace orvanel::platform {

// Makes the n-th counted call from now on (from 1) fail with error; n = 0
// turns the seam off.
void injectFault(std::int64_t n, SystemError error);

// The call that the injected fault failed ("openFile", ...), or nullptr while
// it has not come yet or the seam is off.
const char* faultedCall();

// Called by each counted call before (or, for closeFile, after) its work:
// the injected error when this is the n-th call, else none.
SystemError takeInjectedFault(const char* call);

// Makes each read of the system move at most bytes, as a file system that
// gives fewer bytes than asked for does (FUSE with direct_io, some network
// file systems); 0 lifts the limit.
void limitReads(std::size_t bytes);

// What a read of wanted bytes asks the system for under that limit.
std::size_t limitedRead(std::size_t wanted);

// While refuse is true every mapFile call fails, as on a system that maps
// no files, so that the files are read instead.
void refuseMappings(bool refuse);
// Whether mappings are refused; mapFile asks.
bool mappingsRefused();
// The files mapFile has mapped since refuseMappings was last called.
std::int64_t mappingsMade();
// Counts one; mapFile calls it for each file it maps.
void countMapping();

// A write the seam saw: the file's handle, the offset it was asked for (-1:
// at the file's current position) and its size.
struct SeenWrite {
  std::intptr_t handle = -1;
  std::int64_t offset = -1;
  std::size_t size = 0;
};

// From now on every writeFile and writeFileAt call is noted in seen, in
// order, until this is called with nullptr.
void recordWrites(std::vector<SeenWrite>* seen);

// Called by writeFile (offset -1) and writeFileAt before their work: notes
// the write where writes are recorded, then as takeInjectedFault.
SystemError takeWriteFault(const char* call, const File& file, std::int64_t offset,
                           std::size_t size);

}  // namespace orvanel::platform
