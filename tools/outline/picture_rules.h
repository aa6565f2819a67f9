#pragma once
// The rules every bone picture keeps, checked before its outline and data are generated,
// each failure said with the file and the pixel.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/character.h"
#include "model/picture.h"
#include "tools/outline/bmp.h"

namespace outline {

inline constexpr int kTwipsPerPixel = 15;

// A right-hand bone's picture is the exact left-right mirror of its left twin's.
struct MirrorTwin {
  int right;  // slot
  int left;   // slot
};
inline constexpr std::array<MirrorTwin, 7> kMirrorTwins = {
    {{1, 0}, {10, 7}, {11, 8}, {12, 9}, {16, 13}, {17, 14}, {18, 15}}};

// The picture file of a slot within a character's folder: bone00.bmp ... bone19.bmp.
std::string PictureFileName(int slot);

// The palette index of an exact colour of the palette, or nothing for any other colour.
std::optional<std::uint8_t> PaletteIndex(model::Rgb colour);

// A picture as palette indices, owning its pixels.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // top row first

  model::Picture View() const { return {width, height, pixels.data()}; }
};

// The image in palette indices; throws std::invalid_argument if a colour is not one of the
// five (CheckPicture reports those).
IndexedPicture ToIndexed(const Image& image);

// Problems of one picture: colours other than the five, a missing key border, a size other
// than width x height pixels, no bone pixel at all, or an empty row between bone rows.
// Empty when the picture keeps every rule. `name` goes first in every message.
std::vector<std::string> CheckPicture(std::string_view name, const Image& image, int width,
                                      int height);

// Problems of a right-hand picture that is not the exact mirror of its left twin.
std::vector<std::string> CheckMirror(std::string_view rightName, const Image& right,
                                     std::string_view leftName, const Image& left);

// The 20 pictures of a character's folder, read and checked against the catalogue's sizes.
struct CharacterPictures {
  std::array<std::optional<Image>, 20> images;  // nothing where the file could not be read
  std::vector<std::string> problems;            // empty when all 20 keep every rule
};

CharacterPictures ReadCharacterPictures(const std::filesystem::path& folder,
                                        std::span<const model::BoneSize, 20> sizes);

}  // namespace outline
