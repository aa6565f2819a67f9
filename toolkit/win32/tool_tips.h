#pragma once
// The program's one tooltip window (comctl32): every bone's label is a tool of it, so 20 bones
// cost one window, not 20.

#include <string_view>

#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

class ToolTips {
 public:
  // Adds the window's label as a tool with this text, or gives the tool the new text.
  void Set(HWND window, const RECT& label, std::string_view text);
  void Move(HWND window, const RECT& label);
  void Remove(HWND window);
  // Takes a tip off the screen if one is shown.
  void HideIfShown();
  // Hands a mouse message of a bone to the tooltip, which shows and hides its tips from them:
  // cheaper than letting the tooltip subclass every bone.
  void Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window();  // made on first use

 private:
  UniqueWindow window_;
};

}  // namespace toolkit::win32
