#include "files/open_file.h"

namespace orvanel {

namespace {

// A blocking call (on a FIFO, a slow device) that an interruption cut short
// is made again; when an interrupt is waiting the run ends instead.
bool callAgain(const platform::SystemError& error) {
  return error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal();
}

}  // namespace

platform::File openFileOrFail(const std::string& path, platform::OpenMode mode, Address address) {
  if (path.empty()) failFatal("Bad file name", address + fileop::kOpen, path, kEmptyNameCause);
  platform::File file;
  platform::SystemError error;
  do {
    error = platform::openFile(path, mode, file);
  } while (callAgain(error));
  if (error) failSystem(error, path, address + fileop::kOpen);
  return file;
}

std::size_t readOrFail(const platform::File& file, char* data, std::size_t size,
                       const std::string& path, Address address) {
  std::size_t total = 0;
  for (;;) {
    std::size_t got = 0;
    platform::SystemError error = platform::readFile(file, data + total, size - total, got);
    // The bytes that came before an interruption are kept.
    total += got;
    if (total < size && callAgain(error)) continue;
    if (error && error.kind != platform::ErrorKind::kInterrupted) {
      failSystem(error, path, address + fileop::kRead);
    }
    return total;
  }
}

std::int64_t failOnDirectory(const platform::File& file, const std::string& path, Address address) {
  platform::FileStatus status;
  if (platform::fileStatus(file, status)) return -1;
  if (status.type == platform::FileType::kDirectory) {
    failFatal(kAccessText, address + fileop::kOpen, path, kDirectoryCause);
  }
  return status.type == platform::FileType::kRegular ? status.size : -1;
}

platform::SystemError createTemporaryBeside(const std::string& target, platform::File& file,
                                            std::string& temporary) {
  std::string stem =
      platform::folderOf(target) + ".orvanel-" + std::to_string(platform::processId()) + "-";
  for (int n = 0;; ++n) {
    temporary = stem + std::to_string(n) + ".new";
    platform::SystemError error =
        platform::openFile(temporary, platform::OpenMode::kCreateNew, file);
    // A name taken by a file another run left behind: take the next one.
    if (error.kind == platform::ErrorKind::kExists ||
        error.kind == platform::ErrorKind::kInterrupted) {
      continue;
    }
    if (error) temporary.clear();
    return error;
  }
}

}  // namespace orvanel
