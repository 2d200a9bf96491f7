#include "files/open_file.h"

namespace orvanel {

platform::File openFileOrFail(const std::string& path, platform::OpenMode mode, Address address) {
  if (path.empty()) failSystem(platform::ErrorKind::kNotFound, path, address + fileop::kOpen);
  platform::File file;
  platform::SystemError error;
  do {
    error = platform::openFile(path, mode, file);
  } while (error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal());
  if (error) failSystem(error, path, address + fileop::kOpen);
  return file;
}

void failOnDirectory(const platform::File& file, const std::string& path, Address address) {
  platform::FileStatus status;
  if (!platform::fileStatus(file, status) && status.type == platform::FileType::kDirectory) {
    failSystem(platform::ErrorKind::kAccess, path, address + fileop::kOpen);
  }
}

}  // namespace orvanel
