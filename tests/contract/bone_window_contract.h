#pragma once
// The contract of a bone window and of the toolkit's regions, one typed suite for every
// implementation of the seam (the recording fake, Win32, Qt). An implementation's test file
// defines a driver and instantiates the suite with it:
//
//   struct Driver {
//     toolkit::Toolkit& Toolkit();
//     // The user presses a button at a pixel of the window (window coordinates).
//     void Press(toolkit::BoneWindow& window, std::uint16_t button, std::uint16_t shift,
//                int x, int y);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BoneWindowContract, Win32Driver);

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/outline_record.h"
#include "toolkit/toolkit.h"

namespace contract {

struct ReportedPress {
  std::uint16_t button, shift;
  float x, y;
  friend bool operator==(const ReportedPress&, const ReportedPress&) = default;
};

class RecordingEvents final : public toolkit::BoneWindowEvents {
 public:
  void OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) override {
    presses.push_back({button, shift, x, y});
    if (onPress) onPress();
  }
  std::vector<ReportedPress> presses;
  std::function<void()> onPress;
};

// Not aligned to pixels on purpose: what a window keeps is whole pixels.
inline constexpr toolkit::BoneWindowDesign kDesign{
    {247, 1568, 4590, 2692},
    {-45, -30, 6600, 1875},
    {3465, 2355, 75, 75},
};

template <typename Driver>
class BoneWindowContract : public testing::Test {
 protected:
  std::unique_ptr<toolkit::BoneWindow> Create() {
    return driver.Toolkit().CreateBoneWindow(kDesign, events);
  }

  Driver driver;
  RecordingEvents events;
};

TYPED_TEST_SUITE_P(BoneWindowContract);

TYPED_TEST_P(BoneWindowContract, ANewWindowStandsAsDesignedInWholePixels) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  EXPECT_EQ(window->Left(), 240);  // 16.47 pixels
  EXPECT_EQ(window->Top(), 1575);  // 104.53 pixels
  EXPECT_EQ(window->Width(), 4590);
  EXPECT_EQ(window->Height(), 2685);                 // 179.47 pixels
  EXPECT_EQ(window->ScaleWidth(), window->Width());  // no border
}

TYPED_TEST_P(BoneWindowContract, PlacesAndSizesAreKeptAsTheNearestWholePixel) {
  struct Case {
    toolkit::Twips set, kept;
  };
  const std::vector<Case> places = {{0, 0},     {7, 0},         {8, 15},         {22, 15},
                                    {23, 30},   {-7, 0},        {-8, -15},       {-150, -150},
                                    {307, 300}, {15007, 15000}, {-15008, -15015}};
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  for (const Case& c : places) {
    window->SetLeft(c.set);
    window->SetTop(c.set);
    EXPECT_EQ(window->Left(), c.kept) << c.set;
    EXPECT_EQ(window->Top(), c.kept) << c.set;
    window->Move(c.set, -c.set);
    EXPECT_EQ(window->Left(), c.kept) << c.set;
    EXPECT_EQ(window->Top(), -c.kept) << c.set;
  }
  const std::vector<Case> sizes = {{15, 15}, {22, 15}, {23, 30}, {480, 480}, {667, 660}};
  for (const Case& c : sizes) {
    window->SetWidth(c.set);
    window->SetHeight(c.set);
    EXPECT_EQ(window->Width(), c.kept) << c.set;
    EXPECT_EQ(window->Height(), c.kept) << c.set;
    EXPECT_EQ(window->ScaleWidth(), c.kept) << c.set;
  }
}

TYPED_TEST_P(BoneWindowContract, MovingKeepsTheSizeAndSizingKeepsThePlace) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  window->SetHeight(660);
  window->SetWidth(480);
  window->Move(-150, 300);
  EXPECT_EQ(window->Width(), 480);
  EXPECT_EQ(window->Height(), 660);
  window->SetWidth(300);
  window->SetHeight(150);
  EXPECT_EQ(window->Left(), -150);
  EXPECT_EQ(window->Top(), 300);
  window->SetLeft(45);
  EXPECT_EQ(window->Top(), 300);
  window->SetTop(60);
  EXPECT_EQ(window->Left(), 45);
  EXPECT_EQ(window->Width(), 300);
}

TYPED_TEST_P(BoneWindowContract, PressesInTheMouseAreaReportButtonShiftAndTwipsFromItsCorner) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  window->SetWidth(480);
  window->SetHeight(660);
  window->MoveMouseArea(150, 30, 300, 600);  // pixels 10..29 across, 2..41 down
  struct Case {
    std::uint16_t button, shift;
    int x, y;
    ReportedPress reported;
  };
  const std::vector<Case> cases = {
      {toolkit::kLeftButton, 0, 10, 2, {1, 0, 0.0F, 0.0F}},
      {toolkit::kLeftButton, toolkit::kShiftMask, 12, 4, {1, 1, 30.0F, 30.0F}},
      {toolkit::kRightButton, toolkit::kCtrlMask, 29, 41, {2, 2, 285.0F, 585.0F}},
      {toolkit::kMiddleButton,
       toolkit::kShiftMask | toolkit::kCtrlMask,
       20,
       30,
       {4, 3, 150.0F, 420.0F}},
  };
  for (const Case& c : cases) {
    this->events.presses.clear();
    this->driver.Press(*window, c.button, c.shift, c.x, c.y);
    ASSERT_EQ(this->events.presses.size(), 1U) << c.x << ", " << c.y;
    EXPECT_EQ(this->events.presses[0], c.reported) << c.x << ", " << c.y;
  }
}

TYPED_TEST_P(BoneWindowContract, PressesOutsideTheMouseAreaReportNothing) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  window->SetWidth(480);
  window->SetHeight(660);
  window->MoveMouseArea(150, 150, 300, 300);  // pixels 10..29
  for (const std::array<int, 2> at :
       {std::array{9, 15}, std::array{15, 30}, std::array{30, 10}, std::array{12, 9}}) {
    this->driver.Press(*window, toolkit::kLeftButton, 0, at[0], at[1]);
  }
  EXPECT_TRUE(this->events.presses.empty());
}

TYPED_TEST_P(BoneWindowContract, AWellFormedOutlineBecomesTheShapeAndAMalformedOneIsRefused) {
  model::OutlineRecord<2> record{};
  record.rdh = {32, model::RDH_RECTANGLES, 2, 32, {1, 1, 4, 5}};
  record.Buffer[0] = {1, 1, 4, 3};
  record.Buffer[1] = {2, 3, 3, 5};
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  std::unique_ptr<toolkit::Region> region =
      this->driver.Toolkit().CreateRegion(model::BlockOf(record));
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(window->SetRegion(std::move(region)));

  model::OutlineRecord<2> wrongHeader = record;
  wrongHeader.rdh.dwSize = 31;
  EXPECT_EQ(this->driver.Toolkit().CreateRegion(model::BlockOf(wrongHeader)), nullptr);
  model::OutlineRecord<2> tooMany = record;
  tooMany.rdh.nCount = 3;  // more rectangles than the block holds
  EXPECT_EQ(this->driver.Toolkit().CreateRegion({model::BlockOf(tooMany).data, 64}), nullptr);
}

TYPED_TEST_P(BoneWindowContract, UnloadingInsideItsOwnPressHandlerIsSafe) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  window->SetWidth(480);
  window->SetHeight(660);
  window->MoveMouseArea(0, 0, 480, 660);
  window->Show();
  this->events.onPress = [&] { window->Unload(); };
  this->driver.Press(*window, toolkit::kRightButton, 0, 5, 5);
  EXPECT_EQ(this->events.presses.size(), 1U);
  window->Unload();  // a second time does nothing
}

REGISTER_TYPED_TEST_SUITE_P(BoneWindowContract, ANewWindowStandsAsDesignedInWholePixels,
                            PlacesAndSizesAreKeptAsTheNearestWholePixel,
                            MovingKeepsTheSizeAndSizingKeepsThePlace,
                            PressesInTheMouseAreaReportButtonShiftAndTwipsFromItsCorner,
                            PressesOutsideTheMouseAreaReportNothing,
                            AWellFormedOutlineBecomesTheShapeAndAMalformedOneIsRefused,
                            UnloadingInsideItsOwnPressHandlerIsSafe);

}  // namespace contract
