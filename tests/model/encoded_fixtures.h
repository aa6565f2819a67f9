#pragma once
// One small settings file in every form an editor leaves it in: Notepad's "Unicode" (UTF-16LE
// with its mark), UTF-16BE, UTF-8 with its mark, Shift_JIS with CR-only line ends, and a
// UTF-8 mark before Shift_JIS text. The bytes are made here from the lines, independently of
// the program's own conversions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/shift_jis.h"

namespace test {

enum class Form { kUtf16Le, kUtf16Be, kUtf8Mark, kShiftJis, kShiftJisAfterUtf8Mark };

struct EncodedFixture {
  const char* what;
  Form form;
  std::string_view lineEnd;
};

inline const EncodedFixture kEncodedFixtures[] = {
    {"UTF-16LE with its mark, as Notepad saves \"Unicode\"", Form::kUtf16Le, "\r\n"},
    {"UTF-16LE with CR-only line ends", Form::kUtf16Le, "\r"},
    {"UTF-16BE with its mark", Form::kUtf16Be, "\r\n"},
    {"UTF-8 with its mark", Form::kUtf8Mark, "\r\n"},
    {"Shift_JIS with CR-only line ends", Form::kShiftJis, "\r"},
    {"a UTF-8 mark before Shift_JIS text", Form::kShiftJisAfterUtf8Mark, "\r\n"},
};

// The file's lines (UTF-8 here), with the traps a reader must pass: blanks, quotes, another
// letter case, a section of ASCII names between the bone names.
inline const std::vector<std::string_view> kFixtureLines = {
    "[頭蓋骨]", "X = 1500 ", "Y=900", "[Options]", "Scale=2", "[背骨]", "x=-450", "Y=\"600\"",
};

// The same file after the values a save stores: the skull's X, the spine's Y (quoted before)
// and a bone new to the file.
inline const std::vector<std::string_view> kFixtureLinesAfterSave = {
    "[頭蓋骨]", "X = 1650 ", "Y=900", "[Options]", "Scale=2", "[背骨]", "x=-450", "Y=630",
    "[骨盤]",   "X=7",
};

struct StoredValue {
  std::string_view section, key, value;
};
inline const StoredValue kFixtureValues[] = {
    {"頭蓋骨", "X", "1500"}, {"頭蓋骨", "Y", "900"},  {"Options", "Scale", "2"},
    {"背骨", "X", "-450"},   {"背骨", "Y", "600"},    {"骨盤", "X", ""},
};

// UTF-8 to UTF-16 code units; the fixtures hold characters of the basic plane only.
inline std::u16string Utf16Of(std::string_view text) {
  std::u16string units;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    std::uint32_t code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (text[at + i] & 0x3F);
    units.push_back(static_cast<char16_t>(code));
    at += length;
  }
  return units;
}

inline std::string Encoded(const EncodedFixture& fixture, const std::vector<std::string_view>& lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append(fixture.lineEnd);
  std::string bytes;
  switch (fixture.form) {
    case Form::kUtf16Le:
    case Form::kUtf16Be: {
      const bool big = fixture.form == Form::kUtf16Be;
      bytes = big ? "\xFE\xFF" : "\xFF\xFE";
      for (const char16_t unit : Utf16Of(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
      }
      return bytes;
    }
    case Form::kUtf8Mark:
      return "\xEF\xBB\xBF" + text;
    case Form::kShiftJis:
      return model::ToShiftJis(text).value();
    case Form::kShiftJisAfterUtf8Mark:
      return "\xEF\xBB\xBF" + model::ToShiftJis(text).value();
  }
  return bytes;
}

}  // namespace test
