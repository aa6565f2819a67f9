// The character's compiled-in outlines and pictures: derived again from the committed BMP
// files, and held to the invariants of the outline table.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/bone_catalogue.h"
#include "model/picture.h"
#include "model/region_table.h"
#include "tests/outline/fixtures.h"
#include "tools/outline/outline.h"
#include "tools/outline/picture_rules.h"

namespace {

using model::RECT;

// OSSIO_SOURCE_DIR and OSSIO_CHARACTER are macros that the build has to define; each test program
// therefore looks at the pictures of one character.
std::filesystem::path PictureFolder() {
  return std::filesystem::path(OSSIO_SOURCE_DIR) / "characters" / OSSIO_CHARACTER;
}

// The compiled-in entry of a slot as an outline.
outline::Outline StoredOutline(int slot) {
  const model::RegionRecord blockRecord = model::RegionEntry(slot);
  const model::OutlineBlock block = blockRecord.Block();
  const model::RGNDATAHEADER& header = block.Header();
  // The header's nCount decides how many rectangles are copied into the vector, so the tests below
  // see just the rectangles in use.
  return {header, std::vector<RECT>(block.Rects(), block.Rects() + header.nCount)};
}

// The parameter is the slot number, counted from 0.
class CharacterData : public testing::TestWithParam<int> {};

TEST(CharacterPictureFiles, KeepEveryRule) {
  const outline::CharacterPictures read =
      outline::ReadCharacterPictures(PictureFolder(), model::Character().sizes);
  // Comparing with an empty list, instead of asking whether the list is empty, makes a failure
  // print every problem found.
  EXPECT_EQ(read.problems, std::vector<std::string>{});
}

TEST_P(CharacterData, MatchesWhatThePictureFileGivesAgain) {
  const int slot = GetParam();
  const std::filesystem::path path = PictureFolder() / outline::PictureFileName(slot);
  const outline::IndexedPicture file = outline::ToIndexed(outline::ReadBmp(path));
  const model::Picture& compiled = model::BonePicture(slot);
  // The sizes must agree before the loop, which takes its limits from the file and uses them to
  // index the compiled-in picture as well.
  ASSERT_EQ(compiled.width, file.width) << path;
  ASSERT_EQ(compiled.height, file.height) << path;
  for (int y = 0; y < file.height; ++y) {
    for (int x = 0; x < file.width; ++x) {
      ASSERT_EQ(compiled.At(x, y), file.View().At(x, y))
          << "pixel (" << x << ", " << y << ") of " << path
          << " differs from the compiled-in picture: run tools/regenerate.sh";
    }
  }
  // Covers the header and all rectangles. The outline is derived from the file's pixels, so an old
  // compiled-in table fails here even when its own header and rectangles agree with each other.
  EXPECT_EQ(StoredOutline(slot), outline::DeriveOutline(file.View()))
      << path << " changed: run tools/regenerate.sh";
}

TEST_P(CharacterData, PictureIsAsLargeAsTheWindow) {
  const int slot = GetParam();
  const model::Picture& picture = model::BonePicture(slot);
  // BoneSizeOf gives a pointer that is followed unchecked, so every slot in the range must have a
  // size.
  const model::BoneSize& size = *model::BoneSizeOf(slot);
  // Window sizes are in twips, 15 to a pixel.
  EXPECT_EQ(picture.width * 15, size.width);
  EXPECT_EQ(picture.height * 15, size.height);
}

TEST_P(CharacterData, HeaderDescribesTheRectanglesInUse) {
  const model::RegionRecord blockRecord = model::RegionEntry(GetParam());
  const model::OutlineBlock block = blockRecord.Block();
  const model::RGNDATAHEADER& h = block.Header();
  EXPECT_EQ(h.dwSize, 32u);
  EXPECT_EQ(h.iType, 1u);
  // A rectangle takes 16 bytes. With 19 rectangles nRgnSize is 304, and the whole block, including
  // the 32 bytes of header, is 336.
  EXPECT_EQ(h.nRgnSize, 16 * h.nCount);
  EXPECT_GE(h.nCount, 1u);
  EXPECT_EQ(block.bytes, 32 + 16 * h.nCount);
}

TEST_P(CharacterData, RectanglesAreInBandOrderInsideTheBorder) {
  const int slot = GetParam();
  const model::Picture& picture = model::BonePicture(slot);
  const std::vector<RECT> rects = StoredOutline(slot).rects;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    EXPECT_LT(r.left, r.right) << i;
    EXPECT_LT(r.top, r.bottom) << i;
    // Right and bottom edges are exclusive. A right edge of at most width - 1 means that the last
    // covered column is at most width - 2, which leaves a free border of one pixel on each side.
    EXPECT_GE(r.left, 1) << i;
    EXPECT_GE(r.top, 1) << i;
    EXPECT_LE(r.right, picture.width - 1) << i;
    EXPECT_LE(r.bottom, picture.height - 1) << i;
    if (i == 0) continue;
    const RECT& p = rects[i - 1];
    // Rectangles with the same top form one band and run from left to right.
    if (r.top == p.top) {
      EXPECT_EQ(r.bottom, p.bottom) << "rectangles " << i - 1 << " and " << i << " share a band";
      // Strictly greater, because spans that touch belong in one rectangle: after a span ending at
      // 2 the next may begin at 3, but not at 2.
      EXPECT_GT(r.left, p.right) << "rectangles " << i - 1 << " and " << i
                                 << " overlap or touch within their band";
    } else {
      // A new band starts exactly at the bottom of the one before, so no row between the first and
      // the last band is without a rectangle.
      EXPECT_EQ(r.top, p.bottom) << "band of rectangle " << i
                                 << " does not begin where the one before ends";
    }
  }
}

TEST_P(CharacterData, BoundIsExact) {
  const outline::Outline o = StoredOutline(GetParam());
  // Taking front() of an empty vector would be undefined, so the test stops here if there are no
  // rectangles.
  ASSERT_FALSE(o.rects.empty());
  RECT bound = o.rects.front();
  for (const RECT& r : o.rects) {
    // Grows the bound edge by edge; the stored one has to equal this union and may not be merely
    // large enough to hold it.
    bound = {std::min(bound.left, r.left), std::min(bound.top, r.top),
             std::max(bound.right, r.right), std::max(bound.bottom, r.bottom)};
  }
  EXPECT_EQ(o.header.rcBound, bound);
}

TEST_P(CharacterData, RectanglesCoverExactlyTheNonKeyPixels) {
  const int slot = GetParam();
  const model::Picture& picture = model::BonePicture(slot);
  // Counts instead of flags, so a pixel that lies in two rectangles ends at 2 and fails just like
  // one that was missed.
  std::vector<int> covered(static_cast<std::size_t>(picture.width * picture.height), 0);
  for (const RECT& r : StoredOutline(slot).rects) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x)
        ++covered[static_cast<std::size_t>(y * picture.width + x)];
    }
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int expected = picture.At(x, y) == model::kKey ? 0 : 1;
      ASSERT_EQ(covered[static_cast<std::size_t>(y * picture.width + x)], expected)
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

// The end of Range is exclusive, so this runs slots 0 to 19.
INSTANTIATE_TEST_SUITE_P(Slots, CharacterData, testing::Range(0, 20),
                         [](const testing::TestParamInfo<int>& info) {
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite.
                           return "Slot" + std::to_string(info.param);
                         });

class MirrorTwins : public testing::TestWithParam<outline::MirrorTwin> {};

TEST_P(MirrorTwins, RightPictureAndOutlineMirrorTheLeft) {
  const outline::MirrorTwin twin = GetParam();
  const model::Picture& left = model::BonePicture(twin.left);
  const model::Picture& right = model::BonePicture(twin.right);
  ASSERT_EQ(right.width, left.width);
  ASSERT_EQ(right.height, left.height);
  const int w = left.width;
  for (int y = 0; y < left.height; ++y) {
    for (int x = 0; x < w; ++x) {
      // Column x on the right corresponds to column w - 1 - x on the left: at width 5, column 0
      // matches column 4 and column 2 matches itself.
      ASSERT_EQ(right.At(x, y), left.At(w - 1 - x, y)) << "pixel (" << x << ", " << y << ")";
    }
  }

  const outline::Outline l = StoredOutline(twin.left);
  const outline::Outline r = StoredOutline(twin.right);
  // Equal counts are needed before the loop, which uses positions from the left list to index the
  // right one.
  ASSERT_EQ(r.rects.size(), l.rects.size());
  // Within a band the order of the spans turns round.
  std::size_t bandStart = 0;
  while (bandStart < l.rects.size()) {
    std::size_t bandEnd = bandStart;
    while (bandEnd < l.rects.size() && l.rects[bandEnd].top == l.rects[bandStart].top) ++bandEnd;
    for (std::size_t i = bandStart; i < bandEnd; ++i) {
      const RECT& a = l.rects[i];
      // Counts back from the band's end: in a band at positions 2 and 3, bandStart is 2 and
      // bandEnd is 4, so i = 2 is compared with position 3 and i = 3 with position 2. The edges
      // swap roles, so at width 10 a span from 2 to 4 becomes one from 6 to 8.
      EXPECT_EQ(r.rects[bandStart + bandEnd - 1 - i],
                (RECT{w - a.right, a.top, w - a.left, a.bottom}))
          << "rectangle " << i << " of slot " << twin.left;
    }
    // bandEnd is one past the band and at least one past bandStart, so the loop always moves on.
    bandStart = bandEnd;
  }
  const RECT& b = l.header.rcBound;
  // The bound is mirrored by the same formula as a rectangle, with top and bottom unchanged.
  EXPECT_EQ(r.header.rcBound, (RECT{w - b.right, b.top, w - b.left, b.bottom}));
}

TEST_P(MirrorTwins, HaveTheSameWindowSize) {
  const model::BoneSize& left = *model::BoneSizeOf(GetParam().left);
  const model::BoneSize& right = *model::BoneSizeOf(GetParam().right);
  EXPECT_EQ(right.width, left.width);
  EXPECT_EQ(right.height, left.height);
}

INSTANTIATE_TEST_SUITE_P(Pairs, MirrorTwins, testing::ValuesIn(outline::kMirrorTwins),
                         [](const testing::TestParamInfo<outline::MirrorTwin>& info) {
                           // Both slots go into the name, so a failing pair can be read from the
                           // test list.
                           return "Slot" + std::to_string(info.param.right) + "MirrorsSlot" +
                                  std::to_string(info.param.left);
                         });

}  // namespace
