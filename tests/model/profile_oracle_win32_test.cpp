// The Windows profile functions as the oracle: the program reads every value of a file as
// GetPrivateProfileStringW does (Wine's, in the tests' prefix), and a file the program saved
// reads with them as the program meant it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "model/position_file.h"
#include "tests/model/encoded_fixtures.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

using test::Encoded;
using test::EncodedFixture;
using test::Form;

std::wstring Wide(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
      static_cast<int>(wide.size()))));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(
      CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
      static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

class ProfileOracleTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // A file in the code page is read in the system's: Japanese, as the program's users have it.
    if (GetACP() != 932) GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 932";
  }
  std::filesystem::path IniFile() const { return folder() / (std::string(IniName()) + ".ini"); }

  std::string WindowsReads(std::string_view section, std::string_view key) const {
    wchar_t value[512] = {};
    GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"", value, 511,
                             IniFile().c_str());
    return Utf8(value);
  }
};

// Where the Windows functions read a UTF-8 mark before Shift_JIS as UTF-8 and so lose every
// section with a Japanese name, the program reads the code page's text after the mark.
bool WindowsLosesJapaneseNames(const EncodedFixture& fixture) {
  return fixture.form == Form::kShiftJisAfterUtf8Mark;
}

TEST_F(ProfileOracleTest, TheProgramReadsEveryValueAsTheWindowsFunctionsDo) {
  for (const EncodedFixture& fixture : test::kEncodedFixtures) {
    SCOPED_TRACE(fixture.what);
    WriteFile(IniFile(), Encoded(fixture, test::kFixtureLines));
    for (const test::StoredValue& value : test::kFixtureValues) {
      SCOPED_TRACE(testing::Message() << value.section << " " << value.key);
      const std::string ours = ReadIni(folder(), value.section, value.key);
      EXPECT_EQ(ours, value.value);
      if (!WindowsLosesJapaneseNames(fixture) || value.section == "Options") {
        EXPECT_EQ(WindowsReads(value.section, value.key), ours);
      }
    }
  }
  // Line ends of every kind in one file, a CR alone in the middle of a line.
  WriteFile(IniFile(), "[A]\rX=1\rY=2\n[B]\r\nX=3\n\rY = 4 \r");
  for (const auto& [section, key] : {std::pair{"A", "X"}, {"A", "Y"}, {"B", "X"}, {"B", "Y"}}) {
    EXPECT_EQ(ReadIni(folder(), section, key), WindowsReads(section, key)) << section << key;
  }
}

TEST_F(ProfileOracleTest, AFileTheProgramSavedReadsWithTheWindowsFunctionsAsMeant) {
  for (const EncodedFixture& fixture : test::kEncodedFixtures) {
    if (WindowsLosesJapaneseNames(fixture)) continue;
    SCOPED_TRACE(fixture.what);
    WriteFile(IniFile(), Encoded(fixture, test::kFixtureLines));
    const IniValue values[] = {{"頭蓋骨", "X", "1650"}, {"背骨", "Y", "630"}, {"骨盤", "X", "7"}};
    ASSERT_TRUE(WriteIni(folder(), values));
    EXPECT_EQ(WindowsReads("頭蓋骨", "X"), "1650");
    EXPECT_EQ(WindowsReads("頭蓋骨", "Y"), "900");
    EXPECT_EQ(WindowsReads("Options", "Scale"), "2");
    EXPECT_EQ(WindowsReads("背骨", "X"), "-450");
    EXPECT_EQ(WindowsReads("背骨", "Y"), "630");
    EXPECT_EQ(WindowsReads("骨盤", "X"), "7");
  }
}

}  // namespace
}  // namespace model
