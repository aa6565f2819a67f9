#pragma once
// Twips and device pixels: 15 twips to the pixel at scale 1, times the display's whole-number
// scale. Every conversion takes the nearest whole number, a value exactly halfway going to the
// even one; negative positions round the same way as positive ones.

#include <cstdint>

namespace toolkit {

using Twips = std::int32_t;

inline constexpr Twips kTwipsPerPixel = 15;

namespace detail {
// numerator / denominator (denominator > 0) rounded half to even.
constexpr std::int64_t DivideRoundingHalfToEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  if (remainder < 0) {
    remainder += denominator;
    --quotient;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && (quotient & 1) != 0)) {
    ++quotient;
  }
  return quotient;
}
}  // namespace detail

// Device pixels of a length or position in twips.
constexpr int ToPixels(Twips twips, int scale = 1) {
  return static_cast<int>(detail::DivideRoundingHalfToEven(std::int64_t{twips} * scale,
                                                           kTwipsPerPixel));
}

// Twips of a length or position in device pixels.
constexpr Twips ToTwips(int pixels, int scale = 1) {
  return static_cast<Twips>(
      detail::DivideRoundingHalfToEven(std::int64_t{pixels} * kTwipsPerPixel, scale));
}

}  // namespace toolkit
