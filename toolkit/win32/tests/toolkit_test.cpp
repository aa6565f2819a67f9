#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frm_version.h"
#include "bone/frm_map.h"
#include "model/outline_record.h"
#include "tests/support/recording_events.h"
#include "toolkit/twips.h"
#include "toolkit/win32/bone_window.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/wide_text.h"
#include "toolkit/win32/win32_toolkit.h"

namespace toolkit::win32 {
namespace {

TEST(Win32ToolkitTest, TheProgramFolderHoldsTheProgram) {
  Win32Toolkit toolkit;
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  EXPECT_EQ(toolkit.ProgramFolder(), std::filesystem::path(program).parent_path());
  EXPECT_TRUE(std::filesystem::exists(toolkit.ProgramFolder() /
                                      std::filesystem::path(program).filename()));
}

TEST(Win32ToolkitTest, ThePrimaryScreenIsMeasuredInTwips) {
  Win32Toolkit toolkit;
  const TwipsRect screen = toolkit.PrimaryScreen();
  // 1440 twips to the inch over 96 pixels make 15 to the pixel: a screen 1920 pixels wide gives
  // 28800.
  EXPECT_EQ(screen, (TwipsRect{0, 0, GetSystemMetrics(SM_CXSCREEN) * 15,
                               GetSystemMetrics(SM_CYSCREEN) * 15}));
  const std::vector<TwipsRect> screens = toolkit.Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.front().width, screen.width);
}

TEST(Win32ToolkitTest, ABlockThatIsNoRegionIsRefused) {
  Win32Toolkit toolkit;
  model::OutlineRecord<2> record{};
  record.rdh = {32, model::RDH_RECTANGLES, 2, 32, {0, 0, 4, 4}};
  // Together an L inside the 4 x 4 bounds: the full upper half, and the left half below it. The
  // second 32 in the header is the size of two rectangles of 16 bytes.
  record.Buffer[0] = {0, 0, 4, 2};
  record.Buffer[1] = {0, 2, 2, 4};
  EXPECT_NE(toolkit.CreateRegion(model::BlockOf(record)), nullptr);
  record.rdh.dwSize = 16;  // not a region header
  EXPECT_EQ(toolkit.CreateRegion(model::BlockOf(record)), nullptr);
}

TEST(WideTextTest, RoundTripsJapaneseText) {
  const std::string text = "位置情報取得 解散! ＭＳ Ｐ明朝";
  EXPECT_EQ(Narrow(Widen(text)), text);
  // A round trip alone would pass if both directions erred alike, so one result is held against a
  // wide literal.
  EXPECT_EQ(Widen("頭蓋骨"), std::wstring(L"頭蓋骨"));
}


// What the dialog looked like from inside its modal loop.
struct Observed {
  bool found = false;
  RECT client{};
  std::vector<std::wstring> texts;
  std::wstring focus;
  bool boneEnabled = true;
  bool openAfterCancel = false;
  bool ownerSet = false;
  LONG style = 0;
  SIZE bigIcon{};
  SIZE smallIcon{};
};

SIZE IconSize(HICON icon) {
  ICONINFO parts{};
  if (!icon || !GetIconInfo(icon, &parts)) return {};
  BITMAP bitmap{};
  GetObjectW(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof(bitmap), &bitmap);
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  return {bitmap.bmWidth, parts.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}
Observed observed;
HWND observedBone = nullptr;

void CALLBACK LookAtTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(nullptr, L"バージョン情報");
  if (!dialog || !IsWindowVisible(dialog)) return;  // the next tick, once it is shown
  KillTimer(nullptr, timer);
  observed.found = true;
  GetClientRect(dialog, &observed.client);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t text[64] = {};
    GetWindowTextW(child, text, 64);
    observed.texts.push_back(text);
  }
  wchar_t focus[64] = {};
  GetWindowTextW(GetFocus(), focus, 64);
  observed.focus = focus;
  observed.boneEnabled = IsWindowEnabled(observedBone) != FALSE;
  observed.ownerSet = GetWindow(dialog, GW_OWNER) != nullptr;
  observed.style = GetWindowLongW(dialog, GWL_STYLE);
  observed.bigIcon = IconSize(reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0)));
  observed.smallIcon = IconSize(reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0)));
  // What Esc sends: the dialog stays. The close button's message ends it.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  observed.openAfterCancel = IsWindow(dialog) && IsWindowVisible(dialog);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

TEST(Win32ToolkitTest, TheModalDialogShowsItsLayoutDisablesTheBonesAndIgnoresCancel) {
  Win32Toolkit toolkit;
  test::RecordingEvents events;
  std::unique_ptr<BoneWindow> window = toolkit.CreateBoneWindow(bone::kFrmMapDesign, events);
  window->Show();
  observedBone = static_cast<Win32BoneWindow&>(*window).Handle();
  observed = {};
  SetTimer(nullptr, 0, 10, &LookAtTheDialog);
  const DialogLayout layout = app::VersionDialogLayout();
  toolkit.ShowModalDialog(layout);  // returns once WM_CLOSE has ended it

  ASSERT_TRUE(observed.found);
  EXPECT_EQ(observed.client.right, 263);
  EXPECT_EQ(observed.client.bottom, 75);
  std::vector<std::wstring> texts;  // the labels, then the button
  for (const DialogLabel& label : layout.labels) texts.push_back(Widen(label.text));
  texts.push_back(Widen(layout.okCaption));
  EXPECT_EQ(observed.texts, texts);
  EXPECT_EQ(observed.focus, L"OK");
  EXPECT_FALSE(observed.boneEnabled);
  EXPECT_TRUE(observed.openAfterCancel);
  EXPECT_TRUE(observed.ownerSet);
  EXPECT_TRUE(observed.style & WS_SYSMENU);
  EXPECT_FALSE(observed.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  // The program's icon at the sizes of the system's DPI, each its own image.
  EXPECT_EQ(observed.bigIcon.cx, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(observed.bigIcon.cy, GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(observed.smallIcon.cx, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(observed.smallIcon.cy, GetSystemMetrics(SM_CYSMICON));
  EXPECT_TRUE(IsWindowEnabled(observedBone));  // enabled again after the dialog
  EXPECT_EQ(FindWindowW(nullptr, L"バージョン情報"), nullptr);
}

HWND foregroundWhileOpen = nullptr;

void CALLBACK CloseTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(nullptr, L"バージョン情報");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  foregroundWhileOpen = GetForegroundWindow();
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

HWND ShowAndCloseTheDialog(Win32Toolkit& toolkit) {
  foregroundWhileOpen = nullptr;
  SetTimer(nullptr, 0, 10, &CloseTheDialog);
  toolkit.ShowModalDialog(app::VersionDialogLayout());
  return foregroundWhileOpen;
}

// The system activates the dialog's owner, the hidden program window, when the dialog closes;
// Alt+F4 there would end the program without saving the pose.
TEST(Win32ToolkitTest, AfterTheDialogTheForegroundIsTheUsersAgainNeverTheHiddenWindow) {
  Win32Toolkit toolkit;
  const HWND program = FindWindowW(L"ProgramWindow", nullptr);
  // The window is the toolkit's own and has an empty title, so it is looked up by its class.
  ASSERT_NE(program, nullptr);

  const HWND users = CreateWindowExW(0, L"STATIC", L"the user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(users, nullptr);
  SetForegroundWindow(users);
  // Windows may refuse a request for the foreground; without it the checks below would prove
  // nothing.
  ASSERT_EQ(GetForegroundWindow(), users);
  const HWND whileOpen = ShowAndCloseTheDialog(toolkit);
  EXPECT_NE(whileOpen, users);  // the dialog had it while it was open
  EXPECT_EQ(GetForegroundWindow(), users);

  // Nothing of the user's left in front: not the hidden window either.
  DestroyWindow(users);
  // Now the window in front before the dialog is the program's own, so GiveForegroundBack takes
  // its other branch and turns to the shell or desktop window.
  SetForegroundWindow(program);
  ShowAndCloseTheDialog(toolkit);
  EXPECT_NE(GetForegroundWindow(), program);
}

// A label of the open dialog as the user sees it: where it stands, and how its text is laid out
// in its own font.
struct SeenLabel {
  std::wstring text;
  RECT place{};  // in the dialog's client area
  LONG fontHeight = 0;  // the character height in pixels
  int lines = 0;        // as the static control breaks the text
  LONG width = 0;       // of the text on one line
  LONG ascent = 0;
};
std::vector<SeenLabel> seenLabels;

void CALLBACK LookAtTheLabels(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(nullptr, L"バージョン情報");
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, timer);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (std::wstring(className) != L"Static") continue;
    SeenLabel label;
    wchar_t text[128] = {};
    GetWindowTextW(child, text, 128);
    label.text = text;
    GetWindowRect(child, &label.place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&label.place), 2);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    GetObjectW(font, sizeof(logFont), &logFont);
    const HDC dc = GetDC(child);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    label.fontHeight = logFont.lfHeight < 0 ? -logFont.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    label.ascent = metrics.tmAscent;
    RECT broken{0, 0, label.place.right - label.place.left, 0};
    DrawTextW(dc, text, -1, &broken, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    label.lines = static_cast<int>(broken.bottom / metrics.tmHeight);
    RECT line{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    label.width = line.right;
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    seenLabels.push_back(label);
  }
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

std::vector<SeenLabel> LabelsOfTheOpenDialog(const DialogLayout& layout) {
  Win32Toolkit toolkit;
  seenLabels.clear();
  SetTimer(nullptr, 0, 10, &LookAtTheLabels);
  toolkit.ShowModalDialog(layout);
  return seenLabels;
}

// The design place at the dialog's DPI, the system's.
RECT DesignPixels(const TwipsRect& place) {
  const int dpi = static_cast<int>(SystemDpi());
  return {ToPixelsAtDpi(place.left, dpi), ToPixelsAtDpi(place.top, dpi),
          ToPixelsAtDpi(place.left + place.width, dpi), ToPixelsAtDpi(place.top + place.height, dpi)};
}

bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// The system's face for one it lacks may be wider than the one designed for: the text stays
// whole on one line in its label, which keeps its place.
void ExpectEveryLabelShowsItsWholeText(const DialogLayout& layout, const std::vector<SeenLabel>& seen) {
  ASSERT_EQ(seen.size(), layout.labels.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(layout.labels[i].text);
    const RECT& place = seen[i].place;
    EXPECT_EQ(seen[i].text, Widen(layout.labels[i].text));
    EXPECT_TRUE(place == DesignPixels(layout.labels[i].place));
    EXPECT_EQ(seen[i].lines, 1);
    EXPECT_LE(seen[i].width, place.right - place.left);
    EXPECT_LE(seen[i].ascent, place.bottom - place.top);
  }
}

TEST(Win32ToolkitTest, TheVersionDialogShowsEachLabelWholeOnOneLineAtItsPlace) {
  const DialogLayout layout = app::VersionDialogLayout();
  ExpectEveryLabelShowsItsWholeText(layout, LabelsOfTheOpenDialog(layout));
}

TEST(Win32ToolkitTest, ALabelsFontIsMadeSmallerOnlyWhereItsTextWouldNotFit) {
  DialogLayout layout = app::VersionDialogLayout();
  layout.labels = {
      // a face no system has, too large for its label
      {{1515, 525, 1515, 285}, "Version 10.20.30", {"No Such Face At All", 20, true, false}},
      // the same face with room to spare
      {{735, 195, 2400, 600}, "A", {"No Such Face At All", 9.75, true, false}},
      // the dialog's own font, too wide
      {{780, 930, 600, 225}, "a notice far too long for its label", {}},
  };
  const std::vector<SeenLabel> seen = LabelsOfTheOpenDialog(layout);
  ExpectEveryLabelShowsItsWholeText(layout, seen);
  ASSERT_EQ(seen.size(), 3u);
  const double dpi = SystemDpi();
  EXPECT_LT(seen[0].fontHeight, std::lround(20 * dpi / 72));
  EXPECT_EQ(seen[1].fontHeight, std::lround(9.75 * dpi / 72));
}

}  // namespace
}  // namespace toolkit::win32
