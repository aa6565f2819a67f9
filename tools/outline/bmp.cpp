/*
 * Turns BMP bytes into an Image whose rows run from the top, and an Image back into BMP bytes,
 * with a file wrapper around each direction. Decoding works through the headers in a fixed order:
 * signature, header length, pixel format, dimensions, then data offset and total length, so that
 * no field is read before the buffer is known to hold it. A refusal is thrown as a BmpError that
 * begins with the caller's name for the data. Both directions share the row stride and the
 * little-endian helpers, and nothing is kept between calls.
 */
#include "tools/outline/bmp.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace outline {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
// Far beyond any bone picture; keeps the size arithmetic small and a damaged header from
// asking for gigabytes.
constexpr std::int64_t kMaxSide = 1 << 14;

// These readers do not check bounds; the caller must know that the bytes from `at` on exist. Low
// byte first: 0x18 0x00 gives 24.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The same bits read as signed, so FF FF FF FF gives -1; a top-down picture's negative height
// depends on this.
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, then high half: 2835 (0x0B13) is written as 13 0B 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

std::string CompressionName(std::uint32_t compression) {
  switch (compression) {
    case 1:
      return "BI_RLE8";
    case 2:
      return "BI_RLE4";
    case 3:
      return "BI_BITFIELDS";
    case 4:
      return "BI_JPEG";
    case 5:
      return "BI_PNG";
    case 6:
      return "BI_ALPHABITFIELDS";
    default:
      return "unknown";
  }
}

[[noreturn]] void Fail(std::string_view name, const std::string& reason) {
  throw BmpError(std::string(name) + ": " + reason);
}

// Rows are padded to a multiple of four bytes: width 5 has 15 bytes of pixels and a stride of 16,
// width 4 has exactly 12 and no padding.
std::size_t RowStride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

}  // namespace

Image DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    Fail(name, "not a BMP file (it does not begin with \"BM\")");
  }
  // The four extra bytes are the info header's own length field, which is read next.
  if (bytes.size() < kFileHeaderBytes + 4) Fail(name, "not a BMP file (too short)");
  const std::uint32_t headerBytes = U32(bytes, kFileHeaderBytes);
  if (headerBytes < kInfoHeaderBytes) {
    Fail(name, "its header has " + std::to_string(headerBytes) +
                   " bytes; a BITMAPINFOHEADER (40 bytes) or a later header is needed");
  }
  // The header's claimed length says nothing about the buffer; this makes sure that the fixed
  // offsets read below, up to byte 33, are there.
  if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes) {
    Fail(name, "not a BMP file (too short)");
  }

  // Held in 64 bits so that negating the lowest 32-bit height below cannot overflow.
  const std::int64_t width = I32(bytes, 18);
  const std::int64_t signedHeight = I32(bytes, 22);
  const std::uint32_t bitsPerPixel = U16(bytes, 28);
  const std::uint32_t compression = U32(bytes, 30);
  if (bitsPerPixel != 24) {
    Fail(name,
         std::to_string(bitsPerPixel) + " bits per pixel; the pictures must be 24-bit BMP files");
  }
  if (compression != 0) {
    Fail(name, "compression " + std::to_string(compression) + " (" + CompressionName(compression) +
                   "); the pictures must be uncompressed 24-bit BMP files (BI_RGB)");
  }
  const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    Fail(name, "a picture of " + std::to_string(width) + " x " + std::to_string(signedHeight) +
                   " pixels cannot be a bone picture");
  }

  const std::size_t pixelOffset = U32(bytes, 10);
  // A gap between the headers and the pixels is allowed and skipped; with a 40-byte header the
  // smallest offset accepted is 54.
  if (pixelOffset < kFileHeaderBytes + headerBytes) {
    Fail(name, "its pixel data offset " + std::to_string(pixelOffset) + " lies inside its headers");
  }
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const std::size_t stride = RowStride(image.width);
  // The last row's padding is not needed to read the pixels; some writers leave it out.
  const std::size_t needed = pixelOffset + stride * static_cast<std::size_t>(height - 1) +
                             static_cast<std::size_t>(width) * 3;
  // For 5 x 2 pixels at offset 54 this asks for 54 + 16 + 15 = 85 bytes. Passing it covers every
  // index the loop below uses.
  if (bytes.size() < needed) {
    Fail(name, "the file ends before its pixel data does (" + std::to_string(bytes.size()) +
                   " bytes, " + std::to_string(needed) + " needed)");
  }

  const bool bottomUp = signedHeight > 0;
  image.pixels.resize(static_cast<std::size_t>(width * height));
  for (int y = 0; y < image.height; ++y) {
    // In a bottom-up file of three rows, picture row 0 is file row 2.
    const int fileRow = bottomUp ? image.height - 1 - y : y;
    std::size_t at = pixelOffset + stride * static_cast<std::size_t>(fileRow);
    for (int x = 0; x < image.width; ++x, at += 3) {
      // The file stores blue, green, red; the colour takes them in the opposite order.
      image.At(x, y) = {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
  }
  return image;
}

Image ReadBmp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path.string(), "cannot open the file");
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty vector, which DecodeBmp refuses.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (file.bad()) Fail(path.string(), "cannot read the file");
  return DecodeBmp(bytes, path.string());
}

// Expects image.pixels to hold width * height colours; neither the sides nor the vector's size is
// checked here.
std::vector<std::uint8_t> EncodeBmp(const Image& image, RowOrder order) {
  const std::size_t stride = RowStride(image.width);
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(image.height);
  const std::uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
  std::vector<std::uint8_t> out;
  out.reserve(offset + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, static_cast<std::uint32_t>(offset + pixelBytes));
  PutU32(out, 0);  // reserved
  PutU32(out, offset);
  PutU32(out, kInfoHeaderBytes);
  PutU32(out, static_cast<std::uint32_t>(image.width));
  // A negative height marks rows stored from the top; DecodeBmp takes the row order from the same
  // sign.
  PutU32(out,
         static_cast<std::uint32_t>(order == RowOrder::kBottomUp ? image.height : -image.height));
  PutU16(out, 1);   // planes
  PutU16(out, 24);  // bits per pixel
  PutU32(out, 0);   // BI_RGB
  PutU32(out, static_cast<std::uint32_t>(pixelBytes));
  PutU32(out, 2835);  // 72 dots per inch, in dots per metre
  PutU32(out, 2835);
  PutU32(out, 0);  // colours used
  PutU32(out, 0);  // important colours
  for (int row = 0; row < image.height; ++row) {
    const int y = order == RowOrder::kBottomUp ? image.height - 1 - row : row;
    for (int x = 0; x < image.width; ++x) {
      const model::Rgb c = image.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    // Fills the row with zeros up to the stride: one byte for width 5, none for width 4.
    out.resize(out.size() + stride - static_cast<std::size_t>(image.width) * 3, 0);
  }
  return out;
}

void WriteBmp(const std::filesystem::path& path, const Image& image, RowOrder order) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(image, order);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so it must come before the test. A failed open or write also
  // leaves the stream in a failed state, and the one check catches all three.
  file.close();
  if (!file) Fail(path.string(), "cannot write the file");
}

}  // namespace outline
