// The bone window contract over the Win32 toolkit (under Wine in the cross build).
#include "tests/contract/bone_window_contract.h"
#include "toolkit/win32/bone_window.h"
#include "toolkit/win32/win32_toolkit.h"

namespace contract {
namespace {

struct Win32Driver {
  toolkit::win32::Win32Toolkit win32;
  toolkit::Toolkit& Toolkit() { return win32; }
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
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BoneWindowContract, Win32Driver);

}  // namespace
}  // namespace contract
