/*
 * Compares ScaledIcon with a 4 x 4 drawing pixel by pixel: enlarged by whole factors, reduced by
 * whole blocks, and refused where neither fits. Since each pixel of the drawing has its own
 * colour, a shifted or blended pixel shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "toolkit/qt/icon_scale.h"

namespace toolkit::qt {
namespace {

// A 4 x 4 drawing with a different colour in every pixel, one of them transparent.
QImage Drawing() {
  QImage drawing(4, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) drawing.setPixel(x, y, qRgba(40 * x, 40 * y, 200, 255));
  }
  drawing.setPixel(1, 2, qRgba(0, 0, 0, 0));
  return drawing;
}

TEST(ScaledIcon, LargerSizesRepeatEachPixelByTheLargestWholeFactorCentred) {
  const QImage drawing = Drawing();
  struct Case {
    // The factor is the size over 4, rounded down, and the margin is half of what remains. Size 11
    // gives factor 2 and 8 drawn pixels; of the 3 left over, 1 goes to the left and top and 2 to
    // the right and bottom.
    int size, factor, margin;
  };
  for (const Case& c : {Case{4, 1, 0}, Case{6, 1, 1}, Case{8, 2, 0}, Case{11, 2, 1},
                        Case{12, 3, 0}, Case{32, 8, 0}}) {
    SCOPED_TRACE(c.size);
    const QImage icon = ScaledIcon(drawing, c.size);
    ASSERT_EQ(icon.size(), QSize(c.size, c.size));
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int dx = x - c.margin, dy = y - c.margin;
        const bool inside = dx >= 0 && dy >= 0 && dx < 4 * c.factor && dy < 4 * c.factor;
        // Pixels in the margin must be fully transparent. At size 11, icon pixel (5, 1) has dx = 4
        // and dy = 0 and so shows drawing pixel (2, 0).
        const QRgb expected =
            inside ? drawing.pixel(dx / c.factor, dy / c.factor) : qRgba(0, 0, 0, 0);
        ASSERT_EQ(icon.pixel(x, y), expected) << x << ", " << y;
      }
    }
  }
}

TEST(ScaledIcon, SmallerSizesKeepTheTopLeftPixelOfEachBlock) {
  const QImage half = ScaledIcon(Drawing(), 2);
  ASSERT_EQ(half.size(), QSize(2, 2));
  EXPECT_EQ(half.pixel(0, 0), qRgba(0, 0, 200, 255));
  // At size 2 each block is 2 x 2, so this pixel comes from (2, 0), whose red is 40 * 2 = 80.
  EXPECT_EQ(half.pixel(1, 0), qRgba(80, 0, 200, 255));
  EXPECT_EQ(half.pixel(0, 1), qRgba(0, 80, 200, 255));
  EXPECT_EQ(half.pixel(1, 1), qRgba(80, 80, 200, 255));
  const QImage one = ScaledIcon(Drawing(), 1);
  ASSERT_EQ(one.size(), QSize(1, 1));
  EXPECT_EQ(one.pixel(0, 0), qRgba(0, 0, 200, 255));
}

TEST(ScaledIcon, NoIconAtASizeWithoutWholePixels) {
  // 3 does not divide 4, 0 has no pixels, and the last drawing is not square.
  EXPECT_TRUE(ScaledIcon(Drawing(), 3).isNull());
  EXPECT_TRUE(ScaledIcon(Drawing(), 0).isNull());
  EXPECT_TRUE(ScaledIcon(QImage(4, 3, QImage::Format_ARGB32), 8).isNull());
}

}  // namespace
}  // namespace toolkit::qt
