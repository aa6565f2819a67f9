#pragma once
// RegionTable: the 20 outlines of the character, constant data generated from its pictures
// (characters/NAME/outline_data.cpp), each coordinate a byte (every picture is smaller than
// 256 pixels): a quarter of the size of RGNDATA's rectangles. RegionEntry makes the complete
// RGNDATA block the platforms take.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/outline_record.h"

namespace model {

struct CompactRect {
  std::uint8_t left, top, right, bottom;  // pixels of the bone window; right, bottom exclusive
};

struct CompactOutline {
  CompactRect bound;      // rcBound
  std::uint16_t count;    // nCount
  const CompactRect* rects;
};

// Entry k: the outline of slot k (0..19).
extern const std::array<CompactOutline, 20> RegionTable;

// A complete RGNDATA block: the header directly followed by its rectangles.
class RegionRecord {
 public:
  explicit RegionRecord(const CompactOutline& outline);
  // Valid while the record lives.
  OutlineBlock Block() const {
    return {bytes_.data(), static_cast<std::uint32_t>(bytes_.size())};
  }
  operator OutlineBlock() const { return Block(); }  // NOLINT: the record is the block
  const RGNDATAHEADER& Header() const { return Block().Header(); }

 private:
  std::vector<std::byte> bytes_;
};

// Entry k (slot 0..19) of RegionTable as a complete RGNDATA block: dwSize + nRgnSize bytes.
RegionRecord RegionEntry(int slot);

}  // namespace model
