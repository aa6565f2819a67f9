#include "toolkit/win32/tool_tips.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "toolkit/win32/wide_text.h"

namespace toolkit::win32 {

namespace {

constexpr UINT_PTR kLabelTool = 1;

TTTOOLINFOW ToolOf(HWND window) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window;
  tool.uId = kLabelTool;
  return tool;
}

}  // namespace

HWND ToolTips::Window() {
  if (!window_) {
    // TTS_ALWAYSTIP: the bones are rarely the active window.
    window_.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
  }
  return window_.Get();
}

void ToolTips::Set(HWND window, const RECT& label, std::string_view text) {
  std::wstring wide = Widen(text);
  TTTOOLINFOW tool = ToolOf(window);
  tool.uFlags = 0;  // the bone relays its mouse messages
  tool.rect = label;
  tool.lpszText = wide.data();
  // Adding twice would make two tools: a tool that exists gets the new text instead.
  TTTOOLINFOW existing = ToolOf(window);
  wchar_t current[80] = {};  // the text is copied out too, up to 80 characters
  existing.lpszText = current;
  const bool known =
      SendMessageW(Window(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing));
  SendMessageW(Window(), known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
               reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::Move(HWND window, const RECT& label) {
  if (!window_) return;  // no tool yet
  TTTOOLINFOW tool = ToolOf(window);
  tool.rect = label;
  SendMessageW(window_.Get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::Remove(HWND window) {
  if (!window_ || !window) return;
  TTTOOLINFOW tool = ToolOf(window);
  SendMessageW(window_.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::HideIfShown() {
  if (window_ && IsWindowVisible(window_.Get())) SendMessageW(window_.Get(), TTM_POP, 0, 0);
}

void ToolTips::Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window_) return;
  MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  const DWORD at = GetMessagePos();
  relayed.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  SendMessageW(window_.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace toolkit::win32
