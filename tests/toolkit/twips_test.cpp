/*
 * Pins down how twips, device pixels and display scales turn into one another, with tables of
 * worked values and two sweeps. The scale is a whole number of at least 1, found from a DPI or a
 * desktop's factor with halves going up, while the conversions send halves to the even neighbour.
 * The sweeps tie the functions together: pixels must survive the way through twips, and the
 * conversion by DPI must agree with the one by scale.
 */
#include "toolkit/twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace toolkit {
namespace {

TEST(BoneScale, IsTheDisplaysScaleRoundedHalvesUpAndAtLeastOne) {
  struct Case {
    int dpi;
    int scale;
  };
  // 143 / 96 is just under 1.5 and gives 1, while 144 / 96 is 1.5 and gives 2. 240 / 96 = 2.5
  // gives 3, where rounding to even would give 2. 0 is lifted to 1.
  const Case cases[] = {
      {96, 1},  {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {239, 2},
      {240, 3}, {288, 3}, {336, 4}, {384, 4}, {72, 1},  {48, 1},  {0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(BoneScaleOfDpi(c.dpi), c.scale) << c.dpi;

  // A desktop's own factor (Xft.dpi / 96 times the user's factors) is rounded the same way.
  const std::pair<double, int> factors[] = {
      {1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2}, {2.5, 3}, {3.0, 3},
      {0.5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const auto& [factor, scale] : factors) EXPECT_EQ(BoneScale(factor), scale) << factor;
}

TEST(Twips, BecomeScaleTimesTwipsOverFifteenDevicePixelsRoundedHalfToEven) {
  struct Case {
    Twips twips;
    int scale;
    int pixels;
  };
  // 7 / 15 goes down to 0 and 8 / 15 up to 1. At whole scales an exact half cannot occur, since
  // twice twips times scale is even and would have to be an odd multiple of 15.
  const Case cases[] = {
      {0, 1, 0},      {7, 1, 0},       {8, 1, 1},     {22, 1, 1},    {23, 1, 2},
      {-8, 1, -1},    {4590, 1, 306},  {3, 2, 0},     {4, 2, 1},     {15, 2, 2},
      {1000, 2, 133}, {-1000, 2, -133}, {4590, 2, 612}, {5, 3, 1},   {7, 3, 1},
      {8, 3, 2},      {1000, 3, 200},  {-8, 3, -2},   {4590, 3, 918},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToPixels(c.twips, c.scale), c.pixels) << c.twips << " at " << c.scale;
  }
}

TEST(Twips, DevicePixelsBecomeFifteenOverScaleTwipsRoundedHalfToEven) {
  struct Case {
    int pixels;
    int scale;
    Twips twips;
  };
  // Halves do occur here at scale 2: 1 pixel is 7.5 twips and becomes 8, while 3 pixels are 22.5
  // and become 22. Negative values mirror this.
  const Case cases[] = {
      {1, 1, 15},    {-10, 1, -150}, {1, 2, 8},    {3, 2, 22},     {5, 2, 38},  {-1, 2, -8},
      {-3, 2, -22},  {133, 2, 998},  {612, 2, 4590}, {1, 3, 5},    {2, 3, 10},  {200, 3, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToTwips(c.pixels, c.scale), c.twips) << c.pixels << " at " << c.scale;
  }
}

TEST(Twips, EveryDevicePixelSurvivesTheWayThroughTwipsAtEveryScale) {
  for (int scale = 1; scale <= 4; ++scale) {
    for (int pixels = -100; pixels <= 100; ++pixels) {
      // ToTwips is off by at most half a twip, which is scale / 30 of a pixel, about 0.13 at scale
      // 4, so rounding back finds the same pixel. The other way round loses: 7 twips at scale 1
      // become 0 pixels.
      EXPECT_EQ(ToPixels(ToTwips(pixels, scale), scale), pixels) << pixels << " at " << scale;
    }
  }
}

TEST(Twips, BecomeTwipsTimesDpiOver1440PixelsAtADisplaysDpi) {
  struct Case {
    Twips twips;
    int dpi;
    int pixels;
  };
  // At 144 DPI a twip is a tenth of a pixel, so halves occur: 394.5 becomes 394 and 19.5 becomes
  // 20.
  const Case cases[] = {
      {3945, 96, 263}, {3945, 144, 394}, {3945, 192, 526}, {1125, 96, 75},
      {1125, 144, 112}, {1125, 192, 150}, {195, 144, 20},  {-135, 120, -11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToPixelsAtDpi(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
  }
  // At 96 x s DPI the dialog's pixels are the bones' pixels at scale s.
  for (int scale = 1; scale <= 3; ++scale) {
    for (Twips twips = -200; twips <= 200; ++twips) {
      EXPECT_EQ(ToPixelsAtDpi(twips, kBaseDpi * scale), ToPixels(twips, scale)) << twips;
    }
  }
}

}  // namespace
}  // namespace toolkit
