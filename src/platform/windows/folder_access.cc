#include "platform/folder_access.h"

namespace orvanel::platform {

// A folder's access list cannot be judged short of making a file: nothing
// is told here.
SystemError newFileRefusedIn(const std::string&) {
  return {};
}

}  // namespace orvanel::platform
