/*
 * Reads text files by blocks, cuts them into lines, and writes lines with CR LF ends through a
 * buffer. In a reader the bytes from position up to filled are still to be consumed; refill
 * replaces them only when they are used up, and atEnd stops further reading. A writer gathers
 * lines until kWriteBlock is reached. The open, read, flush, sync and close functions report
 * errors through failSystem, while the writer's destructor and move assignment write what is left
 * without reporting, so a caller that needs to know the outcome must call closeWriter.
 */
#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/line_stops.h"
#include "common/terminal.h"

namespace orvanel {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

// Refills the buffer; false at the end of the file.
bool refill(TextReader& reader) {
  if (reader.atEnd) return false;
  // The block is allocated at the first refill, so a reader used only through readAllLines never
  // needs it.
  if (reader.buffer.size() < kReadBlock) reader.buffer.resize(kReadBlock);
  ssize_t got;
  do {
    got = ::read(reader.fd, reader.buffer.data(), reader.buffer.size());
  } while (got < 0 && errno == EINTR && retryAfterSignal());
  if (got < 0) failSystem(errno, reader.path, reader.address + fileop::kRead);
  reader.position = 0;
  reader.filled = static_cast<std::size_t>(got);
  if (got == 0) reader.atEnd = true;
  return got > 0;
}

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// Returns 0 or an errno value and leaves the reporting to the caller, as destructors use it too. A
// short write goes on with the rest: if 60 of 100 bytes are taken, the next call offers 40.
int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      // Retried without retryAfterSignal, which may end the run and so does not belong in a
      // destructor's path.
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat for ever.
    if (put == 0) return EIO;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

TextReader::TextReader(TextReader&& other) noexcept {
  *this = std::move(other);
}

// The move constructor comes through here as well, so fd must already be negative in a fresh
// object. The source is left with -1, so only one reader closes the descriptor.
TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    closeDescriptor(fd);
    fd = std::exchange(other.fd, -1);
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
  closeDescriptor(fd);
}

TextReader openTextReader(const std::string& path, Address address) {
  TextReader reader;
  reader.path = path;
  reader.address = address;
  if (path.empty()) failSystem(ENOENT, path, address + fileop::kOpen);
  do {
    reader.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (reader.fd < 0 && errno == EINTR && retryAfterSignal());
  if (reader.fd < 0) failSystem(errno, path, address + fileop::kOpen);
  struct stat info {};
  // Opening a directory for reading succeeds and only the read would fail; testing here reports it
  // as an open error.
  if (::fstat(reader.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    failSystem(EISDIR, path, address + fileop::kOpen);
  }
  return reader;
}

// Ends a line at CR, LF, CR LF or Ctrl-Z, and copies it piece by piece when it spans blocks. A
// last line without an end still counts: "a", CR LF, "b" gives "a", "b" and then false, and a
// final line end adds no empty line.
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
      // Both the unread bytes and any further blocks are given up, so later calls return false.
      reader.atEnd = true;
      reader.position = reader.filled;
      // Text before the Ctrl-Z on its line is still a line.
      return i > start || line.size() > 0;
    }
    if (stop == '\r') {
      // A CR may be the last byte of a block with its LF first in the next. Refilling may
      // overwrite the buffer because the line has already been copied out.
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

// Takes whatever readLine has not yet consumed, then the rest of the file. The lines are views
// into text, so text must outlive them and stay unchanged.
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
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(reader.fd, &info) == 0 && info.st_size > 0) {
      expected = static_cast<std::size_t>(info.st_size);
    }
    // A fresh reader on a 1000-byte file gets 1001 bytes: one read can take the 1000, and the next
    // finds the end without growing the text.
    text.resize(size + expected + 1);
    for (;;) {
      // A read into no room returns 0, which would pass for the end of the file.
      if (text.size() == size) text.resize(size + kReadBlock);
      ssize_t got;
      do {
        got = ::read(reader.fd, text.data() + size, text.size() - size);
      } while (got < 0 && errno == EINTR && retryAfterSignal());
      if (got < 0) {
        text.resize(size);
        failSystem(errno, reader.path, reader.address + fileop::kRead);
      }
      if (got == 0) break;
      size += static_cast<std::size_t>(got);
    }
    text.resize(size);
    reader.atEnd = true;
  }

  lines.clear();
  splitTextLines(text, lines);
}

void closeReader(TextReader& reader) {
  closeDescriptor(reader.fd);
}

TextWriter::TextWriter(TextWriter&& other) noexcept {
  *this = std::move(other);
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) {
      // The target's own buffered lines go to its old file before it takes over the other
      // writer's.
      writeAll(fd, buffer.data(), buffer.size());
      closeDescriptor(fd);
    }
    fd = std::exchange(other.fd, -1);
    path = std::move(other.path);
    address = other.address;
    buffer = std::move(other.buffer);
    other.buffer.clear();
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (fd >= 0) {
    writeAll(fd, buffer.data(), buffer.size());
    closeDescriptor(fd);
  }
}

TextWriter createTextWriter(const std::string& path, Address address) {
  if (path.empty()) failSystem(ENOENT, path, address + fileop::kOpen);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR && retryAfterSignal());
  if (fd < 0) failSystem(errno, path, address + fileop::kOpen);
  return adoptTextWriter(fd, path, address);
}

// The writer owns fd from here on and closes it.
TextWriter adoptTextWriter(int fd, const std::string& path, Address address) {
  TextWriter writer;
  writer.fd = fd;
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
  if (writer.buffer.empty() || writer.fd < 0) return;
  int error = writeAll(writer.fd, writer.buffer.data(), writer.buffer.size());
  // Cleared before the error is reported, so the destructor does not write the same bytes again.
  writer.buffer.clear();
  if (error != 0) failSystem(error, writer.path, writer.address + fileop::kWrite);
}

void syncWriter(TextWriter& writer) {
  flushWriter(writer);
  // EINVAL and EROFS mean that the descriptor, a pipe for instance, does not support syncing; that
  // is not a failed write.
  if (writer.fd >= 0 && ::fsync(writer.fd) != 0 && errno != EINVAL && errno != EROFS) {
    failSystem(errno, writer.path, writer.address + fileop::kSync);
  }
}

void closeWriter(TextWriter& writer) {
  if (writer.fd < 0) return;
  flushWriter(writer);
  // The writer gives up fd before the close, so an error report cannot lead to a second close.
  // After EINTR the close is not repeated, since the number may already belong to another file.
  int fd = std::exchange(writer.fd, -1);
  if (::close(fd) != 0 && errno != EINTR) {
    failSystem(errno, writer.path, writer.address + fileop::kClose);
  }
}

}  // namespace orvanel
