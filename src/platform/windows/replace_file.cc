#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/windows/sharing_retry.h"
#include "platform/windows/system_names.h"
#include "platform/windows/windows_error.h"

// The new listing is made whole by FlushFileBuffers before it comes here
// (syncFile). Nothing here adds to that: ReplaceFileW's write-through flag
// is documented as unsupported, MOVEFILE_WRITE_THROUGH covers only a move
// done as a copy, and a program without backup rights cannot flush a folder.
namespace orvanel::platform {

namespace {

constexpr DWORD kReplaceFlags = REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS;

bool exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The old file under the name it has on disk, in its own letter case, so that
// "forums.bbs" written over "FORUMS.BBS" leaves "FORUMS.BBS".
std::wstring asItStands(const std::wstring& target) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW(target.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return target;
  ::FindClose(search);
  std::size_t slash = target.find_last_of(L'\\');
  std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
  std::wstring stands = entry.cFileName;
  const std::wstring shortName = entry.cAlternateFileName;
  auto names = [&target, start](const std::wstring& name) {
    return ::CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()),
                                  target.c_str() + start, static_cast<int>(target.size() - start),
                                  TRUE) == CSTR_EQUAL;
  };
  // The same name in other letters, or the file's short (8.3) name: the
  // file keeps its long one.
  if (!names(stands) && (shortName.empty() || !names(shortName))) return target;
  return target.substr(0, start) + stands;
}

// The file the listing replaces: where a link or a junction leads, so that
// the link stays and its target gets the new listing, under the long name
// and in the letters the disk holds.
std::wstring replacedFile(const std::wstring& target) {
  std::wstring stands = finalPathOf(target);
  return stands.empty() ? asItStands(target) : stands;
}

// A backup that a scanner holds for a moment is deleted once it lets go;
// one held past the retries is left for a later run's clean-up. A test may
// fail the delete through the seam.
void removeRetrying(const std::wstring& path) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    SystemError fault = takeInjectedFault("DeleteFileW");
    if (!fault && ::DeleteFileW(path.c_str())) return;
    const DWORD code = fault ? static_cast<DWORD>(fault.code) : ::GetLastError();
    if (!isMomentaryRefusal(code) || !waitBeforeRetry(start)) return;
  }
}

// Where ReplaceFileW puts the old file while it puts the new one in place:
// a name of the run's own, so that nothing is left under a name of the
// system's choosing (Wine's rfXXXX.tmp).
std::wstring asideNameOf(const std::wstring& source) {
  std::wstring aside = source;
  if (aside.size() > 4 && aside.compare(aside.size() - 4, 4, L".new") == 0)
    aside.resize(aside.size() - 4);
  return aside + L".old";
}

// One ReplaceFileW. A test may fail it through the seam with the code of its
// choice, the files then left as the system leaves them for that code.
SystemError replaceOnce(const std::wstring& target, const std::wstring& source,
                        const std::wstring& aside) {
  if (SystemError fault = takeInjectedFault("ReplaceFileW")) {
    if (fault.code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
      ::MoveFileExW(target.c_str(), aside.c_str(), 0);
    return fault;
  }
  if (::ReplaceFileW(target.c_str(), source.c_str(), aside.c_str(), kReplaceFlags, nullptr,
                     nullptr)) {
    return {};
  }
  return lastWindowsError();
}

SystemError replaceRetrying(const std::wstring& target, const std::wstring& source,
                            const std::wstring& aside) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    SystemError error = replaceOnce(target, source, aside);
    if (!error || !isMomentaryRefusal(static_cast<DWORD>(error.code)) || !waitBeforeRetry(start)) {
      return error;
    }
  }
}

SystemError moveRetrying(const std::wstring& from, const std::wstring& to, DWORD flags) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    if (::MoveFileExW(from.c_str(), to.c_str(), flags)) return {};
    SystemError error = lastWindowsError();
    if (!isMomentaryRefusal(static_cast<DWORD>(error.code)) || !waitBeforeRetry(start)) {
      return error;
    }
  }
}

// The old file's attributes on the file now at target: Wine's ReplaceFileW
// keeps none, and a read-only one was cleared for the replace.
void keepAttributes(const std::wstring& target, DWORD attributes) {
  if (::GetFileAttributesW(target.c_str()) != attributes) {
    ::SetFileAttributesW(target.c_str(), attributes);
  }
}

}  // namespace

std::string_view replaceBackupEnding() {
  return ".old";
}

SystemError replaceFile(const std::string& from, const std::string& to) {
  bool kept = false;
  return replaceFile(from, to, kept);
}

SystemError replaceFile(const std::string& from, const std::string& to, bool& kept) {
  kept = false;
  if (SystemError fault = takeInjectedFault("replaceFile")) return fault;
  std::wstring source;
  std::wstring target;
  if (SystemError error = systemName(from, source)) return error;
  if (SystemError error = systemName(to, target)) return error;
  // Full names: Wine's ReplaceFileW refuses relative ones.
  source = fullPathOf(source);
  target = replacedFile(fullPathOf(target));
  const std::wstring aside = asideNameOf(source);
  const DWORD oldAttributes = ::GetFileAttributesW(target.c_str());
  if (oldAttributes == INVALID_FILE_ATTRIBUTES) {
    return moveRetrying(source, target, MOVEFILE_REPLACE_EXISTING);
  }
  // ReplaceFileW must write to the old file; it gets its attribute back
  // whatever comes.
  const bool readOnly = (oldAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) ::SetFileAttributesW(target.c_str(), oldAttributes & ~FILE_ATTRIBUTE_READONLY);
  SystemError error = replaceRetrying(target, source, aside);
  const DWORD code = static_cast<DWORD>(error.code);
  if (error && (code == ERROR_FILE_NOT_FOUND || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)) {
    // Half done: the old file gone (or aside), the new one still under its
    // own name. A move finishes the work.
    error = moveRetrying(source, target, MOVEFILE_REPLACE_EXISTING);
    if (error && !exists(target)) {
      // The new one cannot take the name: the old one takes it again, or,
      // failing that, the new one is the only listing, under its own name.
      if (exists(aside) && ::MoveFileExW(aside.c_str(), target.c_str(), 0)) {
        if (readOnly) keepAttributes(target, oldAttributes);
        return error;
      }
      kept = exists(source);
      return error;
    }
  }
  if (error) {
    if (readOnly) keepAttributes(target, oldAttributes);
    return error;
  }
  removeRetrying(aside);
  keepAttributes(target, oldAttributes);
  return {};
}

}  // namespace orvanel::platform
