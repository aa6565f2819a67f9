#include "model/shift_jis.h"

#include <array>

namespace model {

namespace {

struct Kanji {
  char32_t code;              // Unicode code point
  unsigned char lead, trail;  // code page 932 bytes
};

// Every non-ASCII character of the bone names. Several second bytes are ASCII codes
// (']' in 肋, 'r' in 腕 and 脚, 'W' in 蓋), which is why the profile file parser must know
// where a double-byte character starts.
constexpr std::array<Kanji, 11> kKanji = {{
    {U'肩', 0x8C, 0xA8},
    {U'甲', 0x8D, 0x62},
    {U'骨', 0x8D, 0x9C},
    {U'肋', 0x98, 0x5D},
    {U'盤', 0x94, 0xD5},
    {U'背', 0x94, 0x77},
    {U'鎖', 0x8D, 0xBD},
    {U'腕', 0x98, 0x72},
    {U'脚', 0x8B, 0x72},
    {U'頭', 0x93, 0xAA},
    {U'蓋', 0x8A, 0x57},
}};

// The next code point of a UTF-8 text, or nothing if the bytes there are not valid UTF-8.
// Only the three-byte form is decoded: it is the only one the table holds.
std::optional<char32_t> NextThreeByteCharacter(std::string_view text, std::size_t& pos) {
  if (text.size() - pos < 3) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  const auto b1 = static_cast<unsigned char>(text[pos + 1]);
  const auto b2 = static_cast<unsigned char>(text[pos + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
  pos += 3;
  return static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
}

}  // namespace

std::optional<std::string> ToShiftJis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++pos;
      continue;
    }
    const std::optional<char32_t> code = NextThreeByteCharacter(utf8, pos);
    if (!code) return std::nullopt;
    const Kanji* found = nullptr;
    for (const Kanji& kanji : kKanji) {
      if (kanji.code == *code) found = &kanji;
    }
    if (!found) return std::nullopt;
    out.push_back(static_cast<char>(found->lead));
    out.push_back(static_cast<char>(found->trail));
  }
  return out;
}

}  // namespace model
