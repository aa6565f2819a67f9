// Fuzz target: the number rule on arbitrary text. Checks, besides the sanitizers: short texts
// give what a plain reference gives (blanks removed, a regular expression, strtod, rint), and
// every integer's text reads back as that integer.

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "model/number_rule.h"

namespace {

// The negated test also turns away NaN, for which both comparisons are false. It must come before
// the cast, since converting an out-of-range double to an integer is undefined.
std::optional<std::int32_t> InRange(double value) {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Reference(const std::string& raw) {
  std::string text;
  for (char c : raw) {
    if (c != ' ' && c != '\t' && c != '\n') text.push_back(c);
  }
  std::smatch match;
  static const std::regex based("^&([HhOo])([0-9A-Fa-f]*)");
  if (std::regex_search(text, match, based)) {
    const int base = match[1].str() == "H" || match[1].str() == "h" ? 16 : 8;
    // Summing in a double lets long digit runs grow past the range and be refused instead of
    // wrapping. "&H1F" gives 31, "&O18" stops at the 8 and gives 1, and "&H" alone gives 0.
    double value = 0;
    for (char c : match[2].str()) {
      const int digit =
          std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
      if (digit >= base) break;
      value = value * base + digit;
    }
    return InRange(value);
  }
  if (!text.empty() && text[0] == '&') return 0;
  // Each part is optional and the end is not anchored, so the longest numeric start counts:
  // "12abc" reads as 12.
  static const std::regex decimal("^([+-]?)([0-9]*)(\\.[0-9]*)?([EeDd][+-]?[0-9]+)?");
  if (!std::regex_search(text, match, decimal)) return 0;
  const std::string fraction = match[3].str();
  if (match[2].length() == 0 && fraction.size() <= 1) return 0;  // no digit at all
  std::string exponent = match[4].str();
  // strtod does not know D as an exponent letter, so "1D3" becomes "1e3".
  if (!exponent.empty()) exponent[0] = 'e';
  const std::string number = match[1].str() + match[2].str() + fraction + exponent;
  const double value = std::strtod(number.c_str(), nullptr);  // "C" locale: none is set
  // Ties go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
  std::fesetround(FE_TONEAREST);
  return InRange(std::nearbyint(value));
}

void Check(bool ok, const char* what, const std::string& text) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s for \"%s\"\n", what, text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> value = model::NumberValue(text);
  if (size <= 64) Check(value == Reference(text), "agrees with the reference", text);

  std::int32_t integer = 0;
  // Inputs under four bytes leave the remaining bytes zero, so empty input tests 0.
  std::memcpy(&integer, data, std::min(size, sizeof integer));
  Check(model::NumberValue(model::IntegerText(integer)) == integer, "integer text reads back",
        model::IntegerText(integer));
  return 0;
}
