#pragma once
// The program's one tooltip window (comctl32): every bone's label is a tool of it, so 20 bones
// cost one window, not 20. The window and the common controls come when the pointer first
// reaches a bone (or Window() is asked for); until then the tools are only remembered here.

#include <string>
#include <string_view>
#include <vector>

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
  HWND Window();  // made on first use, with every tool set so far

 private:
  struct Tool {
    HWND window;
    RECT label;
    std::wstring text;
  };
  Tool* Find(HWND window);
  // A message about the tool to the control (TTM_ADDTOOLW, TTM_DELTOOLW, ...).
  void Send(UINT message, const Tool& tool);

  std::vector<Tool> tools_;
  UniqueWindow window_;
};

}  // namespace toolkit::win32
