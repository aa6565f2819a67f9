#pragma once
// The glue of the character's generated picture data: a picture written as one letter per pixel,
// turned into palette indices at compile time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "model/picture.h"

namespace model {

// One letter per pixel: . key colour (outside the bone), W white, K black, S silver, G gray.
constexpr std::uint8_t IndexOf(char letter) {
  switch (letter) {
    case '.':
      return kKey;
    case 'W':
      return kWhite;
    case 'K':
      return kBlack;
    case 'S':
      return kSilver;
    case 'G':
      return kGray;
    default:
      throw std::invalid_argument("not a picture letter");
  }
}

// The letters as 4-bit palette indices, two pixels to a byte, the first in the low half.
template <int Width, int Height, std::size_t N>
constexpr std::array<std::uint8_t, (std::size_t{Width * Height} + 1) / 2> Pixels(
    const char (&rows)[N]) {
  static_assert(N == std::size_t{Width * Height} + 1, "rows do not match the size");
  std::array<std::uint8_t, (std::size_t{Width * Height} + 1) / 2> pixels{};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    pixels[i / 2] = static_cast<std::uint8_t>(pixels[i / 2] | IndexOf(rows[i]) << (i % 2 * 4));
  }
  return pixels;
}

}  // namespace model
