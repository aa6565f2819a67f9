#pragma once
// Twips <-> pixels at 15 twips to the pixel. Every window position and size the program sees
// is a whole number of pixels, so reading back gives pixels * 15.

#include <cstdint>

#include "toolkit/toolkit.h"

namespace toolkit::qt {

// The nearest pixel, a value exactly halfway going to the even one; negative positions round
// the same way as positive ones.
constexpr int ToPixels(Twips twips) {
  std::int64_t quotient = twips / kTwipsPerPixel;
  std::int64_t remainder = twips % kTwipsPerPixel;
  if (remainder < 0) {
    remainder += kTwipsPerPixel;
    --quotient;
  }
  if (2 * remainder > kTwipsPerPixel || (2 * remainder == kTwipsPerPixel && (quotient & 1) != 0)) {
    ++quotient;
  }
  return static_cast<int>(quotient);
}

constexpr Twips ToTwips(int pixels) { return static_cast<Twips>(pixels) * kTwipsPerPixel; }

}  // namespace toolkit::qt
