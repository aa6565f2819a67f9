#include "bone/bone_setup.h"

#include "model/bone_catalogue.h"
#include "model/picture.h"
#include "model/region_table.h"
#include "bone/frm_map.h"

namespace bone {

const model::Picture& frm_RGN_Picture::pPicture(int slot) {
  loaded_ = true;
  return model::BonePicture(slot);
}

void ApplyRegion(int slot, frmMap& form, toolkit::Toolkit& toolkit) {
  // The block is exactly the header and the rectangles in use: dwSize + nRgnSize bytes.
  const model::OutlineBlock entry = model::RegionEntry(slot);
  std::unique_ptr<toolkit::Region> region = toolkit.CreateRegion(entry);
  if (!region) {
    toolkit.ShowMessage(kRegionReadFailed, model::IniName());
    toolkit.EndProgram();
  }
  if (!form.Window().SetRegion(std::move(region))) {
    toolkit.ShowMessage(kRegionSetFailed, model::IniName());
    toolkit.EndProgram();
  }
}

void SetBonePicture(int slot, frmMap& form, frm_RGN_Picture& pictures) {
  form.Window().SetPicture(pictures.pPicture(slot));
}

}  // namespace bone
