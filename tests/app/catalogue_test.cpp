#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/bone_catalogue.h"

namespace {

struct SizedWindow {
  int width = 4590;
  int height = 2685;
  std::vector<std::string> calls;
  void SetHeight(int value) {
    height = value;
    calls.push_back("height");
  }
  void SetWidth(int value) {
    width = value;
    calls.push_back("width");
  }
};

TEST(BoneCatalogue, OrderIsTheSkullThenTheOtherBonesByIndex) {
  EXPECT_EQ(model::BoneOrder[0], 20);
  for (int i = 1; i < 20; ++i) EXPECT_EQ(model::BoneOrder[static_cast<std::size_t>(i)], i);
}

TEST(BoneCatalogue, NamesAreTheSectionNames) {
  EXPECT_EQ(model::BoneNames[0], "肩甲骨L");
  EXPECT_EQ(model::BoneNames[19], "頭蓋骨");
  EXPECT_EQ(model::BoneNames[8], "腕L2");
}

TEST(BoneCatalogue, SetBoneSizeSetsHeightBeforeWidth) {
  SizedWindow window;
  model::SetBoneSize(19, window);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"height", "width"}));
  EXPECT_EQ(window.width, 480);
  EXPECT_EQ(window.height, model::IniName() == "OSSIO" ? 660 : 645);
}

TEST(BoneCatalogue, SlotOutsideTheTableChangesNothing) {
  for (const int slot : {-1, 20}) {
    SizedWindow window;
    model::SetBoneSize(slot, window);
    EXPECT_TRUE(window.calls.empty()) << slot;
    EXPECT_EQ(window.width, 4590);
    EXPECT_EQ(window.height, 2685);
  }
}

TEST(BoneCatalogue, TwinsHaveTheSameSizeAndEverySizeIsWholePixels) {
  const int twins[][2] = {{0, 1}, {7, 10}, {8, 11}, {9, 12}, {13, 16}, {14, 17}, {15, 18}};
  for (const auto& pair : twins) {
    SizedWindow left, right;
    model::SetBoneSize(pair[0], left);
    model::SetBoneSize(pair[1], right);
    EXPECT_EQ(left.width, right.width) << pair[0];
    EXPECT_EQ(left.height, right.height) << pair[0];
  }
  for (int slot = 0; slot < 20; ++slot) {
    SizedWindow window;
    model::SetBoneSize(slot, window);
    EXPECT_EQ(window.width % 15, 0) << slot;
    EXPECT_EQ(window.height % 15, 0) << slot;
  }
}

TEST(BoneCatalogue, CharacterSizesDifferWhereTheTableSaysSo) {
  // A few rows of each character's table, as the two skeletons are drawn.
  struct Row {
    int slot;
    int ossioWidth, ossioHeight, ossiaWidth, ossiaHeight;
  };
  const Row rows[] = {
      {0, 375, 390, 315, 360},   {2, 765, 885, 690, 720},   {4, 300, 1815, 240, 1725},
      {5, 750, 795, 690, 720},   {6, 870, 240, 690, 165},   {13, 330, 1185, 375, 1155},
      {15, 255, 975, 255, 1005}, {19, 480, 660, 480, 645},
  };
  const bool ossio = model::IniName() == "OSSIO";
  for (const Row& row : rows) {
    SizedWindow window;
    model::SetBoneSize(row.slot, window);
    EXPECT_EQ(window.width, ossio ? row.ossioWidth : row.ossiaWidth) << row.slot;
    EXPECT_EQ(window.height, ossio ? row.ossioHeight : row.ossiaHeight) << row.slot;
  }
}

}  // namespace
