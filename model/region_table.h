#pragma once
// RegionTable: the 20 outlines of the character, filled once at start-up by LoadRegionData.
// The table itself and the constant outline data live in the character's generated
// outline_data.cpp; these templates are the glue it uses.

#include <cstddef>
#include <span>

#include "model/outline_record.h"

namespace model {

// Stores the character's constant outlines into RegionTable, entry 0 to 19. Cannot fail.
void LoadRegionData();

// Entry k (slot 0..19) of RegionTable as a complete RGNDATA block.
OutlineBlock RegionEntry(int slot);

// The fixed rectangle capacity of every record: one more than the largest count.
std::size_t RegionCapacity();

// The record of entry k including the unused positions, for checks of the table itself.
std::span<const std::byte> RegionRecordBytes(int slot);

template <std::size_t Capacity>
using RegionTableOf = std::array<OutlineRecord<Capacity>, 20>;

// The compiled-in outline of one slot: its header and where its rectangles start in the
// character's rectangle array.
struct OutlineSource {
  RGNDATAHEADER header;
  std::size_t firstRect;
};

template <std::size_t Capacity>
void StoreOutlines(RegionTableOf<Capacity>& table, std::span<const OutlineSource, 20> sources,
                   std::span<const RECT> rects) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    const OutlineSource& source = sources[k];
    table[k].rdh = source.header;
    for (std::size_t i = 0; i < source.header.nCount; ++i) {
      table[k].Buffer[i] = rects[source.firstRect + i];
    }
  }
}

}  // namespace model
