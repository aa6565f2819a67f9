#pragma once
// The toolkit on native Windows.

#include <functional>

#include "toolkit/toolkit.h"
#include "toolkit/win32/bone_window.h"
#include "toolkit/win32/picture_bitmap.h"
#include "toolkit/win32/tool_tips.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/window.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

// A hidden top-level window (not message-only, so that it takes part in the session's end):
// it hears the session end, owns the dialogs, which keeps them off the task bar, and is the
// foreground window while the menu is open.
class ProgramWindow final : public Window {
 public:
  ProgramWindow();
  void SetUnloadHandler(std::function<void()> handler) { unload_ = std::move(handler); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnEndSession(bool ending);
  void OnClose();

  std::function<void()> unload_;
};

class Win32Toolkit final : public Toolkit {
 public:
  Win32Toolkit();

  std::string CommandLine() override;
  std::wstring ProgramFolder() override;

  std::unique_ptr<BoneWindow> CreateBoneWindow(const BoneWindowDesign& design,
                                               BoneWindowEvents& events) override;
  std::unique_ptr<Region> CreateRegion(model::OutlineBlock block) override;

  std::optional<std::size_t> PopupMenu(BoneWindow& owner, std::span<const MenuItem> items) override;
  void ShowModalDialog(const DialogLayout& layout) override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

  void DoEvents() override;
  void Sleep(unsigned milliseconds) override;

  TwipsRect PrimaryScreen() override;
  std::vector<TwipsRect> Screens() override;

  void SetScale(int scale) override { fixedScale_ = scale; }

  void SetPlatformUnloadHandler(std::function<void()> handler) override;
  [[noreturn]] void EndProgram() override;

  // The message loop after start-up; returns only if a WM_QUIT arrives.
  int RunMessageLoop();

 private:
  PictureBitmaps bitmaps_;
  ToolTips toolTips_;
  ProgramWindow programWindow_;
  BoneList bones_;

  // After the menu or the dialog: the foreground to the window that had it, never left on the
  // hidden program window.
  void GiveForegroundBack(HWND previous);
  int fixedScale_ = 0;
};

// Everything after the program's own name on a command line, as Windows splits off argv[0],
// without the blanks before it.
std::wstring TextAfterProgramName(const wchar_t* commandLine);

}  // namespace toolkit::win32
