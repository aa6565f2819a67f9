#pragma once
// The reading loop both systems share.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The whole file into bytes, expected being its measured size. read(into, room) gives the
// number of bytes read, 0 at the end, or nothing on an error. False on an error or when the
// file holds more than limit bytes (it may have grown since it was measured).
template <typename Read>
bool ReadAll(Read read, std::string& bytes, std::size_t expected, std::uintmax_t limit) {
  // One byte more than measured shows a file that grew.
  bytes.resize(expected + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > limit) return false;
      bytes.resize(filled + std::max<std::size_t>(filled / 2, 4096));
    }
    const std::optional<std::size_t> got = read(bytes.data() + filled, bytes.size() - filled);
    if (!got) return false;
    if (*got == 0) break;
    filled += *got;
  }
  if (filled > limit) return false;
  bytes.resize(filled);
  return true;
}

}  // namespace platform
