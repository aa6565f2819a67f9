#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/frm_version.h"
#include "bone/frm_map.h"
#include "model/outline_record.h"
#include "tests/support/recording_events.h"
#include "toolkit/win32/bone_window.h"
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
  record.Buffer[0] = {0, 0, 4, 2};
  record.Buffer[1] = {0, 2, 2, 4};
  EXPECT_NE(toolkit.CreateRegion(model::BlockOf(record)), nullptr);
  record.rdh.dwSize = 16;  // not a region header
  EXPECT_EQ(toolkit.CreateRegion(model::BlockOf(record)), nullptr);
}

TEST(WideTextTest, RoundTripsJapaneseText) {
  const std::string text = "位置情報取得 解散! ＭＳ Ｐ明朝";
  EXPECT_EQ(Narrow(Widen(text)), text);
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
};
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
  ASSERT_NE(program, nullptr);

  const HWND users = CreateWindowExW(0, L"STATIC", L"the user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     0, 0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(users, nullptr);
  SetForegroundWindow(users);
  ASSERT_EQ(GetForegroundWindow(), users);
  const HWND whileOpen = ShowAndCloseTheDialog(toolkit);
  EXPECT_NE(whileOpen, users);  // the dialog had it while it was open
  EXPECT_EQ(GetForegroundWindow(), users);

  // Nothing of the user's left in front: not the hidden window either.
  DestroyWindow(users);
  SetForegroundWindow(program);
  ShowAndCloseTheDialog(toolkit);
  EXPECT_NE(GetForegroundWindow(), program);
}

}  // namespace
}  // namespace toolkit::win32
