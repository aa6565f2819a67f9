#pragma once
// A bone picture as compiled-in constant data: one palette index per pixel, top row first.

#include <array>
#include <cstdint>

namespace model {

enum PictureColor : std::uint8_t { kKey = 0, kWhite = 1, kBlack = 2, kSilver = 3, kGray = 4 };

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Index -> colour. Magenta is the key colour: outside the bone.
inline constexpr std::array<Rgb, 5> kPalette = {{
    {255, 0, 255},
    {255, 255, 255},
    {0, 0, 0},
    {192, 192, 192},
    {128, 128, 128},
}};

struct Picture {
  int width;   // pixels
  int height;  // pixels
  // width * height palette indices, row by row from the top: one byte each, or with 4 bits
  // two to a byte, the first in the low half (the compiled-in pictures, half the size).
  const std::uint8_t* pixels;
  int bitsPerPixel = 8;

  constexpr std::uint8_t At(int x, int y) const {
    const int i = y * width + x;
    if (bitsPerPixel == 8) return pixels[i];
    return static_cast<std::uint8_t>((pixels[i / 2] >> (i % 2 * 4)) & 0x0F);
  }
};

// The pictures of the character this program is built for, by slot: constant data generated
// from its bitmaps (characters/NAME/picture_data.cpp).
extern const std::array<Picture, 20> BonePictures;

// The picture of a slot (0..19).
inline const Picture& BonePicture(int slot) {
  return BonePictures.at(static_cast<std::size_t>(slot));
}

}  // namespace model
