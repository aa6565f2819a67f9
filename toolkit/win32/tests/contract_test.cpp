// The bone window contract over the Win32 toolkit (under Wine in the cross build).
#include "tests/contract/bone_window_contract.h"
#include "toolkit/win32/bone_window.h"
#include "toolkit/win32/win32_toolkit.h"

namespace contract {
namespace {

// Gives the shared contract tests their access to this toolkit: it makes the presses and reads
// back place, shape and picture from the real window.
struct Win32Driver {
  toolkit::win32::Win32Toolkit win32;
  toolkit::Toolkit& Toolkit() { return win32; }
  // SendMessageW returns only after the window has handled the press, so its effects can be
  // checked at once. The point is in client pixels, and Shift and Ctrl travel as key flags in
  // wParam.
  void Press(toolkit::BoneWindow& window, std::uint16_t button, std::uint16_t shift, int x, int y) {
    WPARAM keys = 0;
    if (shift & toolkit::kShiftMask) keys |= MK_SHIFT;
    if (shift & toolkit::kCtrlMask) keys |= MK_CONTROL;
    UINT message = WM_LBUTTONDOWN;
    if (button == toolkit::kRightButton) message = WM_RBUTTONDOWN;
    if (button == toolkit::kMiddleButton) message = WM_MBUTTONDOWN;
    SendMessageW(static_cast<toolkit::win32::Win32BoneWindow&>(window).Handle(), message, keys,
                 MAKELPARAM(x, y));
  }
  static toolkit::win32::Win32BoneWindow& Bone(toolkit::BoneWindow& window) {
    // The unchecked cast holds only for windows made by the Win32 toolkit.
    return static_cast<toolkit::win32::Win32BoneWindow&>(window);
  }
  DeviceRect Pixels(toolkit::BoneWindow& window) {
    const RECT r = Bone(window).WindowRect();
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  bool InShape(toolkit::BoneWindow& window, int x, int y) {
    toolkit::win32::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    // A window without a region also yields ERROR, so every point then counts as outside.
    if (GetWindowRgn(Bone(window).Handle(), region.Get()) == ERROR) return false;
    return PtInRegion(region.Get(), x, y) != FALSE;
  }
  // What the window paints, asked for as a print of its client area into a bitmap of ours.
  std::optional<Drawing> Drawn(toolkit::BoneWindow& window) {
    const DeviceRect size = Pixels(window);
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32-bit pixels need no row padding, so one
    // pointer can run through the whole picture.
    info.bmiHeader = {sizeof(info.bmiHeader), size.width, -size.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    toolkit::win32::UniqueBitmap bitmap(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    toolkit::win32::UniqueDC dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
    SendMessageW(Bone(window).Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()),
                 PRF_CLIENT);
    // GDI may queue drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    Drawing rows(static_cast<std::size_t>(size.height));
    const auto* pixel = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x, pixel += 4) {
        // Each pixel lies in memory as blue, green, red and an unused byte, hence the reversed
        // order.
        rows[y].push_back({pixel[2], pixel[1], pixel[0]});
      }
    }
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(dc.Get(), old);
    return rows;
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BoneWindowContract, Win32Driver);

}  // namespace
}  // namespace contract
