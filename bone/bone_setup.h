#pragma once
// Preparing a bone window: everything it shows of its bone.

#include <stdexcept>

#include "toolkit/toolkit.h"

namespace bone {

class frmMap;

// The two fatal messages of ApplyRegion.
inline constexpr const char* kRegionReadFailed = "It failed in reading of region data.";
inline constexpr const char* kRegionSetFailed = "It failed in plastic surgery of a window.";

// The platform refused a bone's outline; the program cannot go on without it.
class OutlineRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cuts the window to the outline of the slot; throws OutlineRefused with one of the two
// messages if the platform refuses the outline.
void ApplyRegion(int slot, frmMap& form, toolkit::Toolkit& toolkit);

// Gives the window the picture of the slot.
void SetBonePicture(int slot, frmMap& form);

// Prepares the hidden window of the slot: its size, outline and picture, and its name as the
// tooltip of a mouse area that covers the whole window.
void PrepareBone(int slot, frmMap& form, toolkit::Toolkit& toolkit);

}  // namespace bone
