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
  const std::uint8_t* pixels;  // width * height palette indices, row by row from the top

  constexpr std::uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

// The pictures of the character this program is built for, by slot: constant data generated
// from its bitmaps (characters/NAME/picture_data.cpp).
extern const std::array<Picture, 20> BonePictures;

// The picture of a slot (0..19).
inline const Picture& BonePicture(int slot) {
  return BonePictures.at(static_cast<std::size_t>(slot));
}

}  // namespace model
