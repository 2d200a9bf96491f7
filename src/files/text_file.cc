#include "files/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/line_stops.h"
#include "files/open_file.h"

namespace orvanel {

namespace {

// Gives the block room for at least `capacity` bytes, keeping its bytes.
void reserveBlock(TextBlock& block, std::size_t capacity) {
  if (capacity <= block.capacity) return;
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (block.size > 0) std::memcpy(bytes.get(), block.bytes.get(), block.size);
  block.bytes = std::move(bytes);
  block.capacity = capacity;
}

// Refills the buffer; false at the end of the file.
bool refill(TextReader& reader) {
  if (reader.atEnd) return false;
  reserveBlock(reader.buffer, kFileBlockBytes);
  const std::size_t room = reader.buffer.capacity;
  const std::size_t got =
      readOrFail(reader.file, reader.buffer.bytes.get(), room, reader.path, reader.site);
  reader.position = 0;
  reader.filled = got;
  // Fewer bytes than asked for come only at the end, of any kind of file.
  if (got < room) reader.atEnd = true;
  return got > 0;
}

}  // namespace

TextReader openTextReader(const std::string& path, FailureSite site) {
  return adoptTextReader(openFileOrFail(path, platform::OpenMode::kRead, site), path, site);
}

TextReader adoptTextReader(platform::File file, const std::string& path, FailureSite site) {
  TextReader reader;
  reader.path = path;
  reader.site = site;
  reader.file = OwnedFile(file);
  reader.regularSize = failOnDirectory(reader.file, path, site);
  return reader;
}

bool readLine(TextReader& reader, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (reader.position == reader.filled && !refill(reader)) return any;
    const char* data = reader.buffer.bytes.get();
    std::size_t start = reader.position;
    std::size_t i = findLineStop(data, start, reader.filled);
    line.append(data + start, i - start);
    any = true;
    if (i == reader.filled) {
      reader.position = i;
      continue;
    }
    char stop = data[i];
    reader.position = i + 1;
    if (stop == kCtrlZ) {
      reader.atEnd = true;
      reader.position = reader.filled;
      // Text before the Ctrl-Z on its line is still a line.
      return i > start || line.size() > 0;
    }
    if (stop == '\r') {
      if (reader.position == reader.filled) refill(reader);
      if (reader.position < reader.filled && reader.buffer.bytes[reader.position] == '\n') {
        ++reader.position;
      }
    }
    return true;
  }
}

void readExpectedLine(TextReader& reader, std::string& line) {
  if (!readLine(reader, line)) {
    failFatal(kPastEndText, reader.site + fileop::kPastEnd, reader.path, kPastEndCause);
  }
}

namespace {

// The rest of the file read into text, in one piece, as readAllLines reads
// it.
void readAllText(TextReader& reader, TextBlock& text, std::size_t mostBytes,
                 std::string_view tooLarge) {
  // Past the bound the file is refused before its bytes take the memory.
  const std::size_t bound = mostBytes == SIZE_MAX ? SIZE_MAX : mostBytes + 1;
  auto refuse = [&reader, tooLarge]() {
    failFatal("Out of memory", reader.site + fileop::kRead, reader.path, tooLarge);
  };
  text.size = 0;
  const std::size_t buffered = reader.filled - reader.position;
  if (buffered > mostBytes) refuse();
  if (!reader.atEnd) {
    // Room for what the file holds now and one byte more, where the end of
    // the file is seen; a file that has grown meanwhile gets more room.
    std::size_t expected = 0;
    if (reader.regularSize > 0) {
      expected = static_cast<std::size_t>(reader.regularSize);
    } else if (platform::FileStatus status;
               !platform::fileStatus(reader.file, status) && status.size > 0) {
      expected = static_cast<std::size_t>(status.size);
    }
    // Nothing read yet: what the file holds is what is left to read.
    if (reader.filled == 0 && expected > mostBytes) refuse();
    reserveBlock(text, std::min(buffered + expected + 1, bound));
  } else {
    reserveBlock(text, buffered);
  }
  if (buffered > 0) {
    std::memcpy(text.bytes.get(), reader.buffer.bytes.get() + reader.position, buffered);
  }
  text.size = buffered;
  reader.position = reader.filled;
  if (!reader.atEnd) {
    for (;;) {
      // A file that goes on growing gets room in steps that double, up to
      // one byte past the bound, which tells that the file goes beyond it.
      if (text.size == text.capacity) {
        if (text.capacity >= bound) refuse();
        reserveBlock(text,
                     std::min(text.capacity + std::max(text.capacity, kFileBlockBytes), bound));
      }
      const std::size_t room = text.capacity - text.size;
      const std::size_t got =
          readOrFail(reader.file, text.bytes.get() + text.size, room, reader.path, reader.site);
      text.size += got;
      if (got < room) break;
    }
    reader.atEnd = true;
  }
  if (text.size > mostBytes) refuse();
}

}  // namespace

void readAllLines(TextReader& reader, TextBlock& text, std::vector<std::string_view>& lines,
                  std::size_t mostBytes, std::string_view tooLarge) {
  readAllText(reader, text, mostBytes, tooLarge);
  lines.clear();
  splitTextLines(textOf(text), lines);
}

bool mapAllLines(TextReader& reader, MappedBytes& bytes, std::vector<std::string_view>& lines) {
  // Smaller files are read at about the cost of a mapping.
  if (reader.regularSize < static_cast<std::int64_t>(kFileBlockBytes) || reader.filled != 0 ||
      reader.atEnd) {
    return false;
  }
  const auto size = static_cast<std::size_t>(reader.regularSize);
  if (platform::mapFile(reader.file, size, bytes.mapped)) return false;
  // Bytes written past the size it had when opened are read, not mapped.
  char past = 0;
  std::size_t got = 0;
  if (platform::readFileAt(reader.file, reader.regularSize, &past, 1, got) || got != 0) {
    platform::unmapFile(bytes.mapped);
    return false;
  }
  bytes.path = reader.path;
  bytes.site = reader.site;
  reader.atEnd = true;
  lines.clear();
  splitTextLines({bytes.mapped.data, bytes.mapped.size}, lines);
  return true;
}

void closeReader(TextReader& reader) {
  platform::closeFile(reader.file);
}

void writeLines(TextWriter& writer, const std::vector<std::string_view>& lines) {
  BlockFile& blocks = writer.blocks;
  const std::string_view* line = lines.data();
  const std::string_view* const end = line + lines.size();
  while (line != end) {
    // The lines that end short of the block boundary are laid out at once
    // and marked written together: they leave fewer bytes buffered than
    // reach the boundary, so none of them would have made a write. The line
    // that reaches it is written the ordinary way.
    const std::size_t room = bytesToBoundary(blocks) - 1;
    char* const start = reserve(blocks, room);
    char* out = start;
    char* const limit = start + room;
    while (line != end && static_cast<std::size_t>(limit - out) >= line->size() + 2) {
      const std::size_t length = line->size();
      copyShort(out, line->data(), length);
      out[length] = '\r';
      out[length + 1] = '\n';
      out += length + 2;
      ++line;
    }
    if (out != start) markWritten(blocks, static_cast<std::size_t>(out - start));
    if (line != end) writeLine(writer, *line++);
  }
}

void writeJoinedLines(TextWriter& writer, std::string_view lines) {
  BlockFile& blocks = writer.blocks;
  while (!lines.empty()) {
    std::size_t piece = std::min(lines.size(), spareBytes(blocks));
    if (piece == 0) piece = lines.size();  // a buffer not made yet
    std::memcpy(reserve(blocks, piece), lines.data(), piece);
    markWritten(blocks, piece);
    lines.remove_prefix(piece);
  }
}

TextWriter createTextWriter(const std::string& path, FailureSite site) {
  return adoptTextWriter(openFileOrFail(path, platform::OpenMode::kWriteTruncate, site), path,
                         site);
}

TextWriter adoptTextWriter(platform::File file, const std::string& path, FailureSite site) {
  // A block and room for the line that reaches past its end.
  return TextWriter{blockFileOver(file, path, site, BlockWrites::kInOrder, kFileBlockBytes + 256)};
}

}  // namespace orvanel
