#include "toolkit/win32/tool_tips.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "toolkit/win32/common_controls.h"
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
    UseCommonControls();
    // TTS_ALWAYSTIP: the bones are rarely the active window.
    window_.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (window_) {
      for (const Tool& tool : tools_) {
        if (tool.window) Send(TTM_ADDTOOLW, tool);
      }
    }
  }
  return window_.Get();
}

ToolTips::Tool* ToolTips::Find(HWND window) {
  const auto found = std::find_if(tools_.begin(), tools_.end(),
                                  [window](const Tool& tool) { return tool.window == window; });
  return found == tools_.end() ? nullptr : &*found;
}

void ToolTips::Send(UINT message, const Tool& known) {
  TTTOOLINFOW tool = ToolOf(known.window);
  tool.uFlags = 0;  // the bone relays its mouse messages
  tool.rect = known.label;
  tool.lpszText = const_cast<wchar_t*>(known.text.c_str());  // copied by the control
  SendMessageW(window_.Get(), message, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::Set(HWND window, const RECT& label, std::string_view text) {
  // One tool per window: a window that has one gets the new text instead of a second tool.
  Tool* known = Find(window);
  const bool added = known == nullptr;
  if (added) known = &tools_.emplace_back(Tool{window, label, {}});
  known->text = Widen(text);
  if (window_) Send(added ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, *known);
}

void ToolTips::Move(HWND window, const RECT& label) {
  Tool* known = Find(window);
  if (known == nullptr) return;  // no tool yet
  known->label = label;
  if (window_) Send(TTM_NEWTOOLRECTW, *known);
}

void ToolTips::Remove(HWND window) {
  Tool* known = window ? Find(window) : nullptr;
  if (known == nullptr) return;
  if (window_) Send(TTM_DELTOOLW, *known);
  known->window = nullptr;  // left in its place, as no tool of any window
}

void ToolTips::HideIfShown() {
  if (window_ && IsWindowVisible(window_.Get())) SendMessageW(window_.Get(), TTM_POP, 0, 0);
}

void ToolTips::Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer on a bone: from here on there may be a tip to show.
  if (!Window()) return;
  MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  const DWORD at = GetMessagePos();
  relayed.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  SendMessageW(window_.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

}  // namespace toolkit::win32
