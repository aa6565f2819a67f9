#include "toolkit/win32/dpi.h"

#include "toolkit/twips.h"
#include "toolkit/win32/system_function.h"
#include "toolkit/win32/unique_handle.h"

namespace toolkit::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

UINT SystemDpi() {
  // The same for the whole process: asked once. Under Wine each screen DC after a window
  // change costs a round trip to the server, and every bone asks as it is made.
  static UINT dpi = 0;
  if (dpi == 0) {
    const WindowDCScope screen(nullptr);
    if (screen.DC()) dpi = static_cast<UINT>(GetDeviceCaps(screen.DC(), LOGPIXELSY));
    if (dpi == 0) dpi = static_cast<UINT>(kBaseDpi);
  }
  return dpi;
}

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow =
      SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  return SystemDpi();
}

UINT MonitorDpi(HMONITOR monitor) {
  static const auto getDpiForMonitor =
      SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (getDpiForMonitor != nullptr && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) &&
      x > 0) {
    return x;
  }
  return SystemDpi();
}

int ScaleOfDpi(UINT dpi, int fixedScale) {
  return fixedScale > 0 ? fixedScale : BoneScaleOfDpi(static_cast<int>(dpi));
}

}  // namespace toolkit::win32
