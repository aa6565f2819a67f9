// The catalogue as the drawing scripts read it: every bone's name and picture size, and the
// mirror twins, written as JSON.

#include "tools/outline/catalogue_json.h"

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "tools/outline/picture_rules.h"

namespace {

// A text and the complete JSON literal expected for it, with the surrounding quotes.
struct EscapeCase {
  const char* text;
  const char* json;
};

class JsonStrings : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStrings, AreQuotedAndEscaped) {
  EXPECT_EQ(outline::JsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonStrings,
                         testing::Values(EscapeCase{"", "\"\""}, EscapeCase{"OSSIA", "\"OSSIA\""},
                                         EscapeCase{"a\"b", "\"a\\\"b\""},
                                         EscapeCase{"a\\b", "\"a\\\\b\""},
                                         EscapeCase{"a\nb\x01", "\"a\\u000ab\\u0001\""},
                                         EscapeCase{"頭蓋骨", "\"頭蓋骨\""}));

// A made-up character whose sizes are all different, so that a size given to the wrong slot
// or not divided into pixels shows.
model::CharacterData MadeUp() {
  // The quotes in the name make the test for the character's name cover escaping as well.
  model::CharacterData character{"A \"B\"", {}};
  for (int slot = 0; slot < model::kBoneCount; ++slot) {
    // Slot 0 gets 30 x 75 twips, which is 2 x 5 pixels, and slot 19 gets 315 x 930, which is 21 x
    // 62.
    character.sizes[static_cast<std::size_t>(slot)] = {(slot + 2) * 15, (3 * slot + 5) * 15};
  }
  return character;
}

TEST(CatalogueJson, NamesTheCharacterAndTheScale) {
  const std::string json = outline::CatalogueJson(MadeUp());
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the text starts with the name.
  EXPECT_EQ(json.rfind("{\n  \"name\": \"A \\\"B\\\"\",\n", 0), 0u) << json;
  EXPECT_NE(json.find("\n  \"twips_per_pixel\": 15,\n"), std::string::npos) << json;
  EXPECT_NE(json.find("\n  \"skull_slot\": 19,\n"), std::string::npos) << json;
}

TEST(CatalogueJson, GivesEveryBoneItsNameAndPictureSizeInPixels) {
  const std::string json = outline::CatalogueJson(MadeUp());
  std::size_t previous = 0;
  for (int slot = 0; slot < model::kBoneCount; ++slot) {
    // Each bone is one line ending in a comma, except the last, which is followed by the closing
    // bracket of the list.
    const std::string line =
        "    {\"slot\": " + std::to_string(slot) + ", \"name\": \"" +
        std::string(model::BoneNames[static_cast<std::size_t>(slot)]) + "\", \"width\": " +
        std::to_string(slot + 2) + ", \"height\": " + std::to_string(3 * slot + 5) + "}" +
        (slot == model::kBoneCount - 1 ? "\n  ]" : ",\n");
    const std::size_t at = json.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\nin\n" << json;
    // Every search starts from the beginning, so growing positions prove slot order. Starting from
    // 0 works for the first slot too, as the character's name stands before the list.
    EXPECT_GT(at, previous) << "slot " << slot << " out of order";
    previous = at;
  }
}

TEST(CatalogueJson, ListsTheMirrorTwinsLast) {
  const std::string json = outline::CatalogueJson(MadeUp());
  std::string twins = "  \"mirror_twins\": [\n";
  for (std::size_t i = 0; i < outline::kMirrorTwins.size(); ++i) {
    // The entries follow the order of kMirrorTwins, and the last one has no comma after it.
    twins += "    {\"right\": " + std::to_string(outline::kMirrorTwins[i].right) +
             ", \"left\": " + std::to_string(outline::kMirrorTwins[i].left) + "}" +
             (i + 1 < outline::kMirrorTwins.size() ? ",\n" : "\n");
  }
  twins += "  ]\n}\n";
  // Without this check a shorter text would make the unsigned subtraction below wrap round, and
  // substr would throw.
  ASSERT_GE(json.size(), twins.size());
  EXPECT_EQ(json.substr(json.size() - twins.size()), twins);
}

}  // namespace
