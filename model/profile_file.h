#pragma once
// A profile (INI) file read and written with the semantics of the Windows profile functions:
// sections and keys matched case-insensitively (ASCII letters only, Shift_JIS-aware), values
// trimmed and without one pair of enclosing quotes, writes that create what is missing,
// replace what exists and leave every other byte of the file as it was.
//
// Names and values here are bytes as they stand in the file (Shift_JIS for the bone names).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace model {

// The longest value handed back, in bytes; a longer one is cut, so that a file gives the same
// values here as to the Windows program, which reads no more.
inline constexpr std::size_t kMaxProfileValue = 510;

// The value of key in section within the file's bytes; nothing if the section or key is missing.
std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key);

// The file's bytes with key in section set to value. New lines end in CRLF.
std::string StoreProfileValue(std::string_view file, std::string_view section,
                              std::string_view key, std::string_view value);

// The same change made to the bytes themselves; false when they stay as they were (the key
// already held the value).
bool ApplyProfileValue(std::string& file, std::string_view section, std::string_view key,
                       std::string_view value);

// A profile file as read once: every value taken from it is what a read of the file at that
// moment gives.
struct ProfileSnapshot {
  bool read = false;  // false: the file is missing, or not a regular file we may read whole
  std::string bytes;
};

// One read of the file; only a regular file within the size limit is read.
ProfileSnapshot ReadProfileFile(const platform::Path& file);

// The stored value, trimmed, at most kMaxProfileValue bytes; empty when the file, the section
// or the key does not exist or the file could not be read.
std::string ProfileValue(const ProfileSnapshot& snapshot, std::string_view section,
                         std::string_view key);

// ProfileValue of a snapshot taken now.
std::string ReadProfileValue(const platform::Path& file, std::string_view section,
                              std::string_view key);

// One value to store: section, key and value as bytes.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Stores the values in their order into one copy of the file, which then replaces the file
// once, through a temporary file and an atomic rename: the file afterwards holds what storing
// them one by one gives, and killed at any moment it holds all of them or none. A write that
// fails (read-only file, full disk, missing folder) leaves the old file as it was and is not
// reported.
void WriteProfileValues(const platform::Path& file, std::span<const ProfileEntry> entries);

// WriteProfileValues of this one value.
void WriteProfileValue(const platform::Path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace model
