#include "viewer/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/ansi_writer.h"
#include "viewer/display_decoder.h"

namespace orvanel {
namespace {

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<int, 3> at(std::uint32_t x, std::uint32_t y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool readPng(const std::string& bytes, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  bool read = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

// The middle of a cell's left half: inside the bar of a full block, and
// where a blank shows its background.
std::array<int, 3> cellColour(const Picture& picture, std::uint32_t row, std::uint32_t column) {
  return picture.at(column * 8 + 2, row * 16 + 8);
}

TEST(PngWriterTest, DrawsAPageInItsColoursOneCellEightBySixteen) {
  // Row 1: a yellow block on red, a blank on blue; row 2: a blank on the
  // bright (dark grey) background, a light red block; row 3 empty.
  DecodedPages file = decodeDisplayFile("@X4E\xdb@X1F \r\n@X8C \xdb\r\n\r\n");
  ASSERT_EQ(file.pages.size(), 1u);
  std::string png;
  std::string error;
  ASSERT_TRUE(ansiPicture(ansiPicturePage(file.pages[0]), png, error)) << error;
  Picture picture;
  ASSERT_TRUE(readPng(png, picture));
  EXPECT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.height, 48u);
  using Rgb = std::array<int, 3>;
  EXPECT_EQ(cellColour(picture, 0, 0), (Rgb{0xff, 0xff, 0x55}));
  EXPECT_EQ(cellColour(picture, 0, 1), (Rgb{0x00, 0x00, 0xaa}));
  EXPECT_EQ(cellColour(picture, 1, 0), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(cellColour(picture, 1, 1), (Rgb{0xff, 0x55, 0x55}));
  EXPECT_EQ(cellColour(picture, 2, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(cellColour(picture, 0, 79), (Rgb{0, 0, 0}));

  // A page of one full row of 80 and a page with no rows at all.
  DecodedPages wide = decodeDisplayFile("@X07" + std::string(80, '\xdb') + "@CLS@");
  ASSERT_EQ(wide.pages.size(), 2u);
  ASSERT_TRUE(ansiPicture(ansiPicturePage(wide.pages[0]), png, error)) << error;
  ASSERT_TRUE(readPng(png, picture));
  EXPECT_EQ(picture.height, 16u);
  EXPECT_EQ(cellColour(picture, 0, 79), (Rgb{0xaa, 0xaa, 0xaa}));
  ASSERT_TRUE(ansiPicture(ansiPicturePage(wide.pages[1]), png, error)) << error;
  ASSERT_TRUE(readPng(png, picture));
  EXPECT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.height, 16u);
}

}  // namespace
}  // namespace orvanel
