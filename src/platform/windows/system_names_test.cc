#define WIN32_LEAN_AND_MEAN
#include "platform/windows/system_names.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "tests/support/test_support.h"

namespace orvanel::platform {
namespace {

// Short names go to the system as written (with "\"); a long one as a
// "\\?\" full path, which works whether or not the system has long paths
// turned on; a device name not at all.
TEST(WindowsSystemNames, LongPathsGetThePrefix) {
  std::wstring wide;
  ASSERT_FALSE(systemName("BOARD/FORUMS.BBS", wide));
  EXPECT_EQ(wide, L"BOARD\\FORUMS.BBS");
  const std::string deep = "C:/" + std::string(150, 'A') + "/" + std::string(150, 'B') + "/F.BBS";
  ASSERT_FALSE(systemName(deep, wide));
  EXPECT_EQ(wide, L"\\\\?\\C:\\" + std::wstring(150, L'A') + L"\\" + std::wstring(150, L'B') +
                      L"\\F.BBS");
  const std::string share = "//server/share/" + std::string(300, 'C');
  ASSERT_FALSE(systemName(share, wide));
  EXPECT_EQ(wide, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'C'));
  ASSERT_FALSE(systemName("\\\\?\\C:\\" + std::string(300, 'D'), wide));
  EXPECT_EQ(wide, L"\\\\?\\C:\\" + std::wstring(300, L'D'));
  // A short name in a deep folder.
  orvanel::testing::ScratchDir dir;
  wchar_t here[MAX_PATH];
  ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, here), 0u);
  const std::wstring deepFolder =
      std::wstring(here) + L"\\" + std::wstring(200, L'E') + L"\\" + std::wstring(100, L'F');
  ASSERT_TRUE(
      ::CreateDirectoryW(
          (L"\\\\?\\" + std::wstring(here) + L"\\" + std::wstring(200, L'E')).c_str(), nullptr) ||
      ::GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + deepFolder).c_str(), nullptr) ||
              ::GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(::SetCurrentDirectoryW((L"\\\\?\\" + deepFolder).c_str()));
  SystemError error = systemName("F.BBS", wide);
  ::SetCurrentDirectoryW(here);
  ::RemoveDirectoryW((L"\\\\?\\" + deepFolder).c_str());
  ::RemoveDirectoryW((L"\\\\?\\" + std::wstring(here) + L"\\" + std::wstring(200, L'E')).c_str());
  ASSERT_FALSE(error);
  EXPECT_EQ(wide.substr(0, 4), L"\\\\?\\");
  EXPECT_EQ(wide.substr(wide.size() - 6), L"\\F.BBS");
  EXPECT_EQ(systemName("BOARD/NUL.BBS", wide).kind, ErrorKind::kBadName);
  EXPECT_TRUE(wide.empty());
}

// A temporary made beside a drive-relative name is on that drive.
TEST(WindowsSystemNames, FolderOfADriveRelativeName) {
  EXPECT_EQ(folderOf("BOARD/FORUMS.BBS"), "BOARD/");
  EXPECT_EQ(folderOf("C:\\BOARD\\FORUMS.BBS"), "C:\\BOARD\\");
  EXPECT_EQ(folderOf("FORUMS.BBS"), "");
  const std::string folder = folderOf("C:FORUMS.BBS");
  EXPECT_EQ(folder.substr(0, 3), "C:\\") << folder;
  EXPECT_EQ(folder.back(), '\\') << folder;
}

}  // namespace
}  // namespace orvanel::platform
