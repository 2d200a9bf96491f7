#include "platform/mapped_file.h"

#include <windows.h>

#include "platform/fault_injection.h"

namespace orvanel::platform {

// Files are read, not mapped: a failing read of a mapped view (a share
// that goes away) would be an exception rather than an error to report.
SystemError mapFile(const File&, std::size_t, MappedFile& mapped) {
  mapped = MappedFile{};
  if (SystemError fault = takeInjectedFault("mapFile")) return fault;
  return SystemError{ErrorKind::kIo, ERROR_NOT_SUPPORTED};
}

bool unmapFile(MappedFile& mapped) {
  mapped = MappedFile{};
  return false;
}

}  // namespace orvanel::platform
