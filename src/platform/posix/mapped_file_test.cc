#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fault_injection.h"
#include "tests/support/test_support.h"

namespace orvanel::platform {
namespace {

using testing::ScratchDir;
using testing::writeFile;

// Bytes of every value, over several pages and part of one more.
std::string pagesOfBytes() {
  std::string bytes;
  for (int i = 0; i < 5 * 4096 + 100; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(MappedFile, MapsTheFileOneAtATime) {
  ScratchDir dir;
  const std::string bytes = pagesOfBytes();
  writeFile("MAPPED", bytes);
  writeFile("OTHER", bytes);
  File file;
  File other;
  ASSERT_FALSE(openFile("MAPPED", OpenMode::kReadNoFollow, file));
  ASSERT_FALSE(openFile("OTHER", OpenMode::kReadNoFollow, other));
  MappedFile mapped;
  ASSERT_FALSE(mapFile(file, bytes.size(), mapped));
  // Valid with the file closed.
  closeFile(file);
  EXPECT_EQ(std::string(mapped.data, mapped.size), bytes);
  MappedFile second;
  EXPECT_TRUE(mapFile(other, bytes.size(), second));
  EXPECT_EQ(second.data, nullptr);
  EXPECT_FALSE(unmapFile(mapped));
  EXPECT_EQ(mapped.data, nullptr);
  EXPECT_FALSE(unmapFile(mapped));
  // Once unmapped, another may be mapped; nothing is no mapping.
  EXPECT_TRUE(mapFile(other, 0, second));
  ASSERT_FALSE(mapFile(other, bytes.size(), second));
  EXPECT_EQ(std::string(second.data, second.size), bytes);
  EXPECT_FALSE(unmapFile(second));
  closeFile(other);
}

// Another program cuts the file while it is mapped: what it lost reads as
// NUL, with no signal, and the unmapping tells so; what it kept is as it was.
TEST(MappedFile, BytesCutFromTheFileReadAsNulAndAreTold) {
#if defined(ORVANEL_UNDER_EMULATOR)
  if (sizeof(void*) == 4) {
    GTEST_SKIP() << "the emulator retries a 32-bit program's bus error forever";
  }
#endif
  ScratchDir dir;
  const std::string bytes = pagesOfBytes();
  writeFile("MAPPED", bytes);
  File file;
  ASSERT_FALSE(openFile("MAPPED", OpenMode::kReadNoFollow, file));
  MappedFile mapped;
  ASSERT_FALSE(mapFile(file, bytes.size(), mapped));
  std::filesystem::resize_file("MAPPED", 4096 + 10);
  const std::string seen(mapped.data, mapped.size);
  EXPECT_EQ(seen.substr(0, 4096 + 10), bytes.substr(0, 4096 + 10));
  // The rest of the page the file still reaches reads as NUL too.
  EXPECT_EQ(seen.substr(4096 + 10), std::string(bytes.size() - 4096 - 10, '\0'));
  EXPECT_TRUE(unmapFile(mapped));
  // The next mapping starts with nothing lost.
  ASSERT_FALSE(mapFile(file, 4096 + 10, mapped));
  EXPECT_EQ(std::string(mapped.data, mapped.size), bytes.substr(0, 4096 + 10));
  EXPECT_FALSE(unmapFile(mapped));
  closeFile(file);
}

TEST(MappedFile, InjectedFaultIsAnError) {
  ScratchDir dir;
  writeFile("MAPPED", pagesOfBytes());
  File file;
  ASSERT_FALSE(openFile("MAPPED", OpenMode::kReadNoFollow, file));
  injectFault(1, {ErrorKind::kIo, 5});
  MappedFile mapped;
  EXPECT_EQ(mapFile(file, 4096, mapped).kind, ErrorKind::kIo);
  EXPECT_STREQ(faultedCall(), "mapFile");
  injectFault(0, {});
  EXPECT_EQ(mapped.data, nullptr);
  EXPECT_FALSE(unmapFile(mapped));
  closeFile(file);
}

}  // namespace
}  // namespace orvanel::platform
