#include "model/position_file.h"

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "model/number_rule.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

using Path = std::filesystem::path;

TEST(PositionFile, PathIsFolderOneSeparatorAndTheCharactersName) {
  // A drive's root on Windows, the root on POSIX: both already end with the separator.
  const bool windows = Path::preferred_separator == '\\';
  const std::string root = windows ? "C:\\" : "/";
  const std::string separator(1, static_cast<char>(Path::preferred_separator));
  const std::string file = std::string(OSSIO_CHARACTER) + ".ini";
  const std::pair<std::string, std::string> cases[] = {
      {root, root + file},
      {root + "Games", root + "Games" + separator + file},
      {root + "Games" + separator + "Skeleton",
       root + "Games" + separator + "Skeleton" + separator + file},
      {root + "Games" + separator, root + "Games" + separator + file},
  };
  for (const auto& [folder, path] : cases) {
    EXPECT_EQ(IniPath(Path(folder)), Path(path)) << folder;
    EXPECT_EQ(IniPath(Path(folder)).native(), Path(path).native()) << folder;
  }
}

class PositionFileTest : public test::TempFolderTest {
 protected:
  Path IniFile() const { return folder() / (std::string(OSSIO_CHARACTER) + ".ini"); }
};

TEST_F(PositionFileTest, MissingFileReadsEmptyForEveryBone) {
  for (std::string_view name : BoneNames) {
    EXPECT_EQ(ReadIni(folder(), name, "X"), "");
    EXPECT_EQ(ReadIni(folder(), name, "Y"), "");
  }
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PositionFileTest, SavedPoseReadsBackWithShiftJisSectionNames) {
  // As Save positions writes: bone index order, X before Y.
  for (int slot = 0; slot < kBoneCount; ++slot) {
    WriteIni(folder(), BoneNames[slot], "X", IntegerText(slot * 15));
    WriteIni(folder(), BoneNames[slot], "Y", IntegerText(-slot * 15));
  }
  for (int slot = 0; slot < kBoneCount; ++slot) {
    EXPECT_EQ(ReadIni(folder(), BoneNames[slot], "X"), IntegerText(slot * 15)) << slot;
    EXPECT_EQ(ReadIni(folder(), BoneNames[slot], "Y"), IntegerText(-slot * 15)) << slot;
  }
  const std::string bytes = ReadFile(IniFile());
  const std::string_view start =
      "[\x8C\xA8\x8D\x62\x8D\x9C" "L]\r\nX=0\r\nY=0\r\n[\x8C\xA8\x8D\x62\x8D\x9C" "R]\r\n";
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_NE(bytes.find("[\x93\xAA\x8A\x57\x8D\x9C]\r\nX=285\r\nY=-285\r\n"), std::string::npos);
  EXPECT_EQ(Entries(), std::vector<std::string>{std::string(OSSIO_CHARACTER) + ".ini"});
}

TEST_F(PositionFileTest, ExitChangesOnlyTheSkullsValues) {
  const std::string before =
      "[\x8C\xA8\x8D\x62\x8D\x9C" "L]\r\nX=-120\r\nY=45\r\n"
      "; hand-made\r\n"
      "[\x93\xAA\x8A\x57\x8D\x9C]\r\nX=100\r\nY=200\r\n";
  WriteFile(IniFile(), before);
  WriteIni(folder(), "頭蓋骨", "X", "7215");
  WriteIni(folder(), "頭蓋骨", "Y", "-30");
  EXPECT_EQ(ReadFile(IniFile()),
            "[\x8C\xA8\x8D\x62\x8D\x9C" "L]\r\nX=-120\r\nY=45\r\n"
            "; hand-made\r\n"
            "[\x93\xAA\x8A\x57\x8D\x9C]\r\nX=7215\r\nY=-30\r\n");
  EXPECT_EQ(ReadIni(folder(), "肩甲骨L", "X"), "-120");
  EXPECT_EQ(ReadIni(folder(), "頭蓋骨", "Y"), "-30");
}

TEST_F(PositionFileTest, ValuesAreTrimmedAndAMissingKeyIsEmpty) {
  WriteFile(IniFile(), "[\x98\x72L1]\r\nX=  12abc  \r\n");
  EXPECT_EQ(ReadIni(folder(), "腕L1", "X"), "12abc");
  EXPECT_EQ(NumberValue(ReadIni(folder(), "腕L1", "X")), 12);
  EXPECT_EQ(ReadIni(folder(), "腕L1", "Y"), "");
  EXPECT_EQ(ReadIni(folder(), "腕R1", "X"), "");
}

TEST_F(PositionFileTest, NameOutsideTheCodePageIsNeitherReadNorWritten) {
  WriteFile(IniFile(), "[?]\r\nX=1\r\n");
  WriteIni(folder(), "犬", "X", "5");
  EXPECT_EQ(ReadFile(IniFile()), "[?]\r\nX=1\r\n");
  EXPECT_EQ(ReadIni(folder(), "犬", "X"), "");
}

}  // namespace
}  // namespace model
