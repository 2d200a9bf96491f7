/*
 * Carries out the file calls with POSIX and Linux system calls, turning errno into a returned
 * SystemError. Calls that can fail ask the fault seam before any system call; closeFile asks last,
 * once the descriptor is gone. A File carries the descriptor from openFile, openOwnDescriptor or
 * lockDirectory to closeFile. Plain and offset writes share writeWhole, and both status calls
 * share statusOf. readFile hands an interruption back to the caller, while offset reads and writes
 * go on after one.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/fault_injection.h"
#include "platform/posix/errno_error.h"
#include "platform/posix/file_descriptor.h"

namespace orvanel::platform {

namespace {

// errno is overwritten by later calls, so this must run right after the failing one, before any
// cleanup such as close.
SystemError lastError() {
  return errorFromErrno(errno);
}

int flagsFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kReadRegular:
      // A FIFO opened without it would wait for a writer.
      return O_RDONLY | O_NONBLOCK;
    case OpenMode::kReadWrite:
      return O_RDWR | O_CREAT;
    case OpenMode::kWriteTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::kWriteExisting:
      // A FIFO opened without it would wait for a reader.
      return O_WRONLY | O_TRUNC | O_NONBLOCK;
    case OpenMode::kWriteInPlace:
      return O_WRONLY;
    case OpenMode::kCreateNew:
      // O_EXCL with O_CREAT makes the test for the name and the creation one step, and a link at
      // the name counts as taken even when its target is missing.
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    case OpenMode::kReadNoFollow:
      return O_RDONLY | O_NOFOLLOW | O_NONBLOCK;
  }
  return O_RDONLY;
}

FileStatus statusOf(const struct stat& info) {
  FileStatus status;
  if (S_ISREG(info.st_mode)) {
    status.type = FileType::kRegular;
  } else if (S_ISDIR(info.st_mode)) {
    status.type = FileType::kDirectory;
  } else if (S_ISLNK(info.st_mode)) {
    status.type = FileType::kLink;
  }
  status.size = static_cast<std::int64_t>(info.st_size);
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.identity = static_cast<std::uint64_t>(info.st_ino);
  status.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
  status.owner = static_cast<std::uint32_t>(info.st_uid);
  status.group = static_cast<std::uint32_t>(info.st_gid);
  status.modified = static_cast<std::int64_t>(info.st_mtime);
  status.links = static_cast<std::uint64_t>(info.st_nlink);
  return status;
}

// Writes all of data at offset, or at the current position when offset is
// negative, going on after short writes and interruptions.
SystemError writeWhole(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    // A negative offset doubles as the mark for the current position, so write moves the
    // descriptor's position while pwrite leaves it alone.
    ssize_t put = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (put == 0) return errorFromErrno(EIO);
    data += put;
    size -= static_cast<std::size_t>(put);
    // The mark -1 must stay as it is; a real offset moves along, so 10 bytes asked for at 100 with
    // 4 written go on at 104 for 6.
    if (offset >= 0) offset += put;
  }
  return {};
}

const char* directoryName(const std::string& directory) {
  return directory.empty() ? "." : directory.c_str();
}

}  // namespace

SystemError openFile(const std::string& path, OpenMode mode, File& file) {
  // Reset first so that a failure leaves file closed; a descriptor it still held is not closed
  // here, so the caller closes it beforehand.
  file = File{};
  if (SystemError fault = takeInjectedFault("openFile")) return fault;
  int fd = ::open(path.c_str(), flagsFor(mode) | O_CLOEXEC, 0666);
  // A link where none may be followed.
  if (fd < 0 && errno == ELOOP && mode == OpenMode::kReadNoFollow) {
    return SystemError{ErrorKind::kAccess, ELOOP};
  }
  // A FIFO no program reads: refused, as no listing would ever get out.
  if (fd < 0 && errno == ENXIO && mode == OpenMode::kWriteExisting) {
    // ENXIO can also come from a device with nothing behind it, so stat tells a FIFO apart;
    // anything else keeps the system's own error.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
      return SystemError{ErrorKind::kAccess, ENXIO};
    }
    // stat may have changed errno, and lastError below must see the failure of open.
    errno = ENXIO;
  }
  if (fd < 0) return lastError();
  // O_NONBLOCK was only for the open itself; left on, later reads and writes could fail with
  // EAGAIN instead of waiting.
  if (mode == OpenMode::kReadNoFollow || mode == OpenMode::kWriteExisting) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (mode == OpenMode::kReadRegular) {
    struct stat info {};
    // The open descriptor is asked, not the path, so the file checked is the file later read even
    // when the name is changed meanwhile.
    if (::fstat(fd, &info) != 0) {
      SystemError error = lastError();
      ::close(fd);
      return error;
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd);
      return SystemError{ErrorKind::kAccess, S_ISDIR(info.st_mode) ? EISDIR : ESPIPE};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  file.handle = fd;
  return {};
}

SystemError readFile(const File& file, char* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (SystemError fault = takeInjectedFault("readFile")) return fault;
  while (got < size) {
    ssize_t n = ::read(descriptorOf(file), data + got, limitedRead(size - got));
    // EINTR goes back to the caller too, with got telling how many bytes are already in data; a
    // repeated call must go on after them.
    if (n < 0) return lastError();
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

SystemError readFileAt(const File& file, std::int64_t offset, char* data, std::size_t size,
                       std::size_t& got) {
  got = 0;
  if (SystemError fault = takeInjectedFault("readFileAt")) return fault;
  while (got < size) {
    ssize_t n = ::pread(descriptorOf(file), data + got, limitedRead(size - got),
                        static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

SystemError writeFile(const File& file, const char* data, std::size_t size) {
  if (SystemError fault = takeWriteFault("writeFile", file, -1, size)) return fault;
  return writeWhole(descriptorOf(file), data, size, -1);
}

SystemError writeFileAt(const File& file, std::int64_t offset, const char* data, std::size_t size) {
  if (SystemError fault = takeWriteFault("writeFileAt", file, offset, size)) return fault;
  return writeWhole(descriptorOf(file), data, size, static_cast<off_t>(offset));
}

// fallocate reserves the range from 0 to size without changing the length; where it is not
// supported, zeros are written from the present end on. Existing bytes are not touched either way.
SystemError reserveFileSpace(const File& file, std::int64_t size) {
  if (SystemError fault = takeInjectedFault("reserveFileSpace")) return fault;
  if (size <= 0) return {};
  int fd = descriptorOf(file);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return lastError();
  int result;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return {};
  if (errno != EOPNOTSUPP && errno != ENOSYS) return lastError();
  // No reservation here: zero bytes written past the end take the room,
  // and the listing written later overwrites them.
  static const char kZeros[65536] = {};
  // A file of 100000 bytes reserved to 200000 gets 65536 zeros at 100000 and 34464 at 165536; one
  // at least as long as size gets none.
  for (off_t at = info.st_size; at < static_cast<off_t>(size);) {
    std::size_t piece = static_cast<std::size_t>(
        std::min<off_t>(static_cast<off_t>(sizeof kZeros), static_cast<off_t>(size) - at));
    if (SystemError error = writeWhole(fd, kZeros, piece, at)) {
      // Cutting back to the length taken before the writes removes the zeros already added; an
      // interrupted cut is tried again, and the write's error is the one returned.
      while (::ftruncate(fd, info.st_size) != 0 && errno == EINTR) {
      }
      return error;
    }
    at += static_cast<off_t>(piece);
  }
  return {};
}

SystemError setFileLength(const File& file, std::int64_t size) {
  if (SystemError fault = takeInjectedFault("setFileLength")) return fault;
  int result;
  do {
    result = ::ftruncate(descriptorOf(file), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result != 0) return lastError();
  return {};
}

SystemError syncFile(const File& file) {
  if (SystemError fault = takeInjectedFault("syncFile")) return fault;
  if (::fsync(descriptorOf(file)) != 0 && errno != EINVAL && errno != EROFS) return lastError();
  return {};
}

SystemError closeFile(File& file) {
  if (!isOpen(file)) return {};
  int fd = descriptorOf(file);
  // Marked closed before the close, so a failure cannot lead to a second close, which might hit a
  // number since given to another file.
  file.handle = -1;
  // After EINTR the descriptor is gone all the same.
  if (::close(fd) != 0 && errno != EINTR) return lastError();
  // The injected fault comes after the real close, so a test of a failing close leaks no
  // descriptor.
  return takeInjectedFault("closeFile");
}

SystemError fileStatus(const File& file, FileStatus& status) {
  if (SystemError fault = takeInjectedFault("fileStatus")) return fault;
  struct stat info {};
  if (::fstat(descriptorOf(file), &info) != 0) return lastError();
  status = statusOf(info);
  return {};
}

SystemError pathStatus(const std::string& path, bool followLinks, FileStatus& status) {
  if (SystemError fault = takeInjectedFault("pathStatus")) return fault;
  struct stat info {};
  int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (result != 0) return lastError();
  status = statusOf(info);
  return {};
}

SystemError readLink(const std::string& path, std::string& target) {
  if (SystemError fault = takeInjectedFault("readLink")) return fault;
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return lastError();
    // readlink gives no sign of cut text, so a full buffer counts as cut: a text of 256 bytes is
    // read again with room for 1024, one of 255 is taken.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(got));
      target = std::move(buffer);
      return {};
    }
    // The text may have been cut: read it again with more room.
    buffer.resize(buffer.size() * 4);
  }
}

SystemError copyPermissions(const File& file, const FileStatus& status) {
  if (SystemError fault = takeInjectedFault("copyPermissions")) return fault;
  if (::fchmod(descriptorOf(file), static_cast<mode_t>(status.permissions & 07777)) != 0) {
    return lastError();
  }
  return {};
}

SystemError copyOwnership(const File& file, const FileStatus& status) {
  if (SystemError fault = takeInjectedFault("copyOwnership")) return fault;
  if (::fchown(descriptorOf(file), static_cast<uid_t>(status.owner),
               static_cast<gid_t>(status.group)) != 0) {
    return lastError();
  }
  return {};
}

// Reads the list of names, then carries each value over by name, asking for a size first and the
// data second. Either may grow between the two calls, which ERANGE shows, and is then asked for
// again. Stops at the first attribute that cannot be given, with earlier ones already set.
SystemError copyExtendedAttributes(const std::string& path, const File& file) {
  if (SystemError fault = takeInjectedFault("copyExtendedAttributes")) return fault;
  std::string names;
  for (;;) {
    ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return {};
    if (size < 0) return lastError();
    names.resize(static_cast<std::size_t>(size));
    size = ::listxattr(path.c_str(), names.data(), names.size());
    // The list grew meanwhile: ask again.
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return lastError();
    names.resize(static_cast<std::size_t>(size));
    break;
  }
  std::string value;
  // The list holds names each ended by NUL, so the step goes one past the next NUL: with "user.a"
  // and "user.bc", at is 0, then 7, then 15, which is the size and ends the loop.
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t size;
    for (;;) {
      size = ::getxattr(path.c_str(), name, nullptr, 0);
      if (size < 0) break;
      value.resize(static_cast<std::size_t>(size));
      size = ::getxattr(path.c_str(), name, value.data(), value.size());
      if (size >= 0 || errno != ERANGE) break;
    }
    // Gone meanwhile: nothing to keep.
    if (size < 0 && errno == ENODATA) continue;
    if (size < 0) return lastError();
    if (::fsetxattr(descriptorOf(file), name, value.data(), static_cast<std::size_t>(size), 0) !=
        0) {
      // An attribute the new file cannot take is one the replace would lose.
      if (errno == ENOTSUP || errno == EPERM || errno == EACCES) {
        return SystemError{ErrorKind::kAccess, errno};
      }
      return lastError();
    }
  }
  return {};
}

bool rewriteMayServe(const SystemError& replaceError) {
  return replaceError.code == EBUSY || replaceError.code == EPERM || replaceError.code == EACCES;
}

std::string_view replaceBackupEnding() {
  return {};
}

SystemError replaceFile(const std::string& from, const std::string& to) {
  if (SystemError fault = takeInjectedFault("replaceFile")) return fault;
  // rename swaps the name in one step, but only within one file system, so from belongs in the
  // folder of to, which folderOf gives.
  if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
  return {};
}

SystemError replaceFile(const std::string& from, const std::string& to, bool& kept) {
  kept = false;
  return replaceFile(from, to);
}

SystemError removeFile(const std::string& path) {
  if (SystemError fault = takeInjectedFault("removeFile")) return fault;
  if (::unlink(path.c_str()) != 0) return lastError();
  return {};
}

SystemError syncDirectory(const std::string& directory) {
  if (SystemError fault = takeInjectedFault("syncDirectory")) return fault;
  int fd = ::open(directoryName(directory), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != EROFS) return errorFromErrno(error);
  return {};
}

SystemError listDirectory(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  if (SystemError fault = takeInjectedFault("listDirectory")) return fault;
  DIR* dir = ::opendir(directoryName(directory));
  if (dir == nullptr) return lastError();
  SystemError error;
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) error = lastError();
      break;
    }
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return error;
}

SystemError lockDirectory(const std::string& directory, File& lock) {
  if (SystemError fault = takeInjectedFault("lockDirectory")) return fault;
  int fd = ::open(directoryName(directory), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  // The lock goes with the descriptor: closed at the end of the process in
  // any way, it is released, and no file marks it.
  int result;
  do {
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock belongs to the open file
    // description, so a second lockDirectory in this same process is refused as well.
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    SystemError error = lastError();
    ::close(fd);
    return error;
  }
  lock.handle = fd;
  return {};
}

std::size_t systemRootLength(const std::string&) {
  return 0;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // The slash stays in the result: "a/b/c" gives "a/b/", "/x" gives "/" and "x" gives an empty
  // string, which directoryName reads as the current folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

// The descriptor number that path names, or -1.
int ownDescriptorNumber(const std::string& path) {
  static const std::string kPrefixes[] = {"/proc/self/fd/", "/proc/thread-self/fd/", "/dev/fd/",
                                          "/proc/" + std::to_string(::getpid()) + "/fd/"};
  for (const std::string& prefix : kPrefixes) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    int number = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
      char c = path[i];
      // The limit is tested before each multiplication: the largest number let through is
      // 100000000, which gives at most 1000000009 and fits an int.
      if (c < '0' || c > '9' || number > 100000000) return -1;
      number = number * 10 + (c - '0');
    }
    return number;
  }
  return -1;
}

}  // namespace

bool namesOwnDescriptor(const std::string& path) {
  return ownDescriptorNumber(path) >= 0;
}

SystemError openOwnDescriptor(const std::string& path, File& file) {
  file = File{};
  if (SystemError fault = takeInjectedFault("openFile")) return fault;
  // F_DUPFD_CLOEXEC gives a new number for the same open file description, so closing file later
  // leaves the program's own descriptor open. A path that names no descriptor gives -1 here and
  // fails with EBADF.
  int fd = ::fcntl(ownDescriptorNumber(path), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return lastError();
  file.handle = fd;
  return {};
}

std::uint64_t processId() {
  return static_cast<std::uint64_t>(::getpid());
}

bool processRuns(std::uint64_t id) {
  // kill takes 0 for the caller's process group and a negative number for another group, or for
  // every process it may signal, so such values must not reach the cast.
  if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace orvanel::platform
