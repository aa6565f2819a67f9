#pragma once
// The catalogue of the character as JSON, for the drawing scripts (tools/art/): they take the
// bone names, the picture sizes and the mirror twins from here, so that those tables live only
// in the C++ sources the programs are built from.

#include <string>
#include <string_view>

#include "model/character.h"

namespace outline {

// A JSON string literal: quotes, backslashes and control characters escaped, other bytes
// (UTF-8) as they are.
std::string JsonString(std::string_view text);

// {"name", "twips_per_pixel", "skull_slot", "bones": [{"slot", "name", "width", "height"}],
//  "mirror_twins": [{"right", "left"}]}; sizes in pixels, one bone or twin per line.
std::string CatalogueJson(const model::CharacterData& character);

}  // namespace outline
