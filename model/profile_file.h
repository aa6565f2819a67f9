#pragma once
// A profile (INI) file read and written with the semantics of the Windows profile functions:
// sections and keys matched case-insensitively (ASCII letters only, Shift_JIS-aware), values
// trimmed and without one pair of enclosing quotes, writes that create what is missing,
// replace what exists and leave every other byte of the file as it was.
//
// Names and values here are bytes as they stand in the file (Shift_JIS for the bone names).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// The longest value handed back, in bytes: what a 511-byte buffer with its terminator holds.
inline constexpr std::size_t kMaxProfileValue = 510;

// The value of key in section within the file's bytes; nothing if the section or key is missing.
std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key);

// The file's bytes with key in section set to value. New lines end in CRLF.
std::string StoreProfileValue(std::string_view file, std::string_view section,
                              std::string_view key, std::string_view value);

// The stored value, trimmed, at most kMaxProfileValue bytes; empty when the file, the
// section or the key does not exist or the file cannot be read.
std::string ReadProfileValue(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

// Stores the value through a temporary file and an atomic rename. A write that fails
// (read-only file, full disk, missing folder) leaves the old file as it was and is not reported.
void WriteProfileValue(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace model
