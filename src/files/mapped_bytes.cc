/*
 * Releases a file mapping, turning a reported loss into a fatal read error.
 */
#include "files/mapped_bytes.h"

#include <cerrno>

#include "files/system_failure.h"

namespace orvanel {

void endMappedBytes(MappedBytes& bytes) {
  // The destructor discards this result, so a loss must be caught here.
  if (platform::unmapFile(bytes.mapped)) {
    failSystem(platform::SystemError{platform::ErrorKind::kIo, EIO}, bytes.path,
               bytes.site + fileop::kRead);
  }
}

}  // namespace orvanel
