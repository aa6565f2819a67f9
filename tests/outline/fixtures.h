#pragma once
// Small pictures for the outline tests, written as text: one letter per pixel,
// . key colour, W white, K black, S silver, G gray; anything else is an odd colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/outline_record.h"
#include "model/picture.h"
#include "tools/outline/bmp.h"
#include "tools/outline/outline.h"

namespace outline_test {

inline constexpr model::Rgb kOdd = {12, 200, 0};

inline model::Rgb LetterColour(char letter) {
  switch (letter) {
    case '.':
      return model::kPalette[model::kKey];
    case 'W':
      return model::kPalette[model::kWhite];
    case 'K':
      return model::kPalette[model::kBlack];
    case 'S':
      return model::kPalette[model::kSilver];
    case 'G':
      return model::kPalette[model::kGray];
    default:
      return kOdd;
  }
}

inline outline::Image FromText(std::initializer_list<std::string_view> rows) {
  outline::Image image;
  image.height = static_cast<int>(rows.size());
  image.width = static_cast<int>(rows.begin()->size());
  for (std::string_view row : rows) {
    EXPECT_EQ(row.size(), static_cast<std::size_t>(image.width)) << "fixture rows differ in length";
    for (char letter : row) image.pixels.push_back(LetterColour(letter));
  }
  return image;
}

inline outline::Image Filled(int width, int height, model::Rgb colour) {
  return {width, height, std::vector<model::Rgb>(static_cast<std::size_t>(width * height), colour)};
}

inline outline::Image Mirrored(const outline::Image& image) {
  outline::Image mirror = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) mirror.At(x, y) = image.At(image.width - 1 - x, y);
  }
  return mirror;
}

// A fresh empty folder of its own for the running test; the character's test programs run
// side by side, so the folder's name holds the character too.
inline std::filesystem::path TestFolder() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      std::string(OSSIO_CHARACTER) + "." + info->test_suite_name() + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "outline" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace outline_test

namespace model {
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const RGNDATAHEADER& h, std::ostream* os) {
  *os << "{dwSize " << h.dwSize << ", iType " << h.iType << ", nCount " << h.nCount << ", nRgnSize "
      << h.nRgnSize << ", rcBound ";
  PrintTo(h.rcBound, os);
  *os << "}";
}
}  // namespace model

namespace outline {
inline void PrintTo(const Outline& o, std::ostream* os) {
  model::PrintTo(o.header, os);
  for (const model::RECT& r : o.rects) {
    *os << " ";
    model::PrintTo(r, os);
  }
}
}  // namespace outline
