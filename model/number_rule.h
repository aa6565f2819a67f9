#pragma once
// The number rule: how a stored value turns into a signed 32-bit integer of twips.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// The text's leading number (blanks, tabs and line feeds ignored wherever they stand; sign,
// digits, decimal point, E or D exponent; &H hexadecimal and &O octal), rounded to the
// nearest integer with halves to even. A text that does not begin with a number gives 0.
// Nothing (std::nullopt) means overflow: the value lies outside the signed 32-bit range.
std::optional<std::int32_t> NumberValue(std::string_view text);

// Decimal digits with a leading "-" for negative values: the form in which positions are written.
std::string IntegerText(std::int32_t value);

}  // namespace model
