// The program file's icon as Explorer, the task switcher and the dialog take it: an image for
// every size Windows asks for, each the character's drawing at that size, never stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "test_programs.h"  // generated: the programs of this build
#include "toolkit/win32/resource_ids.h"
#include "toolkit/win32/unique_handle.h"
#include "toolkit/win32/wide_text.h"
#include "toolkit/win32/windows_api.h"

namespace toolkit::win32 {
namespace {

// A decoded image: 0xAARRGGBB a pixel, rows from the top; transparent pixels are 0.
struct Image {
  int size = 0;
  int bits = 0;  // as the icon directory has it
  bool png = false;
  // Stays empty when the system could not decode the image, so check it before calling At.
  std::vector<std::uint32_t> pixels;

  // Rows follow one another without padding: in a 32 pixel image (1, 2) is element 2 * 32 + 1 =
  // 65. Nothing checks the range.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

#pragma pack(push, 2)
// Packed to two bytes because the entries in the resource are 14 bytes apart. With default
// alignment the DWORD would round the struct up to 16, and every entry after the first would be
// read from the wrong place.
struct GroupIconEntry {  // GRPICONDIRENTRY
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

struct LibraryTraits {
  static void Close(HMODULE module) { FreeLibrary(module); }
};
using UniqueLibrary = UniqueHandle<HMODULE, LibraryTraits>;

// Has GDI convert the bitmap to 32 bits a pixel, whatever its own depth. A monochrome mask
// therefore comes out as 0 for black and 0xFFFFFF for white, which Decode relies on.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, int size) {
  BITMAPINFO info{};
  // The negative height asks for rows from the top, as Image keeps them; a positive one would give
  // them bottom up. At 32 bits a row needs no padding, so size * size elements hold it all.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(size), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The system's own decoding of one image of the icon: colours and, from the alpha channel or
// else the mask, which pixels are transparent.
Image Decode(const BYTE* data, DWORD bytes, int size, int bits) {
  static constexpr BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, so that data shorter than the signature is not read past its end.
  Image image{size, bits, bytes >= 8 && std::equal(data, data + 8, kPngSignature), {}};
  // TRUE asks for an icon rather than a cursor, and 0x00030000 is the format version the function
  // expects. Passing the directory's own size keeps the system from scaling the image.
  const HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(data), bytes, TRUE, 0x00030000,
                                              size, size, LR_DEFAULTCOLOR);
  if (!icon) return image;
  ICONINFO parts{};
  GetIconInfo(icon, &parts);
  // GetIconInfo makes new bitmaps that the caller must delete; DestroyIcon does not free them.
  UniqueBitmap colour(parts.hbmColor), mask(parts.hbmMask);
  image.pixels = PixelsOf(colour.Get(), size);
  const std::vector<std::uint32_t> transparent = PixelsOf(mask.Get(), size);
  // An image without an alpha channel decodes with alpha 0 in every pixel. Only then does the mask
  // decide, where white means transparent.
  const bool alpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                 [](std::uint32_t p) { return (p >> 24) != 0; });
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const bool clear = alpha ? (image.pixels[i] >> 24) == 0 : (transparent[i] & 0xFFFFFF) != 0;
    // Brings both kinds to one form, so that images of different depth can be compared: 0x00FF0000
    // that is not clear becomes 0xFFFF0000, and a clear pixel loses whatever colour it had.
    // Partial alpha counts as opaque.
    image.pixels[i] = clear ? 0 : (image.pixels[i] | 0xFF000000u);
  }
  DestroyIcon(icon);
  return image;
}

// Every image of the program's icon, in the order of its directory.
std::vector<Image> IconImages(const wchar_t* program) {
  std::vector<Image> images;
  // Loaded for its resources only, without running the program. The resource pointers below hold
  // only while the module is loaded; Decode copies the pixels out before that ends.
  UniqueLibrary module(
      LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return images;
  const HRSRC group = FindResourceW(module.Get(), MAKEINTRESOURCEW(IDI_PROGRAM), RT_GROUP_ICON);
  if (!group) return images;
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module.Get(), group)));
  // The directory starts with three WORDs, the third being the count, so the entries begin at byte
  // 6.
  const WORD count = reinterpret_cast<const WORD*>(directory)[2];
  const auto* entries = reinterpret_cast<const GroupIconEntry*>(directory + 6);
  for (WORD i = 0; i < count; ++i) {
    const HRSRC one = FindResourceW(module.Get(), MAKEINTRESOURCEW(entries[i].id), RT_ICON);
    if (!one) continue;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module.Get(), one)));
    // The width is a single byte, which cannot hold 256; the format writes 0 for it.
    const int size = entries[i].width == 0 ? 256 : entries[i].width;
    images.push_back(Decode(data, SizeofResource(module.Get(), one), size, entries[i].bitCount));
  }
  return images;
}

// The depth is part of the search because 32 px occurs with both 4 and 32 bits. The result points
// into the vector and is null if there is no match.
const Image* Find(const std::vector<Image>& images, int size, int bits) {
  for (const Image& image : images) {
    if (image.size == size && image.bits == bits) return &image;
  }
  return nullptr;
}

TEST(ProgramIcon, HoldsTheSixteenColourDrawingAndTrueColourAtEverySizeWindowsAsksFor) {
  for (const wchar_t* program : {TEST_PROGRAM_FILES}) {
    SCOPED_TRACE(Narrow(program));
    const std::vector<Image> images = IconImages(program);
    std::vector<std::pair<int, int>> sizes;
    for (const Image& image : images) {
      sizes.emplace_back(image.size, image.bits);
      EXPECT_EQ(image.png, image.size == 256) << image.size << " px";
      EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.size * image.size))
          << "the system cannot read the " << image.size << " px image";
    }
    // Compares order and number too, so an extra, missing or moved image fails.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{
                         {32, 4}, {16, 32}, {24, 32}, {32, 32}, {48, 32}, {64, 32}, {256, 32}}));
  }
}

TEST(ProgramIcon, TheTrueColourDrawingIsTheSixteenColourOneAndTheLargeSizesItsPixelsEnlarged) {
  for (const wchar_t* program : {TEST_PROGRAM_FILES}) {
    SCOPED_TRACE(Narrow(program));
    const std::vector<Image> images = IconImages(program);
    const Image* sixteen = Find(images, 32, 4);
    const Image* drawing = Find(images, 32, 32);
    ASSERT_TRUE(sixteen && drawing);
    // Two failed decodes would compare as equal, and At would read outside an empty vector.
    ASSERT_FALSE(sixteen->pixels.empty() || drawing->pixels.empty());
    EXPECT_EQ(drawing->pixels, sixteen->pixels);
    for (const int size : {64, 256}) {
      const Image* large = Find(images, size, 32);
      ASSERT_TRUE(large && !large->pixels.empty()) << size;
      // 2 for 64 px and 8 for 256 px: there (9, 17) must equal (1, 2) of the drawing.
      const int factor = size / 32;
      // Counted, so that a wrong image gives one failure and not one for each pixel.
      int differing = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) differing += large->At(x, y) != drawing->At(x / factor, y / factor);
      }
      EXPECT_EQ(differing, 0) << size << " px";
    }
  }
}

}  // namespace
}  // namespace toolkit::win32
