#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_end.h"
#include "base/short_copy.h"
#include "files/block_file.h"
#include "files/mapped_bytes.h"
#include "files/owned_file.h"
#include "platform/files.h"

namespace orvanel {

// Bytes read from a file into room that is not cleared first: the read fills
// it, so no time goes to zeroing memory it then overwrites.
struct TextBlock {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::size_t capacity = 0;
};
inline std::string_view textOf(const TextBlock& block) {
  return {block.bytes.get(), block.size};
}

// A text file read line by line. A line ends at CR LF, LF alone or CR alone;
// the line end is not part of the line; a last line without a line end is
// still a line; a Ctrl-Z byte ends the file. Failures end the run with the
// fatal error report at the reader's site.
struct TextReader {
  OwnedFile file;
  std::string path;
  FailureSite site;
  TextBlock buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool atEnd = false;
  // The size of a regular file when opened, else -1: the room to read the
  // rest into at once.
  std::int64_t regularSize = -1;
};

// Opens an existing file (name already resolved) for reading only.
TextReader openTextReader(const std::string& path, FailureSite site);
// Wraps a file open for reading; the reader owns it from now on.
TextReader adoptTextReader(platform::File file, const std::string& path, FailureSite site);
// Reads the next line into line; false when the file holds no further line.
bool readLine(TextReader& reader, std::string& line);
// Reads the next line, or ends the run with "Input past end of file".
void readExpectedLine(TextReader& reader, std::string& line);
// Reads the rest of the file into text, in one piece, and sets lines to the
// lines that readLine would read from it one by one: views into text. The
// room text already has is used again. A file of more than mostBytes bytes
// (one that never ends, /dev/zero) ends the run with "Out of memory" at the
// reader's read site, tooLarge the cause; text never holds more than
// one byte past the bound.
void readAllLines(TextReader& reader, TextBlock& text, std::vector<std::string_view>& lines,
                  std::size_t mostBytes = SIZE_MAX, std::string_view tooLarge = {});

// As readAllLines with no bound, for a regular file of at least a block of
// which nothing has been read: the lines are views into the file's bytes
// mapped where the system keeps them, so that no room is made, filled and
// cleared for a copy. False, with nothing read and nothing mapped, when the
// file is not such, has grown since it was opened, or the system maps no
// files (the caller then reads it with readAllLines). The reader is at the
// end of the file after a mapping; the lines stand until endMappedBytes,
// and the reader may be closed before.
bool mapAllLines(TextReader& reader, MappedBytes& bytes, std::vector<std::string_view>& lines);
void closeReader(TextReader& reader);
inline bool isOpen(const TextReader& reader) {
  return platform::isOpen(reader.file);
}

// A text file written line by line, each line ended by CR LF, through the
// block file's buffer. Failures end the run with the fatal error report.
struct TextWriter {
  BlockFile blocks;
};

// Creates the file (name already resolved), or empties it if it exists.
TextWriter createTextWriter(const std::string& path, FailureSite site);
// Wraps an open file; the writer owns it from now on.
TextWriter adoptTextWriter(platform::File file, const std::string& path, FailureSite site);

// Room for a line of up to length bytes, at the end of what is buffered: a
// line made where it is written needs no copy. It is written by endLine and
// valid until then, if no other call on the writer comes between; asked for
// again with no greater length, it gives the same room and what lies there.
inline char* lineRoom(TextWriter& writer, std::size_t length) {
  return reserve(writer.blocks, length + 2);
}
// Writes the first length bytes of the room lineRoom gave as a line.
inline void endLine(TextWriter& writer, std::size_t length) {
  char* end = bufferEnd(writer.blocks) + length;
  end[0] = '\r';
  end[1] = '\n';
  markWritten(writer.blocks, length + 2);
}
// Inline, with the copy made of fixed-size pieces: the work files and the
// listing are tens of thousands of short lines.
inline void writeLine(TextWriter& writer, std::string_view text) {
  char* at = lineRoom(writer, text.size());
  copyShort(at, text.data(), text.size());
  endLine(writer, text.size());
}
// Writes the lines in turn, as writeLine would one by one, with the same
// writes of the file.
void writeLines(TextWriter& writer, const std::vector<std::string_view>& lines);
// Writes text made of whole lines, each with its line end, as writing them
// one by one would: the block file writes up to each block boundary the
// bytes reach, whatever lines they end in. It goes in pieces that fit the
// room the buffer has, so that the buffer never grows for it.
void writeJoinedLines(TextWriter& writer, std::string_view lines);
inline void flushWriter(TextWriter& writer) {
  flushBlocks(writer.blocks);
}
// Flushes and forces the file's contents to the disk.
inline void syncWriter(TextWriter& writer) {
  syncBlocks(writer.blocks);
}
// Flushes and closes, reporting a failure of either.
inline void closeWriter(TextWriter& writer) {
  closeBlocks(writer.blocks);
}
inline bool isOpen(const TextWriter& writer) {
  return platform::isOpen(fileOf(writer.blocks));
}

}  // namespace orvanel
