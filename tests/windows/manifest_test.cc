// The programs are built long-path aware: their manifest says so.

#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/windows/wide_names.h"

namespace orvanel::testing {
namespace {

// Maps each program as data, without running it, and copies its embedded manifest out as text for
// the test to search. A module that fails to load, or lacks the resource, gives an empty string,
// so the search fails.
std::string manifestOf(const std::string& program) {
  HMODULE module = ::LoadLibraryExW(platform::wideFromCp437(program).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string text;
  // Resource 1 of type 24: the manifest the system reads at start.
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded == nullptr ? nullptr : ::LockResource(loaded);
    // The bytes belong to the module and need not end in NUL: copy them by size before
    // FreeLibrary.
    if (bytes != nullptr)
      text.assign(static_cast<const char*>(bytes), ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return text;
}

TEST(WindowsManifest, ProgramsAreLongPathAware) {
  for (const char* program : {ORVANEL_BINARY, ORVANEL_VIEW_BINARY}) {
    SCOPED_TRACE(program);
    std::string manifest = manifestOf(program);
    // Matches literal text: a different namespace prefix or added whitespace would fail too.
    EXPECT_NE(manifest.find("<ws2:longPathAware>true</ws2:longPathAware>"), std::string::npos)
        << manifest;
  }
}

}  // namespace
}  // namespace orvanel::testing
