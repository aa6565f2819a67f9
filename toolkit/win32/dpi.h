#pragma once
// Dots per inch as a per-monitor aware program sees them, with the functions of newer Windows
// looked up at run time (the program still starts where they are missing: it then sees the
// system's one DPI everywhere).

#include "toolkit/win32/windows_api.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace toolkit::win32 {

// The system's DPI: what the dialogs and message boxes follow.
UINT SystemDpi();
// The DPI of the monitor the window stands on.
UINT WindowDpi(HWND window);
UINT MonitorDpi(HMONITOR monitor);

// The bones' scale: the fixed one if any (> 0), else the one of that DPI.
int ScaleOfDpi(UINT dpi, int fixedScale);

}  // namespace toolkit::win32
