// The picture checks: every broken rule gives one clear message naming the file and the pixel.

#include "tools/outline/picture_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/character.h"
#include "tests/outline/fixtures.h"
#include "tools/outline/bmp.h"

namespace {

using outline::Image;
using outline_test::FromText;

// The name given to pictures that exist only in memory; the messages have to begin with it.
constexpr char kName[] = "characters/OSSIO/bone09.bmp";
const std::string kPrefix = std::string(kName) + ": ";

// A valid 3 x 3 picture's file bytes with one field of the header changed.
std::vector<std::uint8_t> BmpWith(std::size_t offset, std::uint8_t value) {
  // Three pixels take 9 bytes, padded to 12, so the file has 54 + 3 * 12 = 90 bytes.
  std::vector<std::uint8_t> bytes = outline::EncodeBmp(FromText({"...", ".W.", "..."}));
  // Changes a single byte. Header numbers are stored low byte first, so this is enough to set a
  // small value in a field whose higher bytes are zero.
  bytes[offset] = value;
  return bytes;
}

// Turns the exception into a list, so that decoding errors and picture checks can share one table.
// An empty list means that the bytes were accepted; an exception of another type is not caught and
// fails the test.
std::vector<std::string> Decode(const std::vector<std::uint8_t>& bytes) {
  try {
    outline::DecodeBmp(bytes, kName);
  } catch (const outline::BmpError& error) {
    return {error.what()};
  }
  return {};
}

// One broken rule, or a picture without any, and the messages it must give.
struct MessageCase {
  const char* what;
  // A function and not a finished result, so the check runs inside the test and not while the
  // table is being built.
  std::function<std::vector<std::string>()> check;
  // Compared as a whole: the wording, the order and the number of messages all count.
  std::vector<std::string> messages;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

class PictureMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(PictureMessages, SayWhatIsWrongAndWhere) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(c.check(), c.messages) << c.what;
}

std::vector<std::string> Check(const Image& image, int width, int height) {
  return outline::CheckPicture(kName, image, width, height);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PictureMessages,
    testing::Values(
        MessageCase{"a picture that keeps every rule",
                    [] {
                      // Uses all five colours, and has a key pixel between two bone pixels in row
                      // 2. A gap within a row is allowed.
                      return Check(FromText({".....", ".WKS.", ".G.W.", "....."}), 5, 4);
                    },
                    {}},
        MessageCase{"a wrong colour",
                    [] {
                      // The question mark is no colour letter, so FromText turns it into kOdd,
                      // which is (12, 200, 0).
                      return Check(FromText({"....", ".W?.", "...."}), 4, 3);
                    },
                    {kPrefix + "pixel (2, 1) has colour (12, 200, 0), not one of the five"}},
        MessageCase{"a colour one step away from white",
                    [] {
                      Image image = FromText({"...", ".W.", "..."});
                      // Set by hand, as no letter stands for this colour. Colours must match
                      // exactly; a difference of 1 in blue is enough for a message.
                      image.At(1, 1) = {255, 255, 254};
                      return Check(image, 3, 3);
                    },
                    {kPrefix + "pixel (1, 1) has colour (255, 255, 254), not one of the five"}},
        MessageCase{
            "many wrong colours: the first ten and a count",
            [] {
              // Two rows of six give 12 wrong pixels: ten messages for single pixels and one for
              // the remaining 2, so 11 in all. Only the first, the last and the count are
              // compared.
              const std::vector<std::string> all =
                  Check(FromText({"........", ".??????.", ".??????.", "........"}), 8, 4);
              return std::vector<std::string>{all.front(), all.back(), std::to_string(all.size())};
            },
            {kPrefix + "pixel (1, 1) has colour (12, 200, 0), not one of the five",
             kPrefix + "2 more pixels have colours that are not one of the five", "11"}},
        MessageCase{"no key border on the top",
                    [] {
                      return Check(FromText({".W..", ".W..", "...."}), 4, 3);
                    },
                    {kPrefix + "the key border is missing on the top: pixel (1, 0) is "
                               "(255, 255, 255), not the key colour (255, 0, 255)"}},
        MessageCase{"no key border on the right, two pixels",
                    [] {
                      // Pixels (3, 1) and (3, 2) both break the right border. A side gives one
                      // message, which names the first pixel and counts the others.
                      return Check(FromText({"....", "..WG", "..WG", "...."}), 4, 4);
                    },
                    {kPrefix + "the key border is missing on the right: pixel (3, 1) is "
                               "(128, 128, 128), not the key colour (255, 0, 255), and 1 more "
                               "on that side"}},
        MessageCase{"no key border at the bottom left corner",
                    [] {
                      // A corner belongs to two sides, so this one pixel gives two messages, the
                      // bottom before the left.
                      return Check(FromText({"....", ".W..", "K..."}), 4, 3);
                    },
                    {kPrefix + "the key border is missing on the bottom: pixel (0, 2) is "
                               "(0, 0, 0), not the key colour (255, 0, 255)",
                     kPrefix + "the key border is missing on the left: pixel (0, 2) is "
                               "(0, 0, 0), not the key colour (255, 0, 255)"}},
        MessageCase{"a wrong size",
                    [] {
                      // The border is complete, so only the height is wrong. The message also
                      // gives the expected size in twips: 4 * 15 = 60.
                      return Check(FromText({"....", ".W..", "...."}), 4, 4);
                    },
                    {kPrefix + "the picture is 4 x 3 pixels, but the catalogue gives 4 x 4 "
                               "(60 x 60 twips)"}},
        MessageCase{"no bone pixel at all",
                    [] {
                      return Check(FromText({"...", "...", "..."}), 3, 3);
                    },
                    {kPrefix + "the picture has no bone pixel: every pixel is the key colour"}},
        MessageCase{"a bone cut in two by an empty row",
                    [] {
                      // Rows 0 and 5 are empty as well, but they lie outside the bone and are its
                      // border. Only empty rows between two bone rows count as a cut.
                      return Check(FromText({"...", ".W.", "...", "...", ".W.", "..."}), 3, 6);
                    },
                    {kPrefix + "rows 2 to 3 hold only the key colour, between the bone's rows "
                               "1 and 4; the bone must not be cut in two across the whole "
                               "picture"}},
        MessageCase{"a broken mirror",
                    [] {
                      const Image left = FromText({".....", ".WK..", ".WWW.", "....."});
                      Image right = outline_test::Mirrored(left);
                      // The lower pixel is changed first, yet the message must name (1, 1): the
                      // pixels are compared from the top row down, not in the order of these
                      // changes.
                      right.At(2, 2) = model::kPalette[model::kSilver];
                      // This place holds the key colour in the mirrored picture, so the twin's
                      // pixel at 5 - 1 - 1 = 3 is reported as (255, 0, 255).
                      right.At(1, 1) = model::kPalette[model::kGray];
                      return outline::CheckMirror("characters/OSSIO/bone10.bmp", right,
                                                  "characters/OSSIO/bone07.bmp", left);
                    },
                    {"characters/OSSIO/bone10.bmp: not the mirror image of its left twin "
                     "characters/OSSIO/bone07.bmp: pixel (1, 1) is (128, 128, 128), but pixel "
                     "(3, 1) of the twin is (255, 0, 255) (2 pixels differ)"}},
        MessageCase{"a mirror twin of another size",
                    [] {
                      // The heights agree and only the widths differ. The message is about the
                      // size and names no pixel.
                      return outline::CheckMirror(
                          "characters/OSSIO/bone01.bmp", FromText({"...", ".W.", "..."}),
                          "characters/OSSIO/bone00.bmp", FromText({"....", ".W..", "...."}));
                    },
                    {"characters/OSSIO/bone01.bmp: the picture is 3 x 3 pixels, but its left "
                     "twin characters/OSSIO/bone00.bmp is 4 x 3; it must be the twin mirrored "
                     "left to right"}},
        MessageCase{"an 8-bit file",
                    [] { return Decode(BmpWith(28, 8)); },
                    {kPrefix + "8 bits per pixel; the pictures must be 24-bit BMP files"}},
        MessageCase{"a 32-bit file",
                    [] { return Decode(BmpWith(28, 32)); },
                    {kPrefix + "32 bits per pixel; the pictures must be 24-bit BMP files"}},
        MessageCase{"a compressed file",
                    [] { return Decode(BmpWith(30, 3)); },
                    {kPrefix + "compression 3 (BI_BITFIELDS); the pictures must be "
                               "uncompressed 24-bit BMP files (BI_RGB)"}},
        MessageCase{"an OS/2 header",
                    [] { return Decode(BmpWith(14, 12)); },
                    {kPrefix + "its header has 12 bytes; a BITMAPINFOHEADER (40 bytes) or a "
                               "later header is needed"}},
        MessageCase{"not a BMP file",
                    [] { return Decode(BmpWith(0, 'P')); },
                    {kPrefix + "not a BMP file (it does not begin with \"BM\")"}},
        MessageCase{"a cut-off file",
                    [] {
                      // Writes the B that is already there, which gives a valid file to cut.
                      std::vector<std::uint8_t> bytes = BmpWith(0, 'B');
                      // Leaves 84 of 90 bytes. The last row's 3 padding bytes may be absent, so 87
                      // are needed, and the cut therefore takes away one whole pixel.
                      bytes.resize(bytes.size() - 6);
                      return Decode(bytes);
                    },
                    {kPrefix + "the file ends before its pixel data does (84 bytes, 87 "
                               "needed)"}},
        MessageCase{"a missing file",
                    [] {
                      try {
                        // Called directly, because Decode takes bytes and this error comes from
                        // opening the file.
                        outline::ReadBmp("no-such-folder/bone09.bmp");
                      } catch (const outline::BmpError& error) {
                        return std::vector<std::string>{error.what()};
                      }
                      // Reached only if nothing was thrown; the empty list then differs from the
                      // expected message and the case fails.
                      return std::vector<std::string>{};
                    },
                    {"no-such-folder/bone09.bmp: cannot open the file"}}),
    [](const testing::TestParamInfo<MessageCase>& info) {
      // The number is the position in the table, so a case put in the middle renumbers those after
      // it.
      return "Case" + std::to_string(info.index);
    });

// A picture of the catalogue's size for the slot: a white block inside the key border with
// a black corner pixel, on the right for the right-hand bones, so twins are true mirrors.
Image Block(int width, int height) {
  Image image = outline_test::Filled(width, height, model::kPalette[model::kKey]);
  // Leaves out the first and last row and column, which keep the key colour as the border.
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) image.At(x, y) = model::kPalette[model::kWhite];
  }
  // Makes the block differ from its own mirror image. In plain white the two would be equal, and a
  // right-hand picture that was not mirrored would go unnoticed.
  image.At(1, 1) = model::kPalette[model::kBlack];
  return image;
}

Image CataloguePicture(int slot) {
  const model::BoneSize size = model::Character().sizes[static_cast<std::size_t>(slot)];
  // Turns twips into pixels. The size comes from the character being tested, so the same code
  // serves every character.
  const Image image = Block(size.width / 15, size.height / 15);
  for (const outline::MirrorTwin twin : outline::kMirrorTwins) {
    // Only the right-hand slot of a pair is mirrored; the left-hand one and bones without a twin
    // keep the black pixel at the left.
    if (twin.right == slot) return outline_test::Mirrored(image);
  }
  return image;
}

// Writes a complete folder that keeps all the rules. Tests that need a broken one start from it
// and spoil single files afterwards. TestFolder empties the folder at each call, so call this once
// in a test, before the changes.
std::filesystem::path WriteCharacter() {
  const std::filesystem::path folder = outline_test::TestFolder();
  for (int slot = 0; slot < 20; ++slot) {
    outline::WriteBmp(folder / outline::PictureFileName(slot), CataloguePicture(slot));
  }
  return folder;
}

TEST(CharacterPictures, TwentyPicturesThatKeepTheRulesPass) {
  const std::filesystem::path folder = WriteCharacter();
  const outline::CharacterPictures read =
      outline::ReadCharacterPictures(folder, model::Character().sizes);
  EXPECT_EQ(read.problems, std::vector<std::string>{});
  for (int slot = 0; slot < 20; ++slot) {
    // An image may be absent, so it is checked before it is followed on the next line.
    ASSERT_TRUE(read.images[static_cast<std::size_t>(slot)]) << slot;
    // Compares with a picture built again from the catalogue, which shows that each image was
    // stored under its own slot and not merely that no problem was found.
    EXPECT_EQ(read.images[static_cast<std::size_t>(slot)]->pixels, CataloguePicture(slot).pixels);
  }
}

TEST(CharacterPictures, EveryFaultOfTheFolderIsReported) {
  const std::filesystem::path folder = WriteCharacter();
  // The expected messages have forward slashes in their paths, which generic_string gives on every
  // platform.
  const std::string base = folder.generic_string() + "/";
  std::filesystem::remove(folder / "bone03.bmp");
  // Slot 7 is the left twin of slot 10 and has the same size, so the copy passes the size check
  // and fails only as a mirror image.
  outline::WriteBmp(folder / "bone10.bmp", CataloguePicture(7));  // not mirrored
  const model::BoneSize skull = model::Character().sizes[19];
  // One row too short, but with its border and bone intact, so the size is the only thing to
  // report.
  outline::WriteBmp(folder / "bone19.bmp", Block(skull.width / 15, skull.height / 15 - 1));
  const int armWidth = model::Character().sizes[7].width / 15;
  // The order matters: faults of single files come first, by slot, and mirror faults follow, which
  // is why bone10 stands after bone19. The copy differs from a true mirror in two pixels of row 1,
  // column 1 and column armWidth - 2, where black and white have changed places.
  const std::vector<std::string> expected = {
      base + "bone03.bmp: cannot open the file",
      base + "bone19.bmp: the picture is " + std::to_string(skull.width / 15) + " x " +
          std::to_string(skull.height / 15 - 1) + " pixels, but the catalogue gives " +
          std::to_string(skull.width / 15) + " x " + std::to_string(skull.height / 15) + " (" +
          std::to_string(skull.width) + " x " + std::to_string(skull.height) + " twips)",
      base + "bone10.bmp: not the mirror image of its left twin " + base +
          "bone07.bmp: pixel (1, 1) is (0, 0, 0), but pixel (" + std::to_string(armWidth - 2) +
          ", 1) of the twin is (255, 255, 255) (2 pixels "
          "differ)",
  };
  // One call has to collect all three faults; the missing file must not end the reading early.
  const outline::CharacterPictures read =
      outline::ReadCharacterPictures(folder, model::Character().sizes);
  EXPECT_EQ(read.problems, expected);
  // The slot of a file that could not be opened stays without an image.
  EXPECT_FALSE(read.images[3]);
}

}  // namespace
