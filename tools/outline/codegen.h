#pragma once
// The character's generated sources: its outlines (outline_data.cpp) and its pictures
// (picture_data.cpp) as constant data. The same pictures always give the same text.

#include <span>
#include <string>
#include <string_view>

#include "tools/outline/outline.h"
#include "tools/outline/picture_rules.h"

namespace outline {

// One more than the largest rectangle count, so the last position of every record stays zero.
std::size_t CapacityOf(std::span<const Outline, 20> outlines);

// outline_data.cpp: the outlines, RegionTable and the functions that fill and read it.
std::string OutlineDataSource(std::string_view characterName,
                              std::span<const Outline, 20> outlines);

// picture_data.cpp: the 20 pictures as palette indices and BonePicture.
std::string PictureDataSource(std::string_view characterName,
                              std::span<const IndexedPicture, 20> pictures);

}  // namespace outline
