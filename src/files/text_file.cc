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
  std::size_t got = 0;
  platform::SystemError error;
  do {
    error = platform::readFile(reader.file, reader.buffer.bytes.get(), room, got);
  } while (error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal());
  if (error) failSystem(error, reader.path, reader.address + fileop::kRead);
  reader.position = 0;
  reader.filled = got;
  if (got == 0 || (reader.regularSize >= 0 && got < room)) reader.atEnd = true;
  return got > 0;
}

}  // namespace

TextReader::TextReader(TextReader&& other) noexcept {
  *this = std::move(other);
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    platform::closeFile(file);
    file = std::exchange(other.file, platform::File{});
    path = std::move(other.path);
    address = other.address;
    buffer = std::exchange(other.buffer, TextBlock{});
    position = other.position;
    filled = other.filled;
    atEnd = other.atEnd;
    regularSize = other.regularSize;
  }
  return *this;
}

TextReader::~TextReader() {
  platform::closeFile(file);
}

TextReader openTextReader(const std::string& path, Address address) {
  TextReader reader;
  reader.path = path;
  reader.address = address;
  reader.file = openFileOrFail(path, platform::OpenMode::kRead, address);
  reader.regularSize = failOnDirectory(reader.file, path, address);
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
  if (!readLine(reader, line)) failFatal(kPastEndText, reader.address + fileop::kPastEnd);
}

void readAllLines(TextReader& reader, TextBlock& text, std::vector<std::string_view>& lines) {
  text.size = 0;
  const std::size_t buffered = reader.filled - reader.position;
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
    reserveBlock(text, buffered + expected + 1);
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
      // A file that goes on growing gets room in steps that double.
      if (text.size == text.capacity) {
        reserveBlock(text, text.capacity + std::max(text.capacity, kFileBlockBytes));
      }
      const std::size_t room = text.capacity - text.size;
      std::size_t got = 0;
      platform::SystemError error;
      do {
        error = platform::readFile(reader.file, text.bytes.get() + text.size, room, got);
      } while (error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal());
      if (error) failSystem(error, reader.path, reader.address + fileop::kRead);
      if (got == 0) break;
      text.size += got;
      if (got < room && reader.regularSize >= 0) break;
    }
    reader.atEnd = true;
  }

  lines.clear();
  splitTextLines(textOf(text), lines);
}

void closeReader(TextReader& reader) {
  platform::closeFile(reader.file);
}

TextWriter::TextWriter(TextWriter&& other) noexcept {
  *this = std::move(other);
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (platform::isOpen(file)) {
      platform::writeFile(file, buffer.bytes.get(), buffer.size);
      platform::closeFile(file);
    }
    file = std::exchange(other.file, platform::File{});
    path = std::move(other.path);
    address = other.address;
    buffer = std::exchange(other.buffer, TextBlock{});
    written = std::exchange(other.written, 0);
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (platform::isOpen(file)) {
    platform::writeFile(file, buffer.bytes.get(), buffer.size);
    platform::closeFile(file);
  }
}

TextWriter createTextWriter(const std::string& path, Address address) {
  return adoptTextWriter(openFileOrFail(path, platform::OpenMode::kWriteTruncate, address), path,
                         address);
}

TextWriter adoptTextWriter(platform::File file, const std::string& path, Address address) {
  TextWriter writer;
  writer.file = file;
  writer.path = path;
  writer.address = address;
  reserveBlock(writer.buffer, kFileBlockBytes + 256);
  return writer;
}

void growLineRoom(TextWriter& writer, std::size_t length) {
  TextBlock& out = writer.buffer;
  // A line longer than the block is held whole, as any other.
  reserveBlock(out, std::max(out.size + length + 2, 2 * out.capacity));
}

// Writes the buffer up to the last block boundary of the file that it
// reaches, and keeps the rest.
void writeBufferedBlocks(TextWriter& writer) {
  TextBlock& out = writer.buffer;
  if (!platform::isOpen(writer.file)) {
    out.size = 0;
    return;
  }
  const std::size_t size = bytesToLastBoundary(writer.written, out.size);
  platform::SystemError error = platform::writeFile(writer.file, out.bytes.get(), size);
  out.size -= size;
  if (out.size > 0) std::memmove(out.bytes.get(), out.bytes.get() + size, out.size);
  if (error) {
    out.size = 0;
    failSystem(error, writer.path, writer.address + fileop::kWrite);
  }
  writer.written += size;
}

void flushWriter(TextWriter& writer) {
  if (writer.buffer.size == 0 || !platform::isOpen(writer.file)) return;
  platform::SystemError error =
      platform::writeFile(writer.file, writer.buffer.bytes.get(), writer.buffer.size);
  writer.written += writer.buffer.size;
  writer.buffer.size = 0;
  if (error) failSystem(error, writer.path, writer.address + fileop::kWrite);
}

void syncWriter(TextWriter& writer) {
  flushWriter(writer);
  if (!platform::isOpen(writer.file)) return;
  if (platform::SystemError error = platform::syncFile(writer.file)) {
    failSystem(error, writer.path, writer.address + fileop::kSync);
  }
}

void closeWriter(TextWriter& writer) {
  if (!platform::isOpen(writer.file)) return;
  flushWriter(writer);
  if (platform::SystemError error = platform::closeFile(writer.file)) {
    failSystem(error, writer.path, writer.address + fileop::kClose);
  }
}

}  // namespace orvanel
