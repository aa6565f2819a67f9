/*
 * Drives real bone windows through their public interface and system messages, then asks Windows
 * itself for the resulting style, region, tooltip entry and z-order. The fixture builds one window
 * at a fixed scale of 1 with its own bitmaps, tooltip and bone list; tests that need another bone
 * make it on those same shared objects. Lengths go in as twips and are checked in device pixels,
 * at 15 twips to the pixel times the scale. The DPI test expects a display of 96 DPI.
 */
#include "toolkit/win32/bone_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "bone/frm_map.h"
#include "model/outline_record.h"
#include "tests/support/recording_events.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_toolkit.h"

namespace toolkit::win32 {
namespace {

using bone::kFrmMapDesign;

class BoneWindowTest : public ::testing::Test {
 protected:
  PictureBitmaps bitmaps;
  ToolTips toolTips;
  test::RecordingEvents events;
  BoneList bones;
  // Declared last because it holds references to the members above: it is built after them and
  // destroyed before them. The final 1 fixes the scale, so pixel expectations don't depend on the
  // monitor.
  Win32BoneWindow window{kFrmMapDesign, events, bitmaps, toolTips, bones, 1};
};

TEST_F(BoneWindowTest, StartsHiddenBorderlessAndOffTheTaskBar) {
  const HWND handle = window.Handle();
  ASSERT_TRUE(IsWindow(handle));
  EXPECT_FALSE(IsWindowVisible(handle));
  const LONG style = GetWindowLongW(handle, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  // WS_CAPTION is itself several bits; the check fails if even one bit of the mask is set.
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER));
  EXPECT_TRUE(GetWindowLongW(handle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// Two rectangles in window pixels: (1, 1)-(4, 3) and (2, 3)-(3, 5).
model::OutlineRecord<3> TwoRectangles() {
  model::OutlineRecord<3> record{};
  // The header counts two rectangles and gives the bounds enclosing both: right is the larger of 4
  // and 3, bottom the larger of 3 and 5.
  record.rdh = {32, model::RDH_RECTANGLES, 2, 32, {1, 1, 4, 5}};
  record.Buffer[0] = {1, 1, 4, 3};
  record.Buffer[1] = {2, 3, 3, 5};
  return record;
}

TEST_F(BoneWindowTest, TheRegionBecomesTheWindowsShape) {
  Win32Toolkit toolkit;
  const model::OutlineRecord<3> record = TwoRectangles();
  std::unique_ptr<Region> region = toolkit.CreateRegion(model::BlockOf(record));
  ASSERT_NE(region, nullptr);
  ASSERT_TRUE(window.SetRegion(std::move(region)));

  // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
  // ERROR when the window has no region.
  UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(window.Handle(), shape.Get()), ERROR);
  struct Point {
    int x, y;
    bool inside;
  };
  // Right and bottom edges are exclusive: (3, 2) is inside, (4, 1) and (2, 5) are not. (1, 4) and
  // (3, 4) lie within the bounds but in neither rectangle, so a window cut merely to its bounds
  // would fail.
  for (const Point p :
       {Point{1, 1, true}, Point{3, 2, true}, Point{4, 1, false}, Point{0, 0, false},
        Point{2, 4, true}, Point{1, 4, false}, Point{3, 4, false}, Point{2, 5, false}}) {
    EXPECT_EQ(PtInRegion(shape.Get(), p.x, p.y) != FALSE, p.inside) << p.x << ", " << p.y;
  }
}

// The tool of the bone's mouse area in the shared tooltip, if there is one.
bool LabelTool(ToolTips& toolTips, HWND bone, std::wstring& text, RECT& rect) {
  // The message is given no buffer length, so a label must fit here with its terminator.
  wchar_t buffer[80] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // Window and id together identify a tool; both must match those it was registered with.
  tool.hwnd = bone;
  tool.uId = 1;
  tool.lpszText = buffer;
  if (!SendMessageW(toolTips.Window(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
    return false;
  text = buffer;
  rect = tool.rect;
  return true;
}

TEST_F(BoneWindowTest, TheMouseAreaIsAToolOfTheSharedTooltipWithTheTextAndTheAreasPlace) {
  std::wstring text;
  RECT rect{};
  window.SetToolTip("頭蓋骨");
  window.MoveMouseArea(0, 0, 480, 660);
  ASSERT_TRUE(LabelTool(toolTips, window.Handle(), text, rect));
  EXPECT_EQ(text, L"頭蓋骨");
  // 480 / 15 = 32 and 660 / 15 = 44; with the area at the origin, right and bottom equal its size.
  EXPECT_EQ(rect.right, 32);
  EXPECT_EQ(rect.bottom, 44);

  window.SetToolTip("背骨");  // a second text replaces the first
  ASSERT_TRUE(LabelTool(toolTips, window.Handle(), text, rect));
  EXPECT_EQ(text, L"背骨");
  EXPECT_EQ(SendMessageW(toolTips.Window(), TTM_GETTOOLCOUNT, 0, 0), 1);

  // Kept beforehand, because Handle() is null once the window is unloaded.
  const HWND handle = window.Handle();
  window.Unload();
  EXPECT_FALSE(LabelTool(toolTips, handle, text, rect));
}

// The tooltip window is made late (when the pointer first reaches a bone): what was set,
// moved and removed before that is what it holds.
TEST_F(BoneWindowTest, TheTooltipHoldsTheLabelsAsTheyWereBeforeItsWindowWasMade) {
  {
    // Destroyed at the end of this block, before the tooltip window is first asked for in
    // LabelTool. The final count of 1 shows that its label went with it.
    Win32BoneWindow gone(kFrmMapDesign, events, bitmaps, toolTips, bones, 1);
    gone.SetToolTip("背骨");
  }
  window.SetToolTip("肋骨");
  window.SetToolTip("頭蓋骨");
  window.MoveMouseArea(0, 0, 480, 660);

  std::wstring text;
  RECT rect{};
  ASSERT_TRUE(LabelTool(toolTips, window.Handle(), text, rect));
  EXPECT_EQ(text, L"頭蓋骨");
  EXPECT_EQ(rect.right, 32);
  EXPECT_EQ(rect.bottom, 44);
  EXPECT_EQ(SendMessageW(toolTips.Window(), TTM_GETTOOLCOUNT, 0, 0), 1);
}

// The bone moved to a monitor of another DPI, or the desktop's scale changed.
TEST_F(BoneWindowTest, ANewDpiGivesTheBoneItsScaleAtTheSamePlaceInTwips) {
  Win32Toolkit toolkit;
  Win32BoneWindow bone(kFrmMapDesign, events, bitmaps, toolTips, bones, 0);
  ASSERT_EQ(bone.Scale(), 1) << "the tests' display has 96 DPI";
  // 75 twips are 5 pixels at scale 1 and 10 at scale 2; the position goes from (100, 200) to (200,
  // 400) pixels.
  bone.SetWidth(75);
  bone.SetHeight(75);
  bone.Move(1500, 3000);
  const model::OutlineRecord<3> record = TwoRectangles();
  ASSERT_TRUE(bone.SetRegion(toolkit.CreateRegion(model::BlockOf(record))));

  RECT suggested{7, 7, 17, 17};  // where the system would put it: not where it stands
  // 192 is twice 96 DPI, hence scale 2. SendMessageW returns only after the window has handled the
  // message, so the results can be read at once.
  SendMessageW(bone.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(bone.Scale(), 2);
  EXPECT_EQ(bone.Left(), 1500);
  EXPECT_EQ(bone.Top(), 3000);
  EXPECT_EQ(bone.Width(), 75);
  const RECT rect = bone.WindowRect();
  EXPECT_EQ(rect.left, 200);
  EXPECT_EQ(rect.top, 400);
  EXPECT_EQ(rect.right - rect.left, 10);
  EXPECT_EQ(rect.bottom - rect.top, 10);
  UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(bone.Handle(), shape.Get()), ERROR);
  // At scale 2 the rectangles are (2, 2)-(8, 6) and (4, 6)-(6, 10), so x = 7 is the last column
  // inside the first and x = 5 the last inside the second.
  for (const auto& [x, y, inside] : {std::tuple{2, 2, true}, std::tuple{7, 5, true},
                                     std::tuple{8, 5, false}, std::tuple{1, 2, false},
                                     std::tuple{5, 9, true}, std::tuple{6, 9, false}}) {
    EXPECT_EQ(PtInRegion(shape.Get(), x, y) != FALSE, inside) << x << ", " << y;
  }

  // A scale the user fixed stays.
  const RECT before = window.WindowRect();
  SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window.Scale(), 1);
  const RECT after = window.WindowRect();
  EXPECT_TRUE(EqualRect(&before, &after));
}

// Whether a stands somewhere above b in the z-order.
bool Above(HWND a, HWND b) {
  // Walks from b towards the top of the z-order; null means the top was passed without meeting a.
  for (HWND w = GetWindow(b, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV)) {
    if (w == a) return true;
  }
  return false;
}

TEST_F(BoneWindowTest, ABoneShownForTheFirstTimeStandsInFrontOfThoseShownBefore) {
  // Made after the fixture's window, so above it while both are hidden.
  Win32BoneWindow later{kFrmMapDesign, events, bitmaps, toolTips, bones, 1};
  // A precondition: if the order were already reversed, the last check could pass without Show
  // raising anything.
  ASSERT_TRUE(Above(later.Handle(), window.Handle()));
  later.Show();
  window.Show();
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
  EXPECT_TRUE(Above(window.Handle(), later.Handle()));
  EXPECT_NE(GetForegroundWindow(), window.Handle());
}

TEST_F(BoneWindowTest, AskingTheBoneToCloseIsIgnored) {
  // Default handling of WM_CLOSE destroys the window, so the bone has to handle the message itself
  // to survive.
  SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST_F(BoneWindowTest, UnloadDestroysTheWindowAndKeepsTheObject) {
  const HWND handle = window.Handle();
  window.Unload();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(window.Handle(), nullptr);
  // The fixture's destructor also runs on this unloaded window afterwards.
  window.Unload();  // a second time does nothing
}

}  // namespace
}  // namespace toolkit::win32
