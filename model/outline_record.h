#pragma once
// The outline of one bone in the byte layout of Win32's RGNDATA: a 32-byte RGNDATAHEADER
// followed by 16-byte RECTs, so the Windows toolkit hands the block to ExtCreateRegion as it is.

#include <array>
#include <cstddef>
#include <cstdint>

namespace model {

struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;   // exclusive
  std::int32_t bottom;  // exclusive
  friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

struct RGNDATAHEADER {
  std::uint32_t dwSize;    // 32
  std::uint32_t iType;     // RDH_RECTANGLES
  std::uint32_t nCount;    // rectangles in use
  std::uint32_t nRgnSize;  // 16 * nCount
  RECT rcBound;
  friend constexpr bool operator==(const RGNDATAHEADER&, const RGNDATAHEADER&) = default;
};

inline constexpr std::uint32_t RDH_RECTANGLES = 1;

template <std::size_t Capacity>
struct OutlineRecord {
  RGNDATAHEADER rdh;
  std::array<RECT, Capacity> Buffer;
};

static_assert(sizeof(RECT) == 16);
static_assert(offsetof(RECT, left) == 0 && offsetof(RECT, top) == 4);
static_assert(offsetof(RECT, right) == 8 && offsetof(RECT, bottom) == 12);
static_assert(sizeof(RGNDATAHEADER) == 32);
static_assert(offsetof(RGNDATAHEADER, dwSize) == 0 && offsetof(RGNDATAHEADER, iType) == 4);
static_assert(offsetof(RGNDATAHEADER, nCount) == 8 && offsetof(RGNDATAHEADER, nRgnSize) == 12);
static_assert(offsetof(RGNDATAHEADER, rcBound) == 16);
static_assert(offsetof(OutlineRecord<1>, Buffer) == 32);
static_assert(sizeof(OutlineRecord<3>) == 32 + 3 * 16);

// A complete RGNDATA block: the header directly followed by nCount rectangles.
struct OutlineBlock {
  const std::byte* data;
  std::uint32_t bytes;  // dwSize + nRgnSize

  const RGNDATAHEADER& Header() const { return *reinterpret_cast<const RGNDATAHEADER*>(data); }
  const RECT* Rects() const { return reinterpret_cast<const RECT*>(data + sizeof(RGNDATAHEADER)); }

  // A rectangle block that holds what its header says: what every platform may take. Not every
  // ExtCreateRegion checks the count against the size.
  bool WellFormed() const {
    if (data == nullptr || bytes < sizeof(RGNDATAHEADER)) return false;
    const RGNDATAHEADER& header = Header();
    return header.dwSize == sizeof(RGNDATAHEADER) && header.iType == RDH_RECTANGLES &&
           header.nCount <= (bytes - sizeof(RGNDATAHEADER)) / sizeof(RECT);
  }
};

template <std::size_t Capacity>
OutlineBlock BlockOf(const OutlineRecord<Capacity>& record) {
  return {reinterpret_cast<const std::byte*>(&record), record.rdh.dwSize + record.rdh.nRgnSize};
}

}  // namespace model
