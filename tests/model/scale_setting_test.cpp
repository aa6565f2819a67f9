/*
 * These tests write an ini file into a temporary folder, read it with ReadIniFile and check the
 * number that ReadScaleSetting gets from it. A result of 1 to 4 is a fixed scale, and 0 stands for
 * no usable setting.
 */
#include "model/scale_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "model/position_file.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

class ScaleSettingTest : public test::TempFolderTest {
 protected:
  std::filesystem::path IniFile() const {
    return folder() / (std::string(OSSIO_CHARACTER) + ".ini");
  }
};

TEST_F(ScaleSettingTest, OneToFourFixTheScaleAndAnythingElseLeavesItToTheDisplay) {
  // Spaces round the digit do not matter and "2.4" counts as 2. The last value is too large for a
  // 32-bit int and must give 0, not a wrapped number.
  const std::pair<std::string, int> cases[] = {
      {"1", 1},  {"2", 2},   {" 3 ", 3}, {"4", 4},     {"2.4", 2}, {"0", 0},
      {"5", 0},  {"-2", 0},  {"", 0},    {"big", 0},   {"99999999999", 0},
  };
  for (const auto& [value, scale] : cases) {
    WriteFile(IniFile(), "[Options]\r\nScale=" + value + "\r\n");
    EXPECT_EQ(ReadScaleSetting(ReadIniFile(folder())), scale) << value;
  }
}

TEST_F(ScaleSettingTest, AFileWithoutTheKeyOrWithoutAFileLeavesItToTheDisplay) {
  EXPECT_EQ(ReadScaleSetting(ReadIniFile(folder())), 0);
  // The size key holds a valid 2 in the right section, so the 0 below shows that the key's name
  // counts.
  WriteFile(IniFile(), "[\x93\xaa\x8a\x57\x8d\x9c]\r\nX=150\r\nY=300\r\n[options]\r\nsize=2\r\n");
  EXPECT_EQ(ReadScaleSetting(ReadIniFile(folder())), 0);
}

TEST_F(ScaleSettingTest, TheKeyStandsBesideThePoseWhichReadsAsBefore) {
  WriteFile(IniFile(), "[options]\r\nSCALE=2\r\n[\x93\xaa\x8a\x57\x8d\x9c]\r\nX=150\r\nY=300\r\n");
  EXPECT_EQ(ReadScaleSetting(ReadIniFile(folder())), 2);
  EXPECT_EQ(ReadIni(folder(), BoneNames[kSkull - 1], "X"), "150");
  EXPECT_EQ(ReadIni(folder(), BoneNames[kSkull - 1], "Y"), "300");
}

}  // namespace
}  // namespace model
