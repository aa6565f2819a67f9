/*
 * Narrows an in-place rewrite to one span: pads the new bytes, then trims what matches the old
 * ones at either end.
 */
#include "platform/in_place.h"

#include <algorithm>

namespace platform {

InPlaceWrite PlanInPlaceWrite(std::string_view bytes, std::string_view old, std::size_t oldLength,
                              std::string_view filler) {
  InPlaceWrite write;
  write.padded.assign(bytes);
  while (write.padded.size() < oldLength && !filler.empty()) write.padded.append(filler);
  // Cuts the last filler's overshoot; with an empty filler the padding is zero bytes.
  write.padded.resize(std::max(bytes.size(), oldLength));
  write.to = write.padded.size();
  if (old.size() != oldLength) return write;
  // Bytes the old file holds already need not be written again.
  const std::size_t common = std::min(write.padded.size(), old.size());
  while (write.from < common && write.padded[write.from] == old[write.from]) ++write.from;
  // Only at equal lengths do the ends line up: old "abcd" and new "abXd" give [2, 3).
  if (write.to == old.size()) {
    while (write.to > write.from && write.padded[write.to - 1] == old[write.to - 1]) --write.to;
  }
  return write;
}

}  // namespace platform
