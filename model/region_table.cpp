/*
 * Widens the byte-sized outlines into RGNDATA blocks, each built in one buffer sized up front.
 */
#include "model/region_table.h"

#include <cstring>

namespace model {

namespace {

RECT Full(const CompactRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

RegionRecord::RegionRecord(const CompactOutline& outline)
    : bytes_(sizeof(RGNDATAHEADER) + sizeof(RECT) * outline.count) {
  const RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, outline.count,
                             static_cast<std::uint32_t>(sizeof(RECT) * outline.count),
                             Full(outline.bound)};
  std::memcpy(bytes_.data(), &header, sizeof header);
  for (std::size_t i = 0; i < outline.count; ++i) {
    const RECT rect = Full(outline.rects[i]);
    // Rectangles sit without gaps: number 2 starts two RECT sizes past the header.
    std::memcpy(bytes_.data() + sizeof header + i * sizeof rect, &rect, sizeof rect);
  }
}

// A slot outside 0..19 makes at() throw; the cast turns a negative one into a huge index.
RegionRecord RegionEntry(int slot) { return RegionRecord(RegionTable.at(static_cast<std::size_t>(slot))); }

}  // namespace model
