#pragma once
// The fixed modal dialog of a DialogLayout: a dialog template in memory without controls; the
// controls are made at their places in pixels when it opens.

#include <vector>

#include "toolkit/toolkit.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {

class LayoutDialog {
 public:
  // icon: the program's icon resource, loaded at the sizes the dialog's DPI asks for.
  LayoutDialog(const DialogLayout& layout, const wchar_t* icon);
  LayoutDialog(const LayoutDialog&) = delete;
  LayoutDialog& operator=(const LayoutDialog&) = delete;

  // Returns when the dialog has been closed. The owner keeps it off the task bar.
  void ShowModal(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog();
  void OnPaint();
  // The label's font, made smaller where the system's face for it would not fit its text.
  HFONT FontOf(const DialogLabel& label, const LOGFONTW& defaultFont);

  const DialogLayout& layout_;
  const wchar_t* iconResource_;
  UINT dpi_;  // the system's, which the dialog follows
  HWND dialog_ = nullptr;
  UniqueIcon picture_;  // at the size of the layout's icon place
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
  UniqueFont defaultFont_;
  std::vector<UniqueFont> fonts_;
};

}  // namespace toolkit::win32
