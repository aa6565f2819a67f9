// The BMP reader: row order, row padding, longer headers, and what it writes reads back.

#include "tools/outline/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/outline/fixtures.h"

namespace {

using outline::DecodeBmp;
using outline::EncodeBmp;
using outline::Image;
using outline::RowOrder;

// A 2 x 2 picture written by hand: rows of 6 bytes padded to 8, blue-green-red per pixel.
std::vector<std::uint8_t> HandMadeBmp(bool bottomUp) {
  // Pixels are stored blue first, so 00 00 FF is pure red and 03 02 01 is the colour (1, 2, 3).
  // The padding is EE, not zero, so that a reader that takes padding for pixel data gives visibly
  // wrong colours.
  const std::vector<std::uint8_t> topRow = {0x00, 0x00, 0xFF, 0x03, 0x02, 0x01, 0xEE, 0xEE};
  const std::vector<std::uint8_t> bottomRow = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xEE, 0xEE};
  // Numbers are stored low byte first. The 70 is the whole file: 54 header bytes and two rows of
  // 8; the 54 is the offset of the pixels.
  std::vector<std::uint8_t> bytes = {
      'B', 'M', 70, 0, 0,  0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40,  0,   0,  0,                                  // header size
      2,   0,   0,  0,                                  // width
      2,   0,   0,  0,                                  // height (patched below)
      1,   0,   24, 0,                                  // planes, bits per pixel
      0,   0,   0,  0, 16, 0, 0, 0,                     // BI_RGB, image bytes
      0,   0,   0,  0, 0,  0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,
  };
  if (!bottomUp) {
    const std::int32_t minusTwo = -2;
    // Writes -2 as FE FF FF FF into the height field at bytes 22 to 25; the negative sign marks
    // rows stored from the top down.
    for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<std::uint8_t>(minusTwo >> (8 * i));
  }
  const auto& first = bottomUp ? bottomRow : topRow;
  const auto& second = bottomUp ? topRow : bottomRow;
  bytes.insert(bytes.end(), first.begin(), first.end());
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

void ExpectHandMadePixels(const Image& image) {
  // The size is asserted first, because At with these coordinates needs a picture of 2 x 2.
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.At(0, 0), (model::Rgb{255, 0, 0}));
  EXPECT_EQ(image.At(1, 0), (model::Rgb{1, 2, 3}));
  EXPECT_EQ(image.At(0, 1), (model::Rgb{0, 0, 255}));
  EXPECT_EQ(image.At(1, 1), (model::Rgb{0, 255, 0}));
}

TEST(BmpReader, ReadsBottomUpRowsWithTheTopRowLast) {
  ExpectHandMadePixels(DecodeBmp(HandMadeBmp(true), "hand.bmp"));
}

TEST(BmpReader, ReadsTopDownRowsWhenTheHeightIsNegative) {
  ExpectHandMadePixels(DecodeBmp(HandMadeBmp(false), "hand.bmp"));
}

TEST(BmpReader, ReadsALongerHeaderAndFindsThePixelsAtTheirOffset) {
  // A BITMAPV5HEADER, as some paint programs write: 124 bytes, pixels at 138.
  std::vector<std::uint8_t> bytes = HandMadeBmp(true);
  // The 14 bytes of file header and 124 of the longer header make 138, so 84 bytes go in after the
  // first 54. The pixel rows move back by the same amount.
  bytes.insert(bytes.begin() + 54, 84, 0);
  bytes[14] = 124;
  bytes[10] = 138;
  ExpectHandMadePixels(DecodeBmp(bytes, "v5.bmp"));
}

TEST(BmpReader, ReadsAFileWithoutTheLastRowsPadding) {
  std::vector<std::uint8_t> bytes = HandMadeBmp(true);
  // The last row then ends at byte 68 (54 + 8 + 6), directly after its second pixel.
  bytes.resize(bytes.size() - 2);
  ExpectHandMadePixels(DecodeBmp(bytes, "short.bmp"));
}

struct RoundTrip {
  int width;
  RowOrder order;
};

// GoogleTest finds this by argument type and uses it to show the parameter in readable form when a
// case fails.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << "width " << c.width << (c.order == RowOrder::kBottomUp ? ", bottom-up" : ", top-down");
}

class BmpRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Widths 1 to 5 give every amount of row padding (3, 2, 1, 0, 3 bytes).
TEST_P(BmpRoundTrip, WhatIsWrittenReadsBackPixelForPixel) {
  const RoundTrip c = GetParam();
  Image image = outline_test::Filled(c.width, 3, {0, 0, 0});
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Red depends on x alone and green on y alone, so each pixel is unique and swapped rows,
      // columns or channels show. The largest value is 4 * 40 + 1 = 161, which fits a byte.
      image.At(x, y) = {static_cast<std::uint8_t>(x * 40 + 1),
                        static_cast<std::uint8_t>(y * 70 + 2),
                        static_cast<std::uint8_t>(x + y * 10 + 3)};
    }
  }
  const std::vector<std::uint8_t> bytes = EncodeBmp(image, c.order);
  // Rounds the row up to a multiple of 4 bytes: width 1 needs 3 and takes 4, width 2 takes 8 for
  // 6, width 3 takes 12 for 9, and width 4 needs exactly 12.
  const std::size_t stride = (static_cast<std::size_t>(c.width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(bytes.size(), 54 + 3 * stride);
  const Image back = DecodeBmp(bytes, "round.bmp");
  EXPECT_EQ(back.width, image.width);
  EXPECT_EQ(back.height, image.height);
  EXPECT_EQ(back.pixels, image.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    WidthsAndRowOrders, BmpRoundTrip,
    testing::Values(RoundTrip{1, RowOrder::kBottomUp}, RoundTrip{2, RowOrder::kBottomUp},
                    RoundTrip{3, RowOrder::kBottomUp}, RoundTrip{4, RowOrder::kBottomUp},
                    RoundTrip{5, RowOrder::kBottomUp}, RoundTrip{1, RowOrder::kTopDown},
                    RoundTrip{2, RowOrder::kTopDown}, RoundTrip{3, RowOrder::kTopDown},
                    RoundTrip{4, RowOrder::kTopDown}, RoundTrip{5, RowOrder::kTopDown}));

TEST(BmpWriter, WritesAFileThatReadsBack) {
  // The two rows differ, so a file read back upside down would not match.
  const Image image = outline_test::FromText({".W.", "KSG"});
  const std::filesystem::path path = outline_test::TestFolder() / "picture.bmp";
  outline::WriteBmp(path, image, RowOrder::kTopDown);
  EXPECT_EQ(outline::ReadBmp(path).pixels, image.pixels);
}

}  // namespace
