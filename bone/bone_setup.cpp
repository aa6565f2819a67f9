/*
 * Sizes a bone window, cuts it to its outline and gives it its picture, tooltip and mouse area,
 * all from the slot's model data. A refused outline throws and leaves the later steps undone.
 */
#include "bone/bone_setup.h"

#include "bone/frm_map.h"
#include "model/bone_catalogue.h"
#include "model/picture.h"
#include "model/region_table.h"

namespace bone {

void ApplyRegion(int slot, frmMap& form, toolkit::Toolkit& toolkit) {
  // The block is exactly the header and the rectangles in use: dwSize + nRgnSize bytes.
  std::unique_ptr<toolkit::Region> region = toolkit.CreateRegion(model::RegionEntry(slot));
  if (!region) throw OutlineRefused(kRegionReadFailed);
  if (!form.Window().SetRegion(std::move(region))) throw OutlineRefused(kRegionSetFailed);
}

void SetBonePicture(int slot, frmMap& form) { form.Window().SetPicture(model::BonePicture(slot)); }

void PrepareBone(int slot, frmMap& form, toolkit::Toolkit& toolkit) {
  toolkit::BoneWindow& window = form.Window();
  model::SetBoneSize(slot, window);
  ApplyRegion(slot, form, toolkit);
  SetBonePicture(slot, form);
  window.SetToolTip(model::BoneNames[static_cast<std::size_t>(slot)]);
  // Reads the size back from the window, so it must follow SetBoneSize.
  window.MoveMouseArea(0, 0, window.ScaleWidth(), window.Height());
}

}  // namespace bone
