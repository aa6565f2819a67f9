/*
 * Holds every toolkit to the same rules for rounding, shapes, mouse presses and unloading. The
 * fixture makes a fresh driver and event recorder for each test; a test creates a window through
 * the driver's toolkit, sets it up in twips, and then reads it back in twips or asks the driver
 * for device pixels. Presses go in through the driver and come out in events.presses. The scale
 * must be set before a window is created, which CreateAt sees to. Twips become pixels by rounding
 * twips * scale / 15, and come back as pixels * 15 / scale, rounded again.
 */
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
//     // Where the window stands and how large it is, in device pixels.
//     contract::DeviceRect Pixels(toolkit::BoneWindow& window);
//     // Whether the device pixel (window coordinates) lies inside the window's shape.
//     bool InShape(toolkit::BoneWindow& window, int x, int y);
//     // The device pixels the window draws, rows from the top; nothing from an implementation
//     // that draws nothing (the fake).
//     std::optional<contract::Drawing> Drawn(toolkit::BoneWindow& window);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BoneWindowContract, Win32Driver);

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "model/outline_record.h"
#include "model/picture.h"
#include "tests/support/recording_events.h"
#include "toolkit/toolkit.h"

namespace contract {

struct DeviceRect {
  int x, y, width, height;
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

using Drawing = std::vector<std::vector<model::Rgb>>;

// Lets gtest print a rectangle readably when a comparison fails; it finds the operator because it
// stands in the namespace of the type.
inline std::ostream& operator<<(std::ostream& out, const DeviceRect& r) {
  return out << r.x << ", " << r.y << " " << r.width << " x " << r.height;
}

using test::RecordingEvents;
using test::ReportedPress;

// Not aligned to pixels on purpose: what a window keeps is whole pixels.
inline constexpr toolkit::BoneWindowDesign kDesign{
    {247, 1568, 4590, 2692},
    {-45, -30, 6600, 1875},
    {3465, 2355, 75, 75},
};

// A 5 x 5 bone: key colour (0) outside, and its outline in band form, as the outline tool
// derives it.
inline constexpr std::array<std::uint8_t, 25> kBonePixels = {
    0, 1, 1, 0, 0,  //
    0, 1, 3, 1, 0,  //
    0, 0, 2, 0, 0,  //
    4, 2, 2, 2, 4,  //
    0, 0, 2, 0, 0,  //
};
// Points into kBonePixels without copying; the array is static, so the pointer stays valid.
inline constexpr model::Picture kBone{5, 5, kBonePixels.data()};

inline model::OutlineRecord<5> BoneOutline() {
  model::OutlineRecord<5> record{};
  // The header takes 32 bytes and the five rectangles 5 * 16 = 80. Right and bottom edges are
  // exclusive: {1, 0, 3, 1} covers pixels 1 and 2 of row 0. One rectangle per row is enough, as
  // the coloured pixels of each row are adjacent.
  record.rdh = {32, model::RDH_RECTANGLES, 5, 80, {0, 0, 5, 5}};
  record.Buffer = {{{1, 0, 3, 1}, {1, 1, 4, 2}, {2, 2, 3, 3}, {0, 3, 5, 4}, {2, 4, 3, 5}}};
  return record;
}

template <typename Driver>
class BoneWindowContract : public testing::Test {
 protected:
  std::unique_ptr<toolkit::BoneWindow> Create() {
    // The window reports to the fixture's recorder. Tests keep their windows in local variables,
    // which are destroyed before the fixture and its recorder.
    return driver.Toolkit().CreateBoneWindow(kDesign, events);
  }
  // A window at a fixed scale.
  std::unique_ptr<toolkit::BoneWindow> CreateAt(int scale) {
    driver.Toolkit().SetScale(scale);
    return Create();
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
  // At 15 twips to the pixel the change falls between 7 and 8: 7 / 15 = 0.47 gives 0 and 8 / 15 =
  // 0.53 gives one pixel, 15. Negative places mirror the positive ones, so -8 becomes -15 and not
  // 0.
  const std::vector<Case> places = {{0, 0},     {7, 0},         {8, 15},         {22, 15},
                                    {23, 30},   {-7, 0},        {-8, -15},       {-150, -150},
                                    {307, 300}, {15007, 15000}, {-15008, -15015}};
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  for (const Case& c : places) {
    window->SetLeft(c.set);
    window->SetTop(c.set);
    EXPECT_EQ(window->Left(), c.kept) << c.set;
    EXPECT_EQ(window->Top(), c.kept) << c.set;
    // Move must round just as the single setters do; the opposite sign on the second axis also
    // shows up swapped or shared coordinates.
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
  // All values here are multiples of 15, so rounding plays no part and any difference comes from
  // one setter disturbing another.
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
  // Twips count from the corner of the mouse area, not of the window: pixel 12, 4 is 2 pixels in
  // on both axes, so 2 * 15 = 30. The last pixel inside, 29, 41, gives 19 * 15 = 285 and 39 * 15 =
  // 585. Held keys add up: Shift 1 and Ctrl 2 report 3.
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
    // The four points lie one pixel outside the area, to the left, below, to the right and above,
    // but still inside the window of 32 by 44 pixels.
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
  // The window takes over the region; the test's pointer is empty afterwards.
  EXPECT_TRUE(window->SetRegion(std::move(region)));

  model::OutlineRecord<2> wrongHeader = record;
  // The header must state its own size of 32 bytes.
  wrongHeader.rdh.dwSize = 31;
  EXPECT_EQ(this->driver.Toolkit().CreateRegion(model::BlockOf(wrongHeader)), nullptr);
  model::OutlineRecord<2> tooMany = record;
  tooMany.rdh.nCount = 3;  // more rectangles than the block holds
  // Three rectangles would need 32 + 3 * 16 = 80 bytes. The size is given here by hand as 64, the
  // room for two, so that the count and the block disagree.
  EXPECT_EQ(this->driver.Toolkit().CreateRegion({model::BlockOf(tooMany).data, 64}), nullptr);
}

TYPED_TEST_P(BoneWindowContract, UnloadingInsideItsOwnPressHandlerIsSafe) {
  const std::unique_ptr<toolkit::BoneWindow> window = this->Create();
  window->SetWidth(480);
  window->SetHeight(660);
  window->MoveMouseArea(0, 0, 480, 660);
  window->Show();
  // The window unloads while its own press is still being delivered, so an implementation must not
  // rely on a live platform window once the handler returns. The object itself stays until the
  // test lets go of it.
  this->events.onPress = [&] { window->Unload(); };
  this->driver.Press(*window, toolkit::kRightButton, 0, 5, 5);
  EXPECT_EQ(this->events.presses.size(), 1U);
  window->Unload();  // a second time does nothing
}

TYPED_TEST_P(BoneWindowContract, AtEveryScaleTwipsAreScaleTimesTwipsOverFifteenDevicePixels) {
  struct Case {
    int scale;
    toolkit::Twips set;
    int pixels;
    toolkit::Twips kept;
  };
  // Both roundings show in the numbers. At scale 2, 1000 * 2 / 15 = 133.3 gives 133 pixels, and
  // 133 * 15 / 2 = 997.5 is kept as 998. At scale 3, 8 * 3 / 15 = 1.6 gives 2 pixels, kept as 10.
  const std::vector<Case> cases = {
      {1, 8, 1, 15},       {1, 1000, 67, 1005},  {1, -8, -1, -15},   {2, 3, 0, 0},
      {2, 8, 1, 8},        {2, 1000, 133, 998},  {2, -8, -1, -8},    {2, 4590, 612, 4590},
      {3, 8, 2, 10},       {3, 1000, 200, 1000}, {3, -7, -1, -5},    {3, 4590, 918, 4590},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<toolkit::BoneWindow> window = this->CreateAt(c.scale);
    window->Move(c.set, -c.set);
    // The negative cases and the 3 that rounds to nothing test places only; the window then gets
    // an ordinary width, and the width checks below are skipped.
    window->SetWidth(c.set >= 8 ? c.set : 480);  // no window narrower than a pixel
    window->SetHeight(660);
    const DeviceRect pixels = this->driver.Pixels(*window);
    EXPECT_EQ(pixels.x, c.pixels) << c.set << " at " << c.scale;
    EXPECT_EQ(pixels.y, -c.pixels) << c.set << " at " << c.scale;
    // 660 twips are 44 pixels at scale 1, and a whole number at the other scales too.
    EXPECT_EQ(pixels.height, 44 * c.scale) << c.scale;
    EXPECT_EQ(window->Left(), c.kept) << c.set << " at " << c.scale;
    EXPECT_EQ(window->Top(), -c.kept) << c.set << " at " << c.scale;
    EXPECT_EQ(window->Height(), 660) << c.scale;
    if (c.set >= 8) {
      EXPECT_EQ(pixels.width, c.pixels) << c.set << " at " << c.scale;
      EXPECT_EQ(window->Width(), c.kept) << c.set << " at " << c.scale;
      EXPECT_EQ(window->ScaleWidth(), c.kept) << c.set << " at " << c.scale;
    }
  }
}

TYPED_TEST_P(BoneWindowContract, AtEveryScaleEachPicturePixelIsAScaleSquareAndTheShapeItsOutline) {
  for (const int scale : {1, 2, 3}) {
    const std::unique_ptr<toolkit::BoneWindow> window = this->CreateAt(scale);
    // 75 twips are 5 pixels at scale 1, exactly the size of the picture.
    window->SetWidth(75);
    window->SetHeight(75);
    const model::OutlineRecord<5> outline = BoneOutline();
    ASSERT_TRUE(window->SetRegion(this->driver.Toolkit().CreateRegion(model::BlockOf(outline))));
    window->SetPicture(kBone);
    const DeviceRect pixels = this->driver.Pixels(*window);
    ASSERT_EQ(pixels.width, 5 * scale);
    ASSERT_EQ(pixels.height, 5 * scale);
    const std::optional<Drawing> drawn = this->driver.Drawn(*window);
    if (drawn) {
      ASSERT_EQ(drawn->size(), static_cast<std::size_t>(5 * scale));
    }
    for (int y = 0; y < 5 * scale; ++y) {
      for (int x = 0; x < 5 * scale; ++x) {
        // Nearest neighbour: the picture pixel this device pixel lies in.
        const std::uint8_t index = kBone.At(x / scale, y / scale);
        // A device pixel belongs to the shape exactly when its picture pixel is not the key
        // colour. At scale 3, device pixels 6 to 8 all come from picture pixel 2.
        EXPECT_EQ(this->driver.InShape(*window, x, y), index != model::kKey)
            << x << ", " << y << " at " << scale;
        if (drawn) {
          // Rows come first in a drawing. Pixels outside the shape are compared as well, so the
          // key colour has to be drawn from the palette too.
          EXPECT_EQ((*drawn)[y][x], model::kPalette[index]) << x << ", " << y << " at " << scale;
        }
      }
    }
  }
}

TYPED_TEST_P(BoneWindowContract, AtEveryScalePressesReportWholeTwipsOfTheDevicePixel) {
  struct Case {
    int scale;
    int x, y;
    float twipsX, twipsY;
  };
  // 15 / s twips to the device pixel, halves to even: 157.5 is 158, 22.5 is 22.
  const std::vector<Case> cases = {
      {1, 21, 3, 315.0F, 45.0F}, {2, 21, 3, 158.0F, 22.0F}, {3, 10, 4, 50.0F, 20.0F}};
  for (const Case& c : cases) {
    const std::unique_ptr<toolkit::BoneWindow> window = this->CreateAt(c.scale);
    window->SetWidth(480);
    window->SetHeight(660);
    // The area starts at the window's corner, so the pixel pressed is also the pixel counted: at
    // scale 3, pixel 10 gives 10 * 15 / 3 = 50.
    window->MoveMouseArea(0, 0, 480, 660);
    this->events.presses.clear();
    this->driver.Press(*window, toolkit::kLeftButton, 0, c.x, c.y);
    ASSERT_EQ(this->events.presses.size(), 1U) << c.scale;
    EXPECT_EQ(this->events.presses[0], (ReportedPress{1, 0, c.twipsX, c.twipsY})) << c.scale;
  }
}

// Every test of the suite must be named here; an implementation's instantiation runs the tests in
// this list, and gtest reports one that was left out.
REGISTER_TYPED_TEST_SUITE_P(BoneWindowContract, ANewWindowStandsAsDesignedInWholePixels,
                            PlacesAndSizesAreKeptAsTheNearestWholePixel,
                            MovingKeepsTheSizeAndSizingKeepsThePlace,
                            PressesInTheMouseAreaReportButtonShiftAndTwipsFromItsCorner,
                            PressesOutsideTheMouseAreaReportNothing,
                            AWellFormedOutlineBecomesTheShapeAndAMalformedOneIsRefused,
                            UnloadingInsideItsOwnPressHandlerIsSafe,
                            AtEveryScaleTwipsAreScaleTimesTwipsOverFifteenDevicePixels,
                            AtEveryScaleEachPicturePixelIsAScaleSquareAndTheShapeItsOutline,
                            AtEveryScalePressesReportWholeTwipsOfTheDevicePixel);

}  // namespace contract
