/*
 * Expands palette pictures into 24-bit bitmaps and keeps each under its picture's address and
 * scale. The map goes on owning the handles it gives out, so callers must not delete them.
 */
#include "toolkit/win32/picture_bitmap.h"

#include <cstddef>
#include <cstdint>

namespace toolkit::win32 {

UniqueBitmap MakePictureBitmap(const model::Picture& picture, int scale) {
  const int width = picture.width * scale;
  const int height = picture.height * scale;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the picture data
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;

  // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, so the stride is
  // 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  auto* rows = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = rows + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = picture.At(x / scale, y / scale);
      // An index beyond the palette takes the key colour instead of reading past the table.
      const model::Rgb colour =
          model::kPalette[index < model::kPalette.size() ? index : std::uint8_t{model::kKey}];
      *pixel++ = colour.b;
      *pixel++ = colour.g;
      *pixel++ = colour.r;
    }
  }
  return bitmap;
}

HBITMAP PictureBitmaps::Of(const model::Picture& picture, int scale) {
  // A new key starts with an empty handle; a failed creation leaves it empty, so the next call
  // tries again.
  UniqueBitmap& bitmap = bitmaps_[{&picture, scale}];
  if (!bitmap) bitmap = MakePictureBitmap(picture, scale);
  return bitmap.Get();
}

}  // namespace toolkit::win32
