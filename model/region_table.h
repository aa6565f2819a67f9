#pragma once
// RegionTable: the 20 outlines of the character, constant data generated from its pictures
// (characters/NAME/outline_data.cpp).

#include <array>

#include "model/outline_record.h"

namespace model {

// Entry k (slot 0..19): the header of a complete RGNDATA block, its rectangles right after it.
extern const std::array<const RGNDATAHEADER*, 20> RegionTable;

// Entry k (slot 0..19) of RegionTable as a complete RGNDATA block: dwSize + nRgnSize bytes.
OutlineBlock RegionEntry(int slot);

}  // namespace model
