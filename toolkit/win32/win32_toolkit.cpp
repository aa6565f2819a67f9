#include "toolkit/win32/win32_toolkit.h"

#include <stdexcept>

#include "toolkit/win32/bone_window.h"
#include "toolkit/win32/common_controls.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/module_path.h"
#include "toolkit/twips.h"
#include "toolkit/win32/resource_ids.h"
#include "toolkit/win32/version_dialog.h"
#include "toolkit/win32/wide_text.h"

namespace toolkit::win32 {

namespace {

constexpr const wchar_t* kProgramWindowClass = L"ProgramWindow";

// A monitor's area in the twips of the bones that stand on it.
TwipsRect TwipsOf(const RECT& rect, int scale) {
  return {ToTwips(rect.left, scale), ToTwips(rect.top, scale),
          ToTwips(rect.right - rect.left, scale), ToTwips(rect.bottom - rect.top, scale)};
}

struct ScreenList {
  std::vector<TwipsRect> screens;
  int fixedScale;
};

}  // namespace

std::wstring TextAfterProgramName(const wchar_t* commandLine) {
  const wchar_t* p = commandLine ? commandLine : L"";
  // argv[0] ends at the first blank outside quotes; quotes only switch the quoting.
  bool quoted = false;
  while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
    if (*p == L'"') quoted = !quoted;
    ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

ProgramWindow::ProgramWindow() {
  RegisterClassOnce(kProgramWindowClass, 0, nullptr);
  if (!Create(0, kProgramWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr)) {
    throw std::runtime_error("The program window could not be created.");
  }
}

LRESULT ProgramWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      OnEndSession(wParam != FALSE);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

void ProgramWindow::OnEndSession(bool ending) {
  if (ending) OnClose();
}

// The session ends, or another program asks this one to close (taskkill without /f): the
// program is unloaded as the platform's own doing.
void ProgramWindow::OnClose() {
  if (unload_) unload_();
  ExitProcess(0);
}

Win32Toolkit::Win32Toolkit() = default;

std::string Win32Toolkit::CommandLine() { return Narrow(TextAfterProgramName(GetCommandLineW())); }

std::wstring Win32Toolkit::ProgramFolder() { return FolderOf(ModulePath()); }

std::unique_ptr<BoneWindow> Win32Toolkit::CreateBoneWindow(const BoneWindowDesign& design,
                                                           BoneWindowEvents& events) {
  return std::make_unique<Win32BoneWindow>(design, events, bitmaps_, toolTips_, bones_,
                                           fixedScale_);
}

std::unique_ptr<Region> Win32Toolkit::CreateRegion(model::OutlineBlock block) {
  if (!block.WellFormed()) return nullptr;
  // The rectangles are in picture pixels; the window scales them. Made once here as they
  // are, so that a block the system refuses is refused now.
  auto outline = std::make_unique<Win32Region>(
      std::vector<model::RECT>(block.Rects(), block.Rects() + block.Header().nCount));
  if (!outline->At(1)) return nullptr;
  return outline;
}

std::optional<std::size_t> Win32Toolkit::PopupMenu(BoneWindow&,
                                                   std::span<const MenuItem> items) {
  UniqueMenu menu(CreatePopupMenu());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].visible) continue;
    if (items[i].caption == "-") {
      AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu.Get(), MF_STRING, i + 1, Widen(items[i].caption).c_str());
    }
  }
  // The menu needs a foreground window of its own, or a click elsewhere does not close it: the
  // hidden program window, not the bone (a bone is never activated). The posted message after
  // it lets the menu close properly when it is opened again at once. Then the window the user
  // had in front has the foreground again.
  const HWND previous = GetForegroundWindow();
  const HWND program = programWindow_.Handle();
  SetForegroundWindow(program);
  POINT pointer{};
  GetCursorPos(&pointer);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       pointer.x, pointer.y, 0, program, nullptr));
  PostMessageW(program, WM_NULL, 0, 0);
  GiveForegroundBack(previous);
  if (chosen == 0) return std::nullopt;
  return chosen - 1;
}

void Win32Toolkit::ShowModalDialog(const DialogLayout& layout) {
  // Disabled bones take no input and cannot be activated while the dialog is open.
  std::vector<HWND> disabled;
  for (Win32BoneWindow* bone : bones_) {
    if (IsWindowEnabled(bone->Handle())) {
      EnableWindow(bone->Handle(), FALSE);
      disabled.push_back(bone->Handle());
    }
  }
  UseCommonControls();
  LayoutDialog dialog(layout, MAKEINTRESOURCEW(IDI_PROGRAM));
  // The dialog takes the foreground while it is open (it has a button); when it closes, the
  // system activates its owner, the hidden program window, which must not keep it (Alt+F4
  // there would end the program unsaved).
  const HWND previous = GetForegroundWindow();
  dialog.ShowModal(programWindow_.Handle());
  for (const HWND bone : disabled) EnableWindow(bone, TRUE);
  GiveForegroundBack(previous);
}

void Win32Toolkit::GiveForegroundBack(HWND previous) {
  const HWND program = programWindow_.Handle();
  if (previous != nullptr && previous != program && IsWindow(previous)) {
    SetForegroundWindow(previous);
  } else if (GetForegroundWindow() == program) {
    // Nothing of the user's was in front: the desktop then.
    SetForegroundWindow(GetShellWindow() != nullptr ? GetShellWindow() : GetDesktopWindow());
  }
}

void Win32Toolkit::ShowMessage(std::string_view text, std::string_view caption) {
  UseCommonControls();
  MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_TASKMODAL);
}

void Win32Toolkit::DoEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the message loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Toolkit::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

TwipsRect Win32Toolkit::PrimaryScreen() {
  // Windows puts the primary monitor's corner at 0, 0; asked all the same, not assumed.
  const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  const int scale = ScaleOfDpi(MonitorDpi(primary), fixedScale_);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(primary, &info)) {
    return TwipsOf({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, scale);
  }
  return TwipsOf(info.rcMonitor, scale);
}

std::vector<TwipsRect> Win32Toolkit::Screens() {
  ScreenList list{{}, fixedScale_};
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        auto& list = *reinterpret_cast<ScreenList*>(data);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info)) {
          list.screens.push_back(
              TwipsOf(info.rcMonitor, ScaleOfDpi(MonitorDpi(monitor), list.fixedScale)));
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  return list.screens;
}

void Win32Toolkit::SetPlatformUnloadHandler(std::function<void()> handler) {
  programWindow_.SetUnloadHandler(std::move(handler));
}

void Win32Toolkit::EndProgram() { ExitProcess(0); }

int Win32Toolkit::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace toolkit::win32
