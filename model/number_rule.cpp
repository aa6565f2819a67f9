#include "model/number_rule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace model {

namespace {

// Reads a text the way the number rule does: blanks, tabs and line feeds do not count
// wherever they stand.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // The next character that counts, or -1 at the end.
  int Peek() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
      ++pos_;
    }
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
  }
  void Next() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

int DigitValue(int c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

// &H... or &O... after the ampersand: an integer of that base; 0 without a known prefix.
std::optional<std::int32_t> BasedInteger(Scanner& scan) {
  int base = 0;
  const int prefix = scan.Peek();
  if (prefix == 'H' || prefix == 'h') base = 16;
  if (prefix == 'O' || prefix == 'o') base = 8;
  if (base == 0) return 0;
  scan.Next();
  std::int64_t value = 0;
  for (int digit; (digit = DigitValue(scan.Peek(), base)) >= 0; scan.Next()) {
    value = value * base + digit;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Significant digits kept: more than any decimal text needs to round to the nearest
// double correctly (767); a further non-zero digit only has to tip a tie, so it is kept
// as one sticky digit. This bounds the work whatever the text's length.
constexpr std::size_t kMaxDigits = 800;
constexpr std::int64_t kMaxExponent = 1'000'000'000;

// Nearest integer, halves to the even one. value is finite and well inside int64.
double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;  // exact for every double of this size
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<std::int32_t> DecimalNumber(Scanner& scan) {
  bool negative = false;
  if (scan.Peek() == '+' || scan.Peek() == '-') {
    negative = scan.Peek() == '-';
    scan.Next();
  }
  // The number is digits * 10^exponent, digits without leading zeros.
  std::string digits;
  std::int64_t exponent = 0;
  bool sticky = false;
  auto take = [&](int c, bool fractional) {
    if (digits.empty() && c == '0') {
      if (fractional) --exponent;
    } else if (digits.size() < kMaxDigits) {
      digits.push_back(static_cast<char>(c));
      if (fractional) --exponent;
    } else {
      if (!fractional) ++exponent;
      if (c != '0') sticky = true;
    }
  };
  for (; IsDigit(scan.Peek()); scan.Next()) take(scan.Peek(), false);
  if (scan.Peek() == '.') {
    scan.Next();
    for (; IsDigit(scan.Peek()); scan.Next()) take(scan.Peek(), true);
  }
  const int marker = scan.Peek();
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    scan.Next();
    bool negativeExponent = false;
    if (scan.Peek() == '+' || scan.Peek() == '-') {
      negativeExponent = scan.Peek() == '-';
      scan.Next();
    }
    std::int64_t written = 0;
    for (; IsDigit(scan.Peek()); scan.Next()) {
      written = std::min(written * 10 + (scan.Peek() - '0'), kMaxExponent);
    }
    exponent += negativeExponent ? -written : written;
  }
  if (digits.empty()) return 0;

  // Decide far-off magnitudes here, so the conversion below never leaves double's range.
  const std::int64_t leadingPower = static_cast<std::int64_t>(digits.size()) - 1 + exponent;
  if (leadingPower > 10) return std::nullopt;  // at least 10^11
  if (leadingPower < -1) return 0;             // below 0.1
  if (sticky) {
    digits.push_back('1');
    --exponent;
  }
  digits.push_back('e');
  char buffer[24];
  digits.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, exponent).ptr);
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);

  const double rounded = RoundHalfEven(negative ? -value : value);
  if (rounded < kInt32Min || rounded > kInt32Max) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

std::optional<std::int32_t> NumberValue(std::string_view text) {
  Scanner scan(text);
  if (scan.Peek() == '&') {
    scan.Next();
    return BasedInteger(scan);
  }
  return DecimalNumber(scan);
}

std::string IntegerText(std::int32_t value) {
  char buffer[16];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace model
