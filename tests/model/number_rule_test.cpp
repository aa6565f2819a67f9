#include "model/number_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace model {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::optional<std::int32_t> kOverflow = std::nullopt;

struct NumberCase {
  std::string text;
  std::optional<std::int32_t> value;
};

TEST(NumberRule, ReadsTheLeadingNumberRoundedHalfToEven) {
  const NumberCase cases[] = {
      // the leading number, whatever follows
      {" 12abc", 12}, {"12\r34", 12}, {"1,5", 1}, {"1.2.3", 1}, {"1E2.5", 100},
      // halves go to the even neighbour, everything else to the nearest
      {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"-3.5", -4}, {"0.5", 0}, {"1.5", 2},
      {"2.4999", 2}, {"2.50001", 3}, {"-0.4", 0}, {".51", 1}, {"1.", 1},
      // a tie once read as a double, as the value is read
      {"2.50000000000000000001", 2},
      // blanks, tabs and line feeds count nowhere
      {"1 5 0", 150}, {"\t-\n4\t2", -42}, {"1 . 5 e 2", 150}, {"& H 1 F", 31},
      // exponents
      {"1.5E2", 150}, {"1.5D2", 150}, {"1.5e+2", 150}, {"1.5d2", 150}, {"15e-1", 2},
      {"1e", 1}, {"1e+", 1}, {"0e999999999", 0}, {"1e-999999", 0},
      {"0.000000000000000000000000000000000000001e39", 1},
      {std::string(1000, '0') + "7", 7}, {"0." + std::string(1000, '0') + "1e1001", 1},
      // hexadecimal and octal
      {"&H1F", 31}, {"&h1f", 31}, {"&O17", 15}, {"&o17", 15}, {"&H7FFFFFFF", kMax},
      {"&H", 0}, {"&O8", 0}, {"&X1", 0}, {"&", 0}, {"-&H1F", 0},
      // no number
      {"", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"+-1", 0}, {"+7", 7},
      // the signed 32-bit range, and beyond it an overflow
      {"2147483647", kMax}, {"2147483648", kOverflow}, {"-2147483648", kMin},
      {"-2147483649", kOverflow}, {"2147483647.49", kMax}, {"2147483647.5", kOverflow},
      {"-2147483648.5", kMin}, {"&H80000000", kOverflow}, {"&HFFFFFFFF", kOverflow},
      {"1e10", kOverflow}, {"1D308", kOverflow}, {"1.7976931348623157E309", kOverflow},
      {"-1e999999999999", kOverflow}, {std::string(400, '9'), kOverflow},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberRule, IntegerTextIsDecimalDigitsAndReadsBack) {
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {0, "0"}, {7, "7"}, {-15, "-15"}, {7200, "7200"}, {kMax, "2147483647"}, {kMin, "-2147483648"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(IntegerText(value), text);
    EXPECT_EQ(NumberValue(IntegerText(value)), value);
  }
}

}  // namespace
}  // namespace model
