#pragma once
// The 20 bones: names, order, window sizes.

#include <array>
#include <cstdint>
#include <string_view>

#include "model/character.h"

namespace model {

inline constexpr int kBoneCount = 20;
inline constexpr int kSkull = 20;  // bone index of the anchor of the skeleton

// Position k holds the name of the bone with index k + 1 (UTF-8). Also the section names
// of the settings file and the tooltip texts.
inline constexpr std::array<std::string_view, kBoneCount> BoneNames = {
    "肩甲骨L", "肩甲骨R", "肋骨1", "骨盤", "背骨", "肋骨2", "鎖骨", "腕L1", "腕L2", "腕L3",
    "腕R1",    "腕R2",    "腕R3",  "脚L1", "脚L2", "脚L3",  "脚R1", "脚R2", "脚R3", "頭蓋骨",
};

// The skull first, then the other bones by rising index.
inline constexpr std::array<int, kBoneCount> BoneOrder = {20, 1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                          10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The settings file's base name of the character this program is built for.
std::string_view IniName();

// The size table's row for a slot, or nothing for a slot outside 0..19.
const BoneSize* BoneSizeOf(int slot);

// Sets the window's Height, then its Width, from the size table; a slot outside 0..19
// changes nothing.
template <typename Window>
void SetBoneSize(int slot, Window& window) {
  if (const BoneSize* size = BoneSizeOf(slot)) {
    window.SetHeight(size->height);
    window.SetWidth(size->width);
  }
}

}  // namespace model
