// The assembled skeleton of one character as pictures, for the artists while they draw:
// the 20 bone pictures placed by the character's pose file and stacked as the program
// stacks them (bone 1 at the back, the skull in front), key pixels transparent.
//
//   preview_NAME DIR OUT   reads DIR/bone00.bmp ... DIR/bone19.bmp and DIR/NAME.ini and writes
//                          OUT-light-1x.bmp, OUT-light-4x.bmp, OUT-dark-1x.bmp, OUT-dark-4x.bmp
//
// Missing or broken pictures are left out with a message, so a half-drawn set still shows.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/bone_catalogue.h"
#include "model/number_rule.h"
#include "model/position_file.h"
#include "tools/outline/bmp.h"
#include "tools/outline/picture_rules.h"

namespace {

constexpr int kMargin = 4;  // pixels around the figure
constexpr model::Rgb kLight = {236, 236, 232};
constexpr model::Rgb kDark = {40, 44, 52};

struct Placed {
  int x = 0, y = 0;  // pixels, top-left corner on the screen
  std::optional<outline::Image> image;
};

// A stored position in twips, read by the program's own number rule.
std::int32_t Twips(const std::filesystem::path& folder, std::string_view section,
                   std::string_view key) {
  const std::string text = model::ReadIni(folder, section, key);
  const std::optional<std::int32_t> value = model::NumberValue(text);
  if (!value) {
    std::fprintf(stderr, "%s: [%.*s] %.*s=%s is out of range; 0 is used here\n",
                 model::PathText(model::IniPath(folder)).c_str(), static_cast<int>(section.size()),
                 section.data(), static_cast<int>(key.size()), key.data(), text.c_str());
    return 0;
  }
  return *value;
}

// Twips to pixels, to the nearest pixel (15 is odd, so there is never a tie).
int Pixels(std::int64_t twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / outline::kTwipsPerPixel));
}

outline::Image Compose(const Placed (&bones)[20], int left, int top, int width, int height,
                       model::Rgb background) {
  outline::Image out = {
      width, height, std::vector<model::Rgb>(static_cast<std::size_t>(width * height), background)};
  // The program restacks bone 1 to bone 20, each brought to the front: the skull ends on top.
  for (const Placed& bone : bones) {
    if (!bone.image) continue;
    for (int y = 0; y < bone.image->height; ++y) {
      for (int x = 0; x < bone.image->width; ++x) {
        const model::Rgb c = bone.image->At(x, y);
        if (c == model::kPalette[model::kKey]) continue;
        out.At(bone.x + x - left, bone.y + y - top) = c;
      }
    }
  }
  return out;
}

outline::Image Enlarged(const outline::Image& image, int scale) {
  outline::Image out = {image.width * scale, image.height * scale, {}};
  out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.At(x, y) = image.At(x / scale, y / scale);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR OUT\n", argc > 0 ? argv[0] : "preview");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string out = argv[2];
  try {
    if (!std::filesystem::exists(model::IniPath(folder))) {
      std::fprintf(stderr, "%s: no pose file; every bone stands at the skull's place\n",
                   model::PathText(model::IniPath(folder)).c_str());
    }
    const std::string_view skullName = model::BoneNames[model::kSkull - 1];
    const std::int64_t skullX = Twips(folder, skullName, "X");
    const std::int64_t skullY = Twips(folder, skullName, "Y");

    Placed bones[20];
    std::vector<std::string> readErrors;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int slot = 0; slot < 20; ++slot) {
      Placed& bone = bones[slot];
      const bool skull = slot == model::kSkull - 1;
      const std::string_view name = model::BoneNames[static_cast<std::size_t>(slot)];
      bone.x = Pixels(skullX + (skull ? 0 : Twips(folder, name, "X")));
      bone.y = Pixels(skullY + (skull ? 0 : Twips(folder, name, "Y")));
      try {
        bone.image = outline::ReadBmp((folder / outline::PictureFileName(slot)).generic_string());
      } catch (const outline::BmpError& error) {
        std::fprintf(stderr, "%s (left out)\n", error.what());
        readErrors.push_back(error.what());
        continue;
      }
      for (int y = 0; y < bone.image->height; ++y) {
        for (int x = 0; x < bone.image->width; ++x) {
          if (bone.image->At(x, y) == model::kPalette[model::kKey]) continue;
          left = std::min(left, bone.x + x);
          right = std::max(right, bone.x + x + 1);
          top = std::min(top, bone.y + y);
          bottom = std::max(bottom, bone.y + y + 1);
        }
      }
    }
    if (left > right) {
      std::fprintf(stderr, "%s: no bone pixel to show\n", folder.generic_string().c_str());
      return 1;
    }

    // The rules are not needed for a preview, but an artist wants to hear about them early.
    for (const std::string& problem :
         outline::ReadCharacterPictures(folder, model::Character().sizes).problems) {
      if (std::find(readErrors.begin(), readErrors.end(), problem) == readErrors.end()) {
        std::fprintf(stderr, "note: %s\n", problem.c_str());
      }
    }

    left -= kMargin, top -= kMargin, right += kMargin, bottom += kMargin;
    const struct {
      const char* name;
      model::Rgb colour;
    } backgrounds[] = {{"light", kLight}, {"dark", kDark}};
    for (const auto& background : backgrounds) {
      const outline::Image image =
          Compose(bones, left, top, right - left, bottom - top, background.colour);
      for (const int scale : {1, 4}) {
        const std::string path =
            out + "-" + background.name + "-" + std::to_string(scale) + "x.bmp";
        outline::WriteBmp(path, scale == 1 ? image : Enlarged(image, scale));
        std::printf("%s\n", path.c_str());
      }
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
