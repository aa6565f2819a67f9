#pragma once
// The character data set: everything by which the two programs differ.
// Each program links exactly one definition of these (characters/NAME/).

#include <array>
#include <cstdint>
#include <string_view>

namespace model {

// A bone window's size in twips.
struct BoneSize {
  std::int32_t width;
  std::int32_t height;
};

struct CharacterData {
  // The character's name: settings file base name, program name and the version dialog's title.
  std::string_view name;
  // Window sizes by slot (0..19), twips; each is the picture's pixel size times 15.
  std::array<BoneSize, 20> sizes;
};

const CharacterData& Character();

}  // namespace model
