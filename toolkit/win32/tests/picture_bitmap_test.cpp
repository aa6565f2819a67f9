#include "toolkit/win32/picture_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace toolkit::win32 {
namespace {

// A 5 x 3 picture with every colour, a row width whose bytes need padding to four.
constexpr std::array<std::uint8_t, 15> kPixels = {
    0, 1, 2, 3, 4,  //
    4, 3, 2, 1, 0,  //
    2, 2, 0, 1, 1,  //
};
constexpr model::Picture kPicture{5, 3, kPixels.data()};

// At scale s every picture pixel is an s x s block: nearest neighbour, no colour in between.
TEST(PictureBitmapTest, HoldsThePaletteColoursRowByRowFromTheTopEachPixelAScaleSquare) {
  for (const int scale : {1, 2, 3}) {
    UniqueBitmap bitmap = MakePictureBitmap(kPicture, scale);
    ASSERT_TRUE(bitmap) << scale;
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(bitmap.Get(), sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 5 * scale);
    EXPECT_EQ(info.bmHeight, 3 * scale);
    EXPECT_EQ(info.bmBitsPixel, 24);

    const auto* bits = static_cast<const std::uint8_t*>(info.bmBits);
    ASSERT_NE(bits, nullptr);
    for (int y = 0; y < 3 * scale; ++y) {
      for (int x = 0; x < 5 * scale; ++x) {
        const std::uint8_t* pixel = bits + y * info.bmWidthBytes + x * 3;
        const model::Rgb expected = model::kPalette[kPicture.At(x / scale, y / scale)];
        EXPECT_EQ((model::Rgb{pixel[2], pixel[1], pixel[0]}), expected)
            << x << ", " << y << " at scale " << scale;
      }
    }
  }
}

TEST(PictureBitmapTest, IsMadeOncePerPictureAndScale) {
  PictureBitmaps bitmaps;
  const HBITMAP first = bitmaps.Of(kPicture, 1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(bitmaps.Of(kPicture, 1), first);
  const HBITMAP twice = bitmaps.Of(kPicture, 2);
  EXPECT_NE(twice, first);
  EXPECT_EQ(bitmaps.Of(kPicture, 2), twice);
}

}  // namespace
}  // namespace toolkit::win32
