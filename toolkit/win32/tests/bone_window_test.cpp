#include "toolkit/win32/bone_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/outline_record.h"
#include "toolkit/win32/win32_toolkit.h"

namespace toolkit::win32 {
namespace {

struct Press {
  std::uint16_t button;
  std::uint16_t shift;
  float x;
  float y;
  friend bool operator==(const Press&, const Press&) = default;
};

class RecordingEvents final : public BoneWindowEvents {
 public:
  void OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) override {
    presses.push_back({button, shift, x, y});
  }
  std::vector<Press> presses;
};

class BoneWindowTest : public ::testing::Test {
 protected:
  PictureBitmaps bitmaps;
  ToolTips toolTips;
  RecordingEvents events;
  BoneList bones;
  Win32BoneWindow window{{{240, 1575, 4590, 2685}, {-45, -30, 6600, 1875}, {3465, 2355, 75, 75}},
                         events, bitmaps, toolTips, bones};
};

TEST_F(BoneWindowTest, StartsHiddenBorderlessAndOffTheTaskBar) {
  const HWND handle = window.Handle();
  ASSERT_TRUE(IsWindow(handle));
  EXPECT_FALSE(IsWindowVisible(handle));
  const LONG style = GetWindowLongW(handle, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER));
  EXPECT_TRUE(GetWindowLongW(handle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// Two rectangles in window pixels: (1, 1)-(4, 3) and (2, 3)-(3, 5).
model::OutlineRecord<3> TwoRectangles() {
  model::OutlineRecord<3> record{};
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

  UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(window.Handle(), shape.Get()), ERROR);
  struct Point {
    int x, y;
    bool inside;
  };
  for (const Point p :
       {Point{1, 1, true}, Point{3, 2, true}, Point{4, 1, false}, Point{0, 0, false},
        Point{2, 4, true}, Point{1, 4, false}, Point{3, 4, false}, Point{2, 5, false}}) {
    EXPECT_EQ(PtInRegion(shape.Get(), p.x, p.y) != FALSE, p.inside) << p.x << ", " << p.y;
  }
}

// The tool of the bone's mouse area in the shared tooltip, if there is one.
bool LabelTool(ToolTips& toolTips, HWND bone, std::wstring& text, RECT& rect) {
  wchar_t buffer[80] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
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
  EXPECT_EQ(rect.right, 32);
  EXPECT_EQ(rect.bottom, 44);

  window.SetToolTip("背骨");  // a second text replaces the first
  ASSERT_TRUE(LabelTool(toolTips, window.Handle(), text, rect));
  EXPECT_EQ(text, L"背骨");
  EXPECT_EQ(SendMessageW(toolTips.Window(), TTM_GETTOOLCOUNT, 0, 0), 1);

  const HWND handle = window.Handle();
  window.Unload();
  EXPECT_FALSE(LabelTool(toolTips, handle, text, rect));
}

TEST_F(BoneWindowTest, AskingTheBoneToCloseIsIgnored) {
  SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST_F(BoneWindowTest, UnloadDestroysTheWindowAndKeepsTheObject) {
  const HWND handle = window.Handle();
  window.Unload();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(window.Handle(), nullptr);
  window.Unload();  // a second time does nothing
}

}  // namespace
}  // namespace toolkit::win32
