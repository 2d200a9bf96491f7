/*
 * Tells which Windows refusals are worth another try and paces those tries; a caller takes the
 * tick count once before its loop and passes it to each wait.
 */
#include "platform/windows/sharing_retry.h"

namespace orvanel::platform {

namespace {

constexpr ULONGLONG kRetryMilliseconds = 1000;
constexpr DWORD kRetryStepMilliseconds = 50;

}  // namespace

bool isMomentaryRefusal(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
         code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

bool waitBeforeRetry(ULONGLONG start) {
  if (::GetTickCount64() - start >= kRetryMilliseconds) return false;
  ::Sleep(kRetryStepMilliseconds);
  return true;
}

}  // namespace orvanel::platform
