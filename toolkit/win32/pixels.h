#pragma once
// Twips and pixels: 15 twips to the pixel; the window manager works in pixels.

#include "toolkit/toolkit.h"

namespace toolkit::win32 {

// The nearest pixel, a value exactly halfway going to the even one.
constexpr int ToPixels(Twips twips) {
  int quotient = twips / kTwipsPerPixel;
  int remainder = twips % kTwipsPerPixel;
  if (remainder < 0) {
    remainder += kTwipsPerPixel;
    --quotient;
  }
  const int twice = 2 * remainder;
  if (twice > kTwipsPerPixel || (twice == kTwipsPerPixel && quotient % 2 != 0)) ++quotient;
  return quotient;
}

constexpr Twips ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

static_assert(ToPixels(0) == 0 && ToPixels(7) == 0 && ToPixels(8) == 1 && ToPixels(15) == 1);
static_assert(ToPixels(-7) == 0 && ToPixels(-8) == -1 && ToPixels(-15) == -1);
static_assert(ToPixels(4590) == 306 && ToPixels(2685) == 179);

}  // namespace toolkit::win32
