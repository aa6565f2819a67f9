/*
 * Checks that the bone pictures obey the drawing rules and converts accepted ones to palette
 * indices. Reading a character loads each slot's file, checks it alone for size, colours, key
 * border and unbroken rows, and then compares the mirror twins with each other. Broken rules are
 * collected as texts rather than thrown, so one run can report faults in several pictures.
 * Conversion to indices does throw on a foreign colour, so it belongs after a check that found no
 * problems.
 */
#include "tools/outline/picture_rules.h"

#include <cstdio>
#include <stdexcept>

namespace outline {

namespace {

// A picture drawn with a smoothing brush has thousands of wrong pixels; the first few
// say enough.
constexpr int kMaxColourMessages = 10;

// Built with snprintf: GCC 12 warns falsely (-Wrestrict) about "(" + std::string at -O2.
std::string ColourText(model::Rgb c) {
  // The longest text, "(255, 255, 255)", takes 16 bytes with its terminator.
  char text[24];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

std::string PixelText(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool IsKey(model::Rgb c) { return c == model::kPalette[model::kKey]; }

// One edge of the picture as a walk: pixel i lies at (x0 + i * dx, y0 + i * dy), so the same loop
// serves rows and columns.
struct Side {
  const char* name;
  int x0, y0, dx, dy;  // first pixel and step along the side
  int length;
};

}  // namespace

// Two digits with a leading zero: slot 3 gives bone03.bmp.
std::string PictureFileName(int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "bone%02d.bmp", slot);
  return name;
}

// The position in the palette is the index stored in pictures; an exact match is needed, so a
// colour off by one in a single channel gives nullopt.
std::optional<std::uint8_t> PaletteIndex(model::Rgb colour) {
  for (std::size_t i = 0; i < model::kPalette.size(); ++i) {
    if (model::kPalette[i] == colour) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

// Throws std::invalid_argument at the first colour outside the palette; no partly converted
// picture is returned.
IndexedPicture ToIndexed(const Image& image) {
  IndexedPicture picture{image.width, image.height, {}};
  picture.pixels.reserve(image.pixels.size());
  for (const model::Rgb c : image.pixels) {
    const std::optional<std::uint8_t> index = PaletteIndex(c);
    if (!index) throw std::invalid_argument("colour " + ColourText(c) + " is not one of the five");
    picture.pixels.push_back(*index);
  }
  return picture;
}

// Returns one text per problem, empty if the picture obeys all the rules. The expected width and
// height are in pixels. A wrong size does not stop the other checks, which use the picture's own
// size.
std::vector<std::string> CheckPicture(std::string_view name, const Image& image, int width,
                                      int height) {
  std::vector<std::string> problems;
  const std::string prefix = std::string(name) + ": ";
  if (image.width != width || image.height != height) {
    problems.push_back(prefix + "the picture is " + SizeText(image.width, image.height) +
                       " pixels, but the catalogue gives " + SizeText(width, height) + " (" +
                       SizeText(width * kTwipsPerPixel, height * kTwipsPerPixel) + " twips)");
  }

  int wrongColours = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const model::Rgb c = image.At(x, y);
      if (PaletteIndex(c)) continue;
      // Counting goes on past the limit so that the summary can give the rest: with 25 wrong
      // pixels, ten are listed and "15 more" follows.
      if (++wrongColours <= kMaxColourMessages) {
        problems.push_back(prefix + "pixel " + PixelText(x, y) + " has colour " + ColourText(c) +
                           ", not one of the five");
      }
    }
  }
  if (wrongColours > kMaxColourMessages) {
    problems.push_back(prefix + std::to_string(wrongColours - kMaxColourMessages) +
                       " more pixels have colours that are not one of the five");
  }

  // A corner lies on two sides, so a wrong corner pixel is reported for both.
  const Side sides[] = {
      {"top", 0, 0, 1, 0, image.width},
      {"bottom", 0, image.height - 1, 1, 0, image.width},
      {"left", 0, 0, 0, 1, image.height},
      {"right", image.width - 1, 0, 0, 1, image.height},
  };
  for (const Side& side : sides) {
    int count = 0;
    int firstX = 0, firstY = 0;
    for (int i = 0; i < side.length; ++i) {
      const int x = side.x0 + i * side.dx, y = side.y0 + i * side.dy;
      if (IsKey(image.At(x, y))) continue;
      // Only the first offending pixel is kept for the message; the others are just counted.
      if (count++ == 0) firstX = x, firstY = y;
    }
    if (count == 0) continue;
    std::string text = prefix + "the key border is missing on the " + side.name + ": pixel " +
                       PixelText(firstX, firstY) + " is " + ColourText(image.At(firstX, firstY)) +
                       ", not the key colour (255, 0, 255)";
    if (count > 1) text += ", and " + std::to_string(count - 1) + " more on that side";
    problems.push_back(text);
  }

  // Bands of an outline follow each other without a gap, so the bone's rows must too.
  int firstRow = -1, lastRow = -1;
  std::vector<bool> rowHasBone(static_cast<std::size_t>(image.height), false);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Any colour but the key counts as bone here, even one outside the palette. One such pixel
      // settles the row, hence the break.
      if (!IsKey(image.At(x, y))) {
        rowHasBone[static_cast<std::size_t>(y)] = true;
        if (firstRow < 0) firstRow = y;
        lastRow = y;
        break;
      }
    }
  }
  if (firstRow < 0) {
    problems.push_back(prefix + "the picture has no bone pixel: every pixel is the key colour");
  } else {
    // Only rows between the first and the last bone row are examined; key rows above and below are
    // the normal border. With bone in rows 2 to 4 and 7 to 9, the message names rows 5 to 6.
    for (int y = firstRow; y <= lastRow; ++y) {
      if (rowHasBone[static_cast<std::size_t>(y)]) continue;
      // This search needs no bounds check, because lastRow holds bone and stops it at the latest.
      int end = y;
      while (!rowHasBone[static_cast<std::size_t>(end)]) ++end;
      const std::string rows =
          end - y == 1 ? "row " + std::to_string(y) + " holds"
                       : "rows " + std::to_string(y) + " to " + std::to_string(end - 1) + " hold";
      problems.push_back(prefix + rows + " only the key colour, between the bone's rows " +
                         std::to_string(firstRow) + " and " + std::to_string(lastRow) +
                         "; the bone must not be cut in two across the whole picture");
      // Row `end` is known to hold bone, so the loop's own increment may step over it.
      y = end;
    }
  }
  return problems;
}

// Returns at most one text: a size mismatch ends the check, since the pixels could not be paired,
// and differing pixels are summed up in a single message.
std::vector<std::string> CheckMirror(std::string_view rightName, const Image& right,
                                     std::string_view leftName, const Image& left) {
  const std::string prefix = std::string(rightName) + ": ";
  if (right.width != left.width || right.height != left.height) {
    return {prefix + "the picture is " + SizeText(right.width, right.height) +
            " pixels, but its left twin " + std::string(leftName) + " is " +
            SizeText(left.width, left.height) + "; it must be the twin mirrored left to right"};
  }
  int differing = 0;
  int firstX = 0, firstY = 0;
  for (int y = 0; y < right.height; ++y) {
    for (int x = 0; x < right.width; ++x) {
      // In a picture 10 wide, x = 2 on the right is compared with x = 7 on the left.
      if (right.At(x, y) == left.At(right.width - 1 - x, y)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  if (differing == 0) return {};
  const int mirrorX = right.width - 1 - firstX;
  std::string text =
      prefix + "not the mirror image of its left twin " + std::string(leftName) + ": pixel " +
      PixelText(firstX, firstY) + " is " + ColourText(right.At(firstX, firstY)) + ", but pixel " +
      PixelText(mirrorX, firstY) + " of the twin is " + ColourText(left.At(mirrorX, firstY));
  if (differing > 1) text += " (" + std::to_string(differing) + " pixels differ)";
  return {text};
}

// Problems come in slot order, followed by those of the twins. sizes are in twips, indexed by slot
// like the images.
CharacterPictures ReadCharacterPictures(const std::filesystem::path& folder,
                                        std::span<const model::BoneSize, 20> sizes) {
  CharacterPictures result;
  std::array<std::string, 20> names;
  for (int slot = 0; slot < 20; ++slot) {
    const auto k = static_cast<std::size_t>(slot);
    names[k] = (folder / PictureFileName(slot)).generic_string();
    try {
      result.images[k] = ReadBmp(names[k]);
    } catch (const BmpError& error) {
      // The slot's image stays empty and the loop moves on, so one unreadable file does not hide
      // problems in the others.
      result.problems.push_back(error.what());
      continue;
    }
    const std::vector<std::string> problems =
        CheckPicture(names[k], *result.images[k], sizes[k].width / kTwipsPerPixel,
                     sizes[k].height / kTwipsPerPixel);
    result.problems.insert(result.problems.end(), problems.begin(), problems.end());
  }
  for (const MirrorTwin twin : kMirrorTwins) {
    const auto& right = result.images[static_cast<std::size_t>(twin.right)];
    const auto& left = result.images[static_cast<std::size_t>(twin.left)];
    // A twin that could not be read has been reported already, and there is nothing to compare.
    // Pictures that broke other rules are still compared.
    if (!right || !left) continue;
    const std::vector<std::string> problems =
        CheckMirror(names[static_cast<std::size_t>(twin.right)], *right,
                    names[static_cast<std::size_t>(twin.left)], *left);
    result.problems.insert(result.problems.end(), problems.begin(), problems.end());
  }
  return result;
}

}  // namespace outline
