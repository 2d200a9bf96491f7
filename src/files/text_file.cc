#include "files/text_file.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/line_stops.h"
#include "files/open_file.h"

namespace orvanel {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

// Refills the buffer; false at the end of the file.
bool refill(TextReader& reader) {
  if (reader.atEnd) return false;
  if (reader.buffer.size() < kReadBlock) reader.buffer.resize(kReadBlock);
  std::size_t got = 0;
  platform::SystemError error;
  do {
    error = platform::readFile(reader.file, reader.buffer.data(), reader.buffer.size(), got);
  } while (error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal());
  if (error) failSystem(error, reader.path, reader.address + fileop::kRead);
  reader.position = 0;
  reader.filled = got;
  if (got == 0) reader.atEnd = true;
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
    buffer = std::move(other.buffer);
    position = other.position;
    filled = other.filled;
    atEnd = other.atEnd;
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
  failOnDirectory(reader.file, path, address);
  return reader;
}

bool readLine(TextReader& reader, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (reader.position == reader.filled && !refill(reader)) return any;
    const char* data = reader.buffer.data();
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
      if (reader.position < reader.filled && reader.buffer[reader.position] == '\n') {
        ++reader.position;
      }
    }
    return true;
  }
}

void readExpectedLine(TextReader& reader, std::string& line) {
  if (!readLine(reader, line)) failFatal(kPastEndText, reader.address + fileop::kPastEnd);
}

void readAllLines(TextReader& reader, std::string& text, std::vector<std::string_view>& lines) {
  text.clear();
  if (reader.position < reader.filled) {
    text.assign(reader.buffer.data() + reader.position, reader.filled - reader.position);
  }
  reader.position = reader.filled;
  if (!reader.atEnd) {
    std::size_t size = text.size();
    // Room for what the file holds now and one byte more, where the end of
    // the file is seen; a file that has grown meanwhile gets more room.
    platform::FileStatus status;
    std::size_t expected = 0;
    if (!platform::fileStatus(reader.file, status) && status.size > 0) {
      expected = static_cast<std::size_t>(status.size);
    }
    text.resize(size + expected + 1);
    for (;;) {
      if (text.size() == size) text.resize(size + kReadBlock);
      std::size_t got = 0;
      platform::SystemError error;
      do {
        error = platform::readFile(reader.file, text.data() + size, text.size() - size, got);
      } while (error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal());
      if (error) {
        text.resize(size);
        failSystem(error, reader.path, reader.address + fileop::kRead);
      }
      if (got == 0) break;
      size += got;
    }
    text.resize(size);
    reader.atEnd = true;
  }

  lines.clear();
  splitTextLines(text, lines);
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
      platform::writeFile(file, buffer.data(), buffer.size());
      platform::closeFile(file);
    }
    file = std::exchange(other.file, platform::File{});
    path = std::move(other.path);
    address = other.address;
    buffer = std::move(other.buffer);
    other.buffer.clear();
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (platform::isOpen(file)) {
    platform::writeFile(file, buffer.data(), buffer.size());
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
  writer.buffer.reserve(kWriteBlock + 256);
  return writer;
}

void writeLine(TextWriter& writer, std::string_view text) {
  writer.buffer.append(text);
  writer.buffer.append("\r\n", 2);
  if (writer.buffer.size() >= kWriteBlock) flushWriter(writer);
}

void flushWriter(TextWriter& writer) {
  if (writer.buffer.empty() || !platform::isOpen(writer.file)) return;
  platform::SystemError error =
      platform::writeFile(writer.file, writer.buffer.data(), writer.buffer.size());
  writer.buffer.clear();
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
