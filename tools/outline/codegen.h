#pragma once
// The character's generated sources: its outlines (outline_data.cpp) and its pictures
// (picture_data.cpp) as constant data. The same pictures always give the same text.

#include <span>
#include <string>
#include <string_view>

#include "tools/outline/outline.h"
#include "tools/outline/picture_rules.h"

namespace outline {

// outline_data.cpp: RegionTable, one constant record per bone.
std::string OutlineDataSource(std::string_view characterName,
                              std::span<const Outline, 20> outlines);

// picture_data.cpp: BonePictures, the 20 pictures as palette indices.
std::string PictureDataSource(std::string_view characterName,
                              std::span<const IndexedPicture, 20> pictures);

}  // namespace outline
