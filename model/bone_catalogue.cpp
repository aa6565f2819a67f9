/*
 * Looks up the linked character's name and window sizes; slots outside 0..19 give nullptr.
 */
#include "model/bone_catalogue.h"

namespace model {

std::string_view IniName() { return Character().name; }

const BoneSize* BoneSizeOf(int slot) {
  if (slot < 0 || slot >= kBoneCount) return nullptr;
  return &Character().sizes[static_cast<std::size_t>(slot)];
}

}  // namespace model
