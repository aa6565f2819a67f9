/*
 * Checks the bone catalogue against the pose file shipped in the source tree and checks how bone
 * sizes are applied to a window. The first test parses the file's section headers by itself and
 * compares them, in order, with the catalogue's names, so a reordered or renamed bone on either
 * side fails. The other two pass a recording window to SetBoneSize and look at both the calls made
 * and the resulting size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "model/bone_catalogue.h"
#include "model/position_file.h"
#include "model/shift_jis.h"

namespace {

// Stands in for a window: it logs the order of the setter calls, and its starting size lets a test
// see that nothing was changed.
struct SizedWindow {
  int width = 4590;
  int height = 2685;
  std::vector<std::string> calls;
  void SetHeight(int value) {
    height = value;
    calls.push_back("height");
  }
  void SetWidth(int value) {
    width = value;
    calls.push_back("width");
  }
};

// The pose shipped in characters/NAME/NAME.ini, as the drawing script writes it.
TEST(BoneCatalogue, NamesAreTheSectionsOfTheShippedPoseInSlotOrder) {
  const std::filesystem::path folder =
      std::filesystem::path(OSSIO_SOURCE_DIR) / "characters" / std::string(model::IniName());
  std::ifstream file(std::filesystem::path(model::IniPath(folder)), std::ios::binary);
  ASSERT_TRUE(file) << model::IniPath(folder);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> sections, expected;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.push_back(line.substr(1, line.size() - 2));
    }
    // On a last line without CRLF, end is text.size(), so this steps past the end and the loop
    // stops.
    at = end + 2;
  }
  for (const std::string_view name : model::BoneNames) {
    // The file was read as raw bytes, so the UTF-8 names are converted before the comparison.
    expected.push_back(model::ToShiftJis(name).value());
    EXPECT_NE(model::ReadIni(folder, name, "X"), "") << name;
    EXPECT_NE(model::ReadIni(folder, name, "Y"), "") << name;
  }
  EXPECT_EQ(sections, expected);
}

TEST(BoneCatalogue, SetBoneSizeSetsHeightBeforeWidth) {
  SizedWindow window;
  model::SetBoneSize(19, window);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"height", "width"}));
  EXPECT_EQ(window.width, model::Character().sizes[19].width);
  EXPECT_EQ(window.height, model::Character().sizes[19].height);
}

TEST(BoneCatalogue, SlotOutsideTheTableChangesNothing) {
  // Slots run from 0 to 19, so these are the nearest values outside at either end.
  for (const int slot : {-1, 20}) {
    SizedWindow window;
    model::SetBoneSize(slot, window);
    EXPECT_TRUE(window.calls.empty()) << slot;
    EXPECT_EQ(window.width, 4590);
    EXPECT_EQ(window.height, 2685);
  }
}

}  // namespace
