#pragma once
// Twips and device pixels: 15 twips to the pixel at scale 1, times the display's whole-number
// scale. Every conversion takes the nearest whole number, a value exactly halfway going to the
// even one; negative positions round the same way as positive ones.
//
// The bones' scale is whole so that every picture pixel becomes an s x s block: pixel art
// stays crisp, and the outline, scaled by s, is still exactly the picture's.

#include <cstdint>

namespace toolkit {

using Twips = std::int32_t;

inline constexpr Twips kTwipsPerPixel = 15;
inline constexpr Twips kTwipsPerInch = 1440;
// Dots per inch at scale 1.
inline constexpr int kBaseDpi = 96;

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

// Device pixels of a length or position in twips at a display's dots per inch (the dialog's
// layout, which follows the display's exact DPI): twips x dpi / 1440. At 96 x s DPI this is
// ToPixels(twips, s).
constexpr int ToPixelsAtDpi(Twips twips, int dpi) {
  return static_cast<int>(
      detail::DivideRoundingHalfToEven(std::int64_t{twips} * dpi, kTwipsPerInch));
}

// The bones' whole-number scale for a display scale (its DPI / 96, or what the desktop sets):
// the nearest whole number, halves going up, at least 1.
constexpr int BoneScale(double displayScale) {
  const double rounded = displayScale + 0.5;
  if (!(rounded >= 2.0)) return 1;  // also a scale that is not a number
  if (rounded >= 1e6) return 1000000;
  return static_cast<int>(rounded);
}

constexpr int BoneScaleOfDpi(int dpi) { return BoneScale(static_cast<double>(dpi) / kBaseDpi); }

}  // namespace toolkit
