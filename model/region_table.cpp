#include "model/region_table.h"

namespace model {

OutlineBlock RegionEntry(int slot) {
  const RGNDATAHEADER* header = RegionTable.at(static_cast<std::size_t>(slot));
  return {reinterpret_cast<const std::byte*>(header), header->dwSize + header->nRgnSize};
}

}  // namespace model
