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

TEST(PictureBitmapTest, HoldsThePaletteColoursRowByRowFromTheTop) {
  UniqueBitmap bitmap = MakePictureBitmap(kPicture);
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(bitmap.Get(), sizeof(info), &info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmBitsPixel, 24);

  const auto* bits = static_cast<const std::uint8_t*>(info.bmBits);
  ASSERT_NE(bits, nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* pixel = bits + y * info.bmWidthBytes + x * 3;
      const model::Rgb expected = model::kPalette[kPicture.At(x, y)];
      EXPECT_EQ((model::Rgb{pixel[2], pixel[1], pixel[0]}), expected) << x << ", " << y;
    }
  }
}

TEST(PictureBitmapTest, IsMadeOncePerPicture) {
  PictureBitmaps bitmaps;
  const HBITMAP first = bitmaps.Of(kPicture);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(bitmaps.Of(kPicture), first);
}

}  // namespace
}  // namespace toolkit::win32
