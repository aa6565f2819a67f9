// Settings files that are not bytes in the code page: read in their encoding, and written
// back whole in it.
#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "model/position_file.h"
#include "model/profile_file.h"
#include "tests/model/encoded_fixtures.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

using test::Encoded;
using test::kEncodedFixtures;
using test::kFixtureLines;
using test::kFixtureLinesAfterSave;
using test::kFixtureValues;

class ProfileEncodingTest : public test::TempFolderTest {
 protected:
  std::filesystem::path IniFile() const { return folder() / (std::string(IniName()) + ".ini"); }
};

TEST_F(ProfileEncodingTest, EveryValueOfAFileInEveryFormIsRead) {
  for (const test::EncodedFixture& fixture : kEncodedFixtures) {
    SCOPED_TRACE(fixture.what);
    WriteFile(IniFile(), Encoded(fixture, kFixtureLines));
    for (const test::StoredValue& value : kFixtureValues) {
      EXPECT_EQ(ReadIni(folder(), value.section, value.key), value.value)
          << value.section << " " << value.key;
    }
  }
}

TEST_F(ProfileEncodingTest, ASaveWritesTheWholeFileBackInItsOwnForm) {
  for (const test::EncodedFixture& fixture : kEncodedFixtures) {
    SCOPED_TRACE(fixture.what);
    WriteFile(IniFile(), Encoded(fixture, kFixtureLines));
    const IniValue values[] = {{"頭蓋骨", "X", "1650"}, {"背骨", "Y", "630"}, {"骨盤", "X", "7"}};
    EXPECT_TRUE(WriteIni(folder(), values));
    EXPECT_EQ(ReadFile(IniFile()), Encoded(fixture, kFixtureLinesAfterSave));
  }
}

TEST(ProfileText, DecodedAndEncodedAgainAFileKeepsEveryByte) {
  struct Case {
    const char* what;
    std::string bytes;
    ProfileEncoding encoding;
    std::string text;
    std::string again;  // the bytes a rewrite gives
  };
  const Case cases[] = {
      {"no mark", "[A]\r\nX=1\r\n", ProfileEncoding::kCodePage, "[A]\r\nX=1\r\n", "[A]\r\nX=1\r\n"},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", ProfileEncoding::kUtf8, "", "\xEF\xBB\xBF"},
      {"a character outside the basic plane", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
       ProfileEncoding::kUtf16Le, "\xF0\x9F\x98\x80", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
      // no character, but every unit comes back as it stood
      {"an unpaired surrogate", std::string("\xFE\xFF\xD8\x00\x00\x41", 6),
       ProfileEncoding::kUtf16Be, "\xED\xA0\x80" "A", std::string("\xFE\xFF\xD8\x00\x00\x41", 6)},
      {"a NUL unit", std::string("\xFF\xFE\x41\x00\x00\x00", 6), ProfileEncoding::kUtf16Le,
       std::string("A\0", 2), std::string("\xFF\xFE\x41\x00\x00\x00", 6)},
      // an odd last byte is no character: left out, as the Windows functions leave it
      {"an odd last byte", std::string("\xFF\xFE\x41\x00\x42", 5), ProfileEncoding::kUtf16Le,
       "A", std::string("\xFF\xFE\x41\x00", 4)},
      {"a UTF-8 mark before Shift_JIS", "\xEF\xBB\xBF[\x94\x77\x8D\x9C]",
       ProfileEncoding::kCodePage, "[\x94\x77\x8D\x9C]", "\xEF\xBB\xBF[\x94\x77\x8D\x9C]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProfileText text = DecodeProfile(c.bytes);
    EXPECT_EQ(text.encoding, c.encoding);
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(EncodeProfile(text), c.again);
  }
}

TEST(ProfileFile, LinesEndAtCrLfCrOrLfAndNewLinesFollowACrOnlyFile) {
  // A CR alone ends a line wherever it stands, as the Windows functions read it.
  EXPECT_EQ(FindProfileValue("[A]\rX=1\rY=2\n[B]\r\nX=3", "A", "Y"), "2");
  EXPECT_EQ(FindProfileValue("[A]\rX=1\rY=2\n[B]\r\nX=3", "B", "X"), "3");
  EXPECT_EQ(StoreProfileValue("[A]\rX=1\r", "A", "Y", "2"), "[A]\rX=1\rY=2\r");
  EXPECT_EQ(StoreProfileValue("[A]\rX=1", "B", "X", "2"), "[A]\rX=1\r[B]\rX=2\r");
  EXPECT_EQ(StoreProfileValue("[A]\r\nX=1\rY=2\r\n", "A", "Z", "3"), "[A]\r\nX=1\rY=2\r\nZ=3\r\n");
}

}  // namespace
}  // namespace model
