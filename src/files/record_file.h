#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/run_end.h"
#include "base/short_copy.h"
#include "files/block_file.h"
#include "files/mapped_bytes.h"
#include "platform/files.h"

namespace orvanel {

enum class RecordAccess {
  kReadOnly,         // existing file, never written or locked
  kReadOnlyRegular,  // as kReadOnly, for a regular file only (see OpenMode)
  kReadWrite,        // created when missing, never emptied
};

// A file of fixed-length records, record k (from 1) at byte (k - 1) x length.
// Reads go through a cache of consecutive records, writes through a buffer of
// consecutive records. A record cut short by the end of the file reads as if
// its missing bytes were NUL. Failures end the run with the fatal error report.
struct RecordFile {
  // The file, and the buffer of consecutive records not yet written.
  BlockFile blocks;
  std::size_t length = 0;
  // Room for a block of records, not cleared: a read fills what is used.
  std::unique_ptr<char[]> cache;
  std::size_t cacheBytes = 0;
  std::int64_t cacheFirst = 0;  // record number of the cache's first record
  std::int64_t cacheCount = 0;
  // The file's size when opened, while the run has written nothing to it;
  // else -1 (ask the file).
  std::int64_t knownSize = -1;
};

RecordFile openRecordFile(const std::string& path, std::size_t length, RecordAccess access,
                          FailureSite site);
// Wraps an open file; the record file owns it from now on.
RecordFile adoptRecordFile(platform::File opened, const std::string& path, std::size_t length,
                           FailureSite site);
// Whole records in the file; a trailing partial record does not count.
std::int64_t recordCount(RecordFile& file);
// Fills the cache with records k and on (used by readRecord).
void fillRecordCache(RecordFile& file, std::int64_t k);
// Record k as it stands in the cache: file.length bytes, valid until the
// next read or write of the file. Inline: the listing reads every record
// once per network.
inline const char* recordAt(RecordFile& file, std::int64_t k) {
  std::uint64_t index = static_cast<std::uint64_t>(k - file.cacheFirst);
  if (index >= static_cast<std::uint64_t>(file.cacheCount)) {
    fillRecordCache(file, k);
    index = 0;
  }
  return file.cache.get() + index * file.length;
}
// Record k as recordAt gives it; count is set to the number of records from
// k on that stand in the cache with it, file.length bytes apart (at least
// one). Valid until the next read or write of the file.
inline const char* cachedRecords(RecordFile& file, std::int64_t k, std::int64_t& count) {
  const char* record = recordAt(file, k);
  count = file.cacheFirst + file.cacheCount - k;
  return record;
}
// Copies record k into out (file.length bytes); a short one in fixed-size
// pieces: the work files' records are 20 and 25 bytes long.
inline void readRecord(RecordFile& file, std::int64_t k, char* out) {
  const char* from = recordAt(file, k);
  if (file.length <= 32) {
    copyShort(out, from, file.length);
  } else {
    std::memcpy(out, from, file.length);
  }
}
// Reads count records from record first on into out (count x file.length
// bytes) straight from the file, not through the cache; what the file does
// not hold reads as NUL. For a file read once in full.
void readRecords(RecordFile& file, std::int64_t first, std::int64_t count, char* out);
// The first count records (count > 0) of a file the run has not written to,
// mapped where the system keeps them rather than read, so that no room is
// made, filled and cleared for a copy: where the file holds them all, is
// regular, and the system maps files. Else nullptr, with nothing mapped
// (the caller then reads them with readRecords). They stand until
// endMappedBytes.
const char* mapRecords(RecordFile& file, std::int64_t count, MappedBytes& bytes);
// True when record k may be copied straight after the buffered records: it
// follows them, leaves the buffer short of its next block boundary, and is
// not cached.
inline bool appendsToBuffer(const RecordFile& file, std::int64_t k) {
  const BlockFile& blocks = file.blocks;
  const std::uint64_t offset = static_cast<std::uint64_t>(k - 1) * file.length;
  return buffersUpTo(blocks, offset) && file.length < bytesToBoundary(blocks) &&
         static_cast<std::uint64_t>(k - file.cacheFirst) >=
             static_cast<std::uint64_t>(file.cacheCount);
}
// writeRecord in every case.
void writeAnyRecord(RecordFile& file, std::int64_t k, const char* data);
// Writes record k; writing past the end extends the file. Inline for the
// commonest case, the record after those buffered: the work files are
// written a record at a time. The size known at opening was forgotten with
// the first record buffered.
inline void writeRecord(RecordFile& file, std::int64_t k, const char* data) {
  if (appendsToBuffer(file, k)) {
    std::memcpy(bufferEnd(file.blocks), data, file.length);
    markWritten(file.blocks, file.length);
    return;
  }
  writeAnyRecord(file, k, data);
}
// The same for a record held in an array of the file's record length, whose
// known size makes the copy one of a fixed size.
template <std::size_t N>
inline void writeRecord(RecordFile& file, std::int64_t k, const std::array<char, N>& record) {
  if (file.length == N && appendsToBuffer(file, k)) {
    std::memcpy(bufferEnd(file.blocks), record.data(), N);
    markWritten(file.blocks, N);
    return;
  }
  writeAnyRecord(file, k, record.data());
}
// Room in the write buffer for records k and on, for records written where
// they are to stand rather than copied in: count is set to how many fit
// before the buffer is full (at least one). They are then written with
// recordsFilled, in order, at most count of them; nothing else may touch the
// file meanwhile. As writeRecord does, it writes what is buffered first if
// k does not follow it.
char* recordRoom(RecordFile& file, std::int64_t k, std::int64_t& count);
// Writes the next count records of the room, which now holds them: the same
// as writeRecord with the bytes of each in turn, since only the last the
// room has can fill the buffer. Inline: it is called for every record.
inline void recordsFilled(RecordFile& file, std::int64_t count) {
  markWritten(file.blocks, static_cast<std::size_t>(count) * file.length);
}
void flushRecords(RecordFile& file);
void closeRecordFile(RecordFile& file);
inline bool isOpen(const RecordFile& file) {
  return platform::isOpen(fileOf(file.blocks));
}

}  // namespace orvanel
