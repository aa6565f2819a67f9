/*
 * Checks the conversion of raw region blocks to Qt regions and of palette pictures to images.
 * Block() lays out a header and its rectangles as bytes, with parameters for spoiling single
 * header fields, and View() wraps those bytes for RegionFromBlock without a copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/qt/bone_window.h"

namespace toolkit::qt {
namespace {

// An RGNDATA block as the outline table holds one.
std::vector<std::byte> Block(std::vector<model::RECT> rects, std::uint32_t dwSize = 32,
                             std::uint32_t iType = model::RDH_RECTANGLES) {
  const auto count = static_cast<std::uint32_t>(rects.size());
  model::RGNDATAHEADER header{dwSize, iType, count, 16 * count, {0, 0, 0, 0}};
  // 32 bytes of header and 16 for each rectangle, so two rectangles make 64 bytes.
  std::vector<std::byte> bytes(sizeof header + rects.size() * sizeof(model::RECT));
  std::memcpy(bytes.data(), &header, sizeof header);
  // An empty vector may give a null pointer, which memcpy must not be handed even for zero bytes.
  if (!rects.empty()) std::memcpy(bytes.data() + sizeof header, rects.data(), 16 * rects.size());
  return bytes;
}

// Points into the given bytes, which have to outlive the view.
model::OutlineBlock View(const std::vector<std::byte>& bytes) {
  return {bytes.data(), static_cast<std::uint32_t>(bytes.size())};
}

TEST(RegionFromBlock, CoversExactlyTheUnionOfTheRectanglesWithExclusiveEdges) {
  // Two bands: a 3-pixel row with a hole in the middle, then a single pixel below.
  const auto bytes = Block({{1, 0, 2, 1}, {3, 0, 4, 1}, {2, 1, 3, 2}});
  const auto region = RegionFromBlock(View(bytes));
  ASSERT_NE(region, nullptr);
  QRegion expected;
  expected += QRect(1, 0, 1, 1);
  expected += QRect(3, 0, 1, 1);
  expected += QRect(2, 1, 1, 1);
  EXPECT_EQ(region->region, expected);
  EXPECT_FALSE(region->region.contains(QPoint(2, 0)));  // the hole
  EXPECT_FALSE(region->region.contains(QPoint(4, 0)));  // right edge is exclusive
  EXPECT_FALSE(region->region.contains(QPoint(2, 2)));  // bottom edge is exclusive
}

TEST(RegionFromBlock, SkipsEmptyRectangles) {
  // The first rectangle has no width, as left and right are both 5; the last has its right edge,
  // 3, before its left, 4.
  const auto bytes = Block({{5, 5, 5, 9}, {0, 0, 2, 2}, {4, 4, 3, 6}});
  const auto region = RegionFromBlock(View(bytes));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->region, QRegion(0, 0, 2, 2));
}

TEST(RegionFromBlock, RefusesMalformedBlocks) {
  const auto good = Block({{0, 0, 2, 2}, {0, 2, 1, 3}});
  struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    std::uint32_t length;
  };
  // Each case breaks one rule. 31 is a byte short of the header; 48 bytes hold one rectangle where
  // the header counts two; the last two have the right length but a wrong header field.
  const std::vector<Case> cases = {
      {"shorter than a header", good, 31},
      {"count beyond the bytes given", good, 32 + 16},
      {"header size not 32", Block({{0, 0, 2, 2}}, 40), 48},
      {"not rectangles", Block({{0, 0, 2, 2}}, 32, 2), 48},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegionFromBlock({c.bytes.data(), c.length}), nullptr) << c.what;
  }
  EXPECT_EQ(RegionFromBlock({nullptr, 48}), nullptr);
  // The unspoilt block passes at its full length, so the refusals above come from the length given
  // and not from its contents.
  EXPECT_NE(RegionFromBlock(View(good)), nullptr);
}

TEST(ImageOf, GivesEveryPaletteIndexItsColourAndUnknownIndicesTheKeyColour) {
  // Six pixels in two rows of three, so the fourth value is the pixel (0, 1). The final 9 is no
  // palette index and has to come out as the key colour.
  const std::uint8_t pixels[] = {model::kKey,  model::kWhite, model::kBlack,
                                 model::kSilver, model::kGray, 9};
  const model::Picture picture{3, 2, pixels};
  const QImage image = ImageOf(picture);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(192, 192, 192));
  EXPECT_EQ(image.pixel(1, 1), qRgb(128, 128, 128));
  EXPECT_EQ(image.pixel(2, 1), qRgb(255, 0, 255));
}

}  // namespace
}  // namespace toolkit::qt
