#pragma once
// The rewrite of a file in place, for the folders where no temporary file can be made: what
// to write so that the file reads as the old one or the new one at every moment between the
// operations, both systems alike.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct InPlaceWrite {
  // The new bytes, padded with the filler (bytes the file's format ignores at its end) to the
  // old length where they are shorter: written over the old ones, they read as the new file
  // before the file is cut to the new length.
  std::string padded;
  // The part of padded that differs from the old bytes, written in one call: [from, to).
  std::size_t from = 0;
  std::size_t to = 0;
};

// old: the old file's bytes as read under the save's lock, or nothing known of them (an old
// part that does not have the old length is taken as unknown, and everything is written).
InPlaceWrite PlanInPlaceWrite(std::string_view bytes, std::string_view old, std::size_t oldLength,
                              std::string_view filler);

}  // namespace platform
