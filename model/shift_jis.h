#pragma once
// Section names are stored as Shift_JIS (code page 932) bytes on every platform, so files
// written on Japanese Windows are read everywhere.

#include <optional>
#include <string>
#include <string_view>

namespace model {

// UTF-8 -> Shift_JIS for ASCII and the characters of the program's own texts (the bone
// names). Nothing for a text with any other character.
std::optional<std::string> ToShiftJis(std::string_view utf8);

// True if the byte starts a double-byte character; the byte after it is never a bracket,
// an equals sign, a backslash or a letter of its own.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace model
