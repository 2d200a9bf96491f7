#include "platform/folder_access.h"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_error.h"

namespace orvanel::platform {

SystemError newFileRefusedIn(const std::string& folder) {
  const char* path = folder.empty() ? "." : folder.c_str();
  struct statvfs volume {};
  if (statvfs(path, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) return errorFromErrno(EROFS);
  // Creating a name there fails with ENOENT, as the kernel lists only what
  // it holds.
  struct statfs system {};
  if (statfs(path, &system) == 0 && system.f_type == PROC_SUPER_MAGIC) {
    return errorFromErrno(ENOENT);
  }
  if (access(path, W_OK | X_OK) != 0) return errorFromErrno(errno);
  return {};
}

}  // namespace orvanel::platform
