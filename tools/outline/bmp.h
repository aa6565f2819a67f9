#pragma once
// Uncompressed 24-bit BMP files: the format the bone pictures are drawn in.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/picture.h"

namespace outline {

// A picture as true colours, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<model::Rgb> pixels;  // width * height, row by row from the top

  model::Rgb At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  model::Rgb& At(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A file that cannot be read as a picture; what() names the file and the reason.
class BmpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the bytes of a BMP file with a BITMAPINFOHEADER (or a later, longer header),
// 24 bits per pixel, no compression, rows bottom-up or top-down. `name` only goes into the
// messages. Throws BmpError for anything else.
Image DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name);

// Reads and decodes a file; the messages name the path as given.
Image ReadBmp(const std::filesystem::path& path);

enum class RowOrder { kBottomUp, kTopDown };

// The bytes of a 24-bit BMP file with a 40-byte BITMAPINFOHEADER holding the image.
std::vector<std::uint8_t> EncodeBmp(const Image& image, RowOrder order = RowOrder::kBottomUp);

// Writes EncodeBmp's bytes; throws BmpError when the file cannot be written.
void WriteBmp(const std::filesystem::path& path, const Image& image,
              RowOrder order = RowOrder::kBottomUp);

}  // namespace outline
