/*
 * Owns one bone's platform window and turns mouse presses on it into the menu, a marker move or a
 * drag. Load must run before the window is used. pMove clears the arrival flags; mMove sets them
 * once the bone stands at its offset from the skull.
 */
#include "bone/frm_map.h"

#include <cmath>
#include <exception>

namespace bone {

namespace {
// Mouse coordinates arrive as single-precision twips; the marker takes whole twips.
toolkit::Twips ToTwips(float value) {
  // Halves go to the even twip in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  return static_cast<toolkit::Twips>(std::nearbyint(static_cast<double>(value)));
}
}  // namespace

frmMap::frmMap(toolkit::Toolkit& toolkit, BoneWindowHost& host) : toolkit_(toolkit), host_(host) {}

frmMap::~frmMap() = default;

void frmMap::Load() {
  if (!window_) window_ = toolkit_.CreateBoneWindow(kFrmMapDesign, *this);
}

void frmMap::Unload() {
  if (window_) window_->Unload();
}

void frmMap::pMove() {
  bx = false;
  by = false;
}

void frmMap::mMove() {
  // Pending events run first, so the skull's position is read after any move they make.
  toolkit_.DoEvents();
  toolkit::BoneWindow& skull = host_.SkullWindow();
  const toolkit::Twips left = skull.Left() + offsetX;
  const toolkit::Twips top = skull.Top() + offsetY;
  window_->Move(left, top);
  bx = true;
  by = true;
}

void frmMap::BeginDrag(std::uint16_t button) {
  if (button != toolkit::kLeftButton) return;
  window_->BeginSystemMove();
}

void frmMap::OnMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) {
  try {
    HandleMouseDown(button, shift, x, y);
  } catch (const std::exception& failure) {
    host_.FailWithMessage(failure.what());
  }
}

void frmMap::HandleMouseDown(std::uint16_t button, std::uint16_t shift, float x, float y) {
  if (button == toolkit::kRightButton) {
    host_.PopupMenuFrom(*this);
    return;
  }
  if (button != toolkit::kLeftButton) return;
  // Equality, not a bit test: Shift with another modifier goes on to the drag.
  if (shift == toolkit::kShiftMask) {
    // Shift alone places the marker, and only in setup mode.
    if (host_.SetupMode()) window_->MoveMarker(ToTwips(x), ToTwips(y));
    return;
  }
  BeginDrag(button);
  host_.RestackBones();
}

}  // namespace bone
