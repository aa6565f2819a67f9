// The outline rule in band form, on small pictures and on a skull read back from BMP files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/outline/fixtures.h"
#include "tools/outline/bmp.h"
#include "tools/outline/outline.h"
#include "tools/outline/picture_rules.h"

namespace {

using model::RECT;
using outline::DeriveOutline;
using outline::Image;
using outline::ToIndexed;

// The skull of a 32 x 44 picture: one rectangle per band.
const std::vector<RECT> kSkullRects = {
    {12, 2, 20, 3},  {9, 3, 23, 4},    {7, 4, 25, 5},    {6, 5, 26, 6},    {5, 6, 27, 7},
    {4, 7, 28, 8},   {3, 8, 29, 10},   {2, 10, 30, 13},  {1, 13, 31, 25},  {2, 25, 30, 27},
    {3, 27, 29, 29}, {4, 29, 28, 31},  {5, 31, 27, 32},  {6, 32, 26, 36},  {7, 36, 25, 38},
    {8, 38, 24, 40}, {10, 40, 22, 41}, {12, 41, 20, 42}, {13, 42, 19, 43},
};

// Rasterises the rectangles in white, with black eye sockets and a gray shade inside: dark
// pixels are inside the bone like any other.
Image SkullPicture() {
  Image image = outline_test::Filled(32, 44, model::kPalette[model::kKey]);
  // The rectangles are drawn with exclusive right and bottom edges. With the largest right edge at
  // 31 and the last bottom at 43, column 31 and row 43 keep the key colour.
  for (const RECT& r : kSkullRects) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) image.At(x, y) = model::kPalette[model::kWhite];
    }
  }
  // Both sockets lie in rows 16 to 21, inside the band from 13 to 25. If black counted as outside,
  // that band would break up into several.
  for (int y = 16; y < 22; ++y) {
    for (int x = 7; x < 13; ++x) image.At(x, y) = model::kPalette[model::kBlack];
    for (int x = 19; x < 25; ++x) image.At(x, y) = model::kPalette[model::kBlack];
  }
  // Recolours the whole second row of the band from 25 to 27. The row must still join the one
  // above, since bands depend on where spans lie and not on their colours.
  for (int x = 2; x < 30; ++x) image.At(x, 26) = model::kPalette[model::kGray];
  image.At(16, 30) = model::kPalette[model::kSilver];
  return image;
}

class SkullFromBmp : public testing::TestWithParam<outline::RowOrder> {};

// Goes the whole way from a drawn picture through a file to an outline, once for each row order,
// and must end with the rectangles it was drawn from.
TEST_P(SkullFromBmp, GivesBackItsRectanglesAndExactBound) {
  const std::filesystem::path path = outline_test::TestFolder() / "bone19.bmp";
  outline::WriteBmp(path, SkullPicture(), GetParam());
  const Image read = outline::ReadBmp(path);
  // Checked first, so that a failure further down points to the outline rule and not to the BMP
  // code.
  ASSERT_EQ(read.pixels, SkullPicture().pixels);

  const outline::IndexedPicture picture = ToIndexed(read);
  const outline::Outline o = DeriveOutline(picture.View());
  EXPECT_EQ(o.rects, kSkullRects);
  // The fields are header size, type, count, byte size and bound: 19 rectangles of 16 bytes make
  // 304. The bound takes its left and right from the widest band, its top from the first and its
  // bottom from the last.
  EXPECT_EQ(o.header, (model::RGNDATAHEADER{32, 1, 19, 304, {1, 2, 31, 43}}));
}

INSTANTIATE_TEST_SUITE_P(RowOrders, SkullFromBmp,
                         testing::Values(outline::RowOrder::kBottomUp,
                                         outline::RowOrder::kTopDown));

// A small picture with the exact outline it must give: rects in band order, from top to bottom and
// then left to right, and bound as the union of them. The text in what explains a failing case.
struct RuleCase {
  const char* what;
  Image picture;
  std::vector<RECT> rects;
  RECT bound;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class OutlineRule : public testing::TestWithParam<RuleCase> {};

TEST_P(OutlineRule, CoversExactlyTheInsidePixelsBandByBand) {
  const RuleCase& c = GetParam();
  const outline::IndexedPicture picture = ToIndexed(c.picture);
  const outline::Outline o = DeriveOutline(picture.View());
  EXPECT_EQ(o.rects, c.rects) << c.what;
  // The rest of the header follows from the count, so the cases list only rectangles and a bound.
  // The picture with a hole has 4 rectangles and so a byte size of 64.
  const auto count = static_cast<std::uint32_t>(c.rects.size());
  EXPECT_EQ(o.header, (model::RGNDATAHEADER{32, 1, count, 16 * count, c.bound})) << c.what;
}

// In the picture with a hole, row 1 is one span from 1 to 5. Rows 2 and 3 both have spans 1 to 2
// and 4 to 5 and merge into a band from 2 to 4. Row 4 has the same span as row 1 but makes its own
// band, because only neighbouring rows join.
INSTANTIATE_TEST_SUITE_P(
    Pictures, OutlineRule,
    testing::Values(RuleCase{"one pixel",
                             outline_test::FromText({"...", ".W.", "..."}),
                             {{1, 1, 2, 2}},
                             {1, 1, 2, 2}},
                    RuleCase{"identical rows make one band; black, silver and gray are inside",
                             outline_test::FromText({".....", ".WSW.", ".WKW.", ".GWW.", "....."}),
                             {{1, 1, 4, 4}},
                             {1, 1, 4, 4}},
                    RuleCase{"a hole gives two spans in a row and a band of its own",
                             outline_test::FromText({"......", ".WWWW.", ".W..W.", ".W..W.",
                                                     ".WWWW.", "......"}),
                             {{1, 1, 5, 2}, {1, 2, 2, 4}, {4, 2, 5, 4}, {1, 4, 5, 5}},
                             {1, 1, 5, 5}},
                    RuleCase{"one key pixel between spans keeps them apart",
                             outline_test::FromText({".......", ".W.W.K.", "......."}),
                             {{1, 1, 2, 2}, {3, 1, 4, 2}, {5, 1, 6, 2}},
                             {1, 1, 6, 2}},
                    RuleCase{"the same number of spans at other places starts a new band",
                             outline_test::FromText({".....", ".WW..", "..WW.", "..WW.", "....."}),
                             {{1, 1, 3, 2}, {2, 2, 4, 4}},
                             {1, 1, 4, 4}},
                    RuleCase{"a span list that comes back after another is a new band",
                             outline_test::FromText({".....", ".WW..", ".WWW.", ".WW..", "....."}),
                             {{1, 1, 3, 2}, {1, 2, 4, 3}, {1, 3, 3, 4}},
                             {1, 1, 4, 4}},
                    RuleCase{
                        "rows without spans make nothing; the bound starts at the first span",
                        outline_test::FromText({"....", "....", "....", "..W.", "..W.", "...."}),
                        {{2, 3, 3, 5}},
                        {2, 3, 3, 5}},
                    RuleCase{"the bound takes the smallest left and the largest right of all bands",
                             outline_test::FromText({"......", "...WW.", ".W....", "......"}),
                             {{3, 1, 5, 2}, {1, 2, 2, 3}},
                             {1, 1, 5, 3}}),
    [](const testing::TestParamInfo<RuleCase>& info) {
      // The descriptions have spaces and punctuation, which test names may not contain, so the
      // index is used.
      return "Case" + std::to_string(info.index);
    });

// The mirror of a bone: a span [x0, x1) becomes [w - x1, w - x0), and the bound follows.
outline::Outline MirrorOf(const outline::Outline& o, int width) {
  // Starts from a copy because mirroring changes neither the count nor the byte size; only the
  // rectangles and the bound are replaced.
  outline::Outline mirror = o;
  for (RECT& r : mirror.rects) r = {width - r.right, r.top, width - r.left, r.bottom};
  // After the flip the spans of each band run from right to left. Sorting by top and then by left
  // keeps the bands in place and restores the order that DeriveOutline gives.
  std::sort(mirror.rects.begin(), mirror.rects.end(), [](const RECT& a, const RECT& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  const RECT& b = o.header.rcBound;
  mirror.header.rcBound = {width - b.right, b.top, width - b.left, b.bottom};
  return mirror;
}

TEST(OutlineRule, AMirroredPictureGivesTheMirroredOutline) {
  // Row 1 gives one rectangle, rows 2 and 3 share two, and rows 4 and 5 give one each. The picture
  // is lopsided, so an outline that was not mirrored cannot pass.
  const Image left = outline_test::FromText({
      "..........",
      "...WW.....",
      "..WKKW.W..",
      "..WKKW.W..",
      ".WWWWWWWW.",
      "......WW..",
      "..........",
  });
  const outline::Outline leftOutline = DeriveOutline(ToIndexed(left).View());
  const outline::Outline rightOutline =
      DeriveOutline(ToIndexed(outline_test::Mirrored(left)).View());
  // Fixes the number of rectangles before position 1 is used below.
  ASSERT_EQ(leftOutline.rects.size(), 5u);
  EXPECT_EQ(rightOutline, MirrorOf(leftOutline, left.width));
  // Written out by hand as a check that does not depend on MirrorOf. At width 10 the span from 7
  // to 8 becomes 2 to 3, and so comes first in its band, after the single rectangle of row 1.
  EXPECT_EQ(rightOutline.rects[1], (RECT{2, 2, 3, 4}));  // the lone span, now on the left
}

// A picture without any inside pixel is valid input for DeriveOutline: it gives an empty list and
// no error.
TEST(OutlineRule, AnAllKeyPictureHasNoRectangles) {
  const outline::Outline o =
      DeriveOutline(ToIndexed(outline_test::FromText({"...", "..."})).View());
  EXPECT_TRUE(o.rects.empty());
  // Header size and type stay as usual while the count, the byte size and the bound are all zero.
  EXPECT_EQ(o.header, (model::RGNDATAHEADER{32, 1, 0, 0, {0, 0, 0, 0}}));
}

}  // namespace
