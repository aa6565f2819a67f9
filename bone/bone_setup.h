#pragma once
// Preparing a bone window: its outline and its picture (mod_RGN_Proc).

#include "toolkit/toolkit.h"

namespace bone {

class frmMap;

// The hidden store of the 20 bone pictures, pPicture 0..19; loaded on first use.
class frm_RGN_Picture {
 public:
  const model::Picture& pPicture(int slot);
  void Unload() { loaded_ = false; }
  bool Loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

// The two fatal messages of ApplyRegion.
inline constexpr const char* kRegionReadFailed = "It failed in reading of region data.";
inline constexpr const char* kRegionSetFailed = "It failed in plastic surgery of a window.";

// Cuts the window to the outline of the slot. If the platform refuses the outline, shows the
// message in a box captioned with the program's name and ends the program at once.
void ApplyRegion(int slot, frmMap& form, toolkit::Toolkit& toolkit);

// Gives the window the picture of the slot.
void SetBonePicture(int slot, frmMap& form, frm_RGN_Picture& pictures);

}  // namespace bone
