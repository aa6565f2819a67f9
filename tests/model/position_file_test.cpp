/*
 * Checks how bone positions are kept as X and Y entries of an ini file in a given folder. Callers
 * pass a bone name as the source spells it, while the section header on disk holds it in
 * Shift_JIS. The tests write through WriteIni and then look at the raw bytes as well as through
 * ReadIni, because an encoding mistake made alike in both directions would cancel out in a round
 * trip. Later tests hold a write of many values, and a snapshot, to the results of the plain
 * calls.
 */
#include "model/position_file.h"

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"
#include "model/number_rule.h"
#include "model/shift_jis.h"
#include "platform/file_steps.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

using FsPath = std::filesystem::path;

TEST(PositionFile, PathIsFolderOneSeparatorAndTheCharactersName) {
  // A drive's root on Windows, the root on POSIX: both already end with the separator.
  const bool windows = FsPath::preferred_separator == '\\';
  const std::string root = windows ? "C:\\" : "/";
  const std::string separator(1, static_cast<char>(FsPath::preferred_separator));
  const std::string file = std::string(OSSIO_CHARACTER) + ".ini";
  const std::pair<std::string, std::string> cases[] = {
      {root, root + file},
      {root + "Games", root + "Games" + separator + file},
      {root + "Games" + separator + "Skeleton",
       root + "Games" + separator + "Skeleton" + separator + file},
      {root + "Games" + separator, root + "Games" + separator + file},
  };
  for (const auto& [folder, path] : cases) {
    EXPECT_EQ(IniPath(FsPath(folder)), FsPath(path)) << folder;
    // Path equality compares element by element, so a doubled separator would pass the line above.
    // Comparing the native strings shows it, as in the last case, whose folder already ends with a
    // separator.
    EXPECT_EQ(IniPath(FsPath(folder).native()), FsPath(path).native()) << folder;
  }
}

class PositionFileTest : public test::TempFolderTest {
 protected:
  // Joins folder and name without IniPath, so the byte checks do not lean on the function under
  // test.
  FsPath IniFile() const { return folder() / (std::string(OSSIO_CHARACTER) + ".ini"); }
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
  // Slot 0 gives X=0 and Y=0, and the header of slot 1 follows at once: new sections are added
  // without a blank line between them.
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
  // Both stores must replace the text after '=' in place: the other section and the hand-made
  // comment come back byte for byte.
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
  // ReadIni trims the blanks but leaves the letters; turning 12abc into 12 is NumberValue's part.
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

// The 40 values of a saved pose, in bone index order, X before Y: distinct numbers.
std::vector<IniValue> SavedPose() {
  std::vector<IniValue> values;
  for (int slot = 0; slot < kBoneCount; ++slot) {
    // X runs from -300 at slot 0 to -15 at slot 19, Y from 45 down to -525. Within one bone they
    // never meet, as that would need slot * 45 == 345, so swapped keys can be told apart.
    values.push_back({BoneNames[slot], "X", IntegerText(slot * 15 - 300)});
    values.push_back({BoneNames[slot], "Y", IntegerText(slot * -30 + 45)});
  }
  return values;
}

TEST_F(PositionFileTest, OneWriteOfManyValuesGivesTheBytesOfAsManySeparateWrites) {
  const auto sjis = [](std::string_view name) { return ToShiftJis(name).value(); };
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file
    bool poseStored = false;             // the same pose was saved before
  };
  // The case with comments makes the two ways of writing agree on which line to change: its
  // section stands twice, and the first one holds X bare and then again as x=2.
  const Case cases[] = {
      {"no file", std::nullopt},
      {"an empty file", ""},
      {"another pose in another order, LF ends, no last line end",
       "[" + sjis("頭蓋骨") + "]\nX=100\nY=200\n[" + sjis("背骨") + "]\nY=-5\nX=7"},
      {"comments, blanks, a foreign section, bare and repeated keys",
       "; my pose\r\n\r\n[Window]\r\nx=1\r\n[" + sjis("肩甲骨L") + "]\r\n  X  \r\n"
       "x=2\r\n; Y=9\r\n[" + sjis("肩甲骨L") + "]\r\nY=3\r\n[" + sjis("腕L1") + "] ; arm\r\n"},
      {"the pose already stored", std::nullopt, true},
  };
  const std::vector<IniValue> values = SavedPose();
  const FsPath separate = folder() / "separate";
  const FsPath once = folder() / "once";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const FsPath& place : {separate, once}) {
      std::filesystem::remove_all(place);
      std::filesystem::create_directory(place);
      if (c.before) WriteFile(IniPath(place), *c.before);
    }
    if (c.poseStored) {
      for (const FsPath& place : {separate, once}) WriteIni(place, values);
    }
    for (const IniValue& v : values) WriteIni(separate, v.section, v.key, v.value);
    // Created after the separate writes, so their replacements stay out of the count.
    test::FileSteps steps;
    WriteIni(once, values);
    EXPECT_EQ(ReadFile(IniPath(once)), ReadFile(IniPath(separate)));
    // Not exactly one: a pose that is already stored needs no replacement.
    EXPECT_LE(steps.Count(platform::FileStep::kReplace), 1);
    // Two files that are wrong in the same way would still compare equal, so one value is checked
    // by itself: 脚R3 is slot 18, giving -540 + 45 = -495.
    EXPECT_EQ(ReadIni(once, "脚R3", "Y"), IntegerText(18 * -30 + 45));
  }
}

TEST_F(PositionFileTest, ASnapshotAnswersAsTheFileDidWhenItWasTaken) {
  const std::vector<IniValue> values = SavedPose();
  WriteIni(folder(), values);
  WriteIni(folder(), "頭蓋骨", "Z", " 2.5 ");
  const IniSnapshot snapshot = ReadIniFile(folder());
  const auto keys = {"X", "Y", "Z", "W"};
  std::vector<std::string> answers;
  for (std::string_view name : BoneNames) {
    for (std::string_view key : keys) {
      answers.push_back(ReadIni(snapshot, name, key));
      EXPECT_EQ(answers.back(), ReadIni(folder(), name, key)) << name << " " << key;
    }
  }
  EXPECT_EQ(ReadIni(snapshot, "頭蓋骨", "Z"), "2.5");
  EXPECT_EQ(ReadIni(snapshot, "犬", "X"), "");

  // The file changes, then goes: the snapshot still answers what it held.
  WriteIni(folder(), "頭蓋骨", "X", "9999");
  // Shows that the file really changed; without it the snapshot check below would prove nothing.
  EXPECT_EQ(ReadIni(folder(), "頭蓋骨", "X"), "9999");
  std::filesystem::remove(IniFile());
  std::size_t i = 0;
  for (std::string_view name : BoneNames) {
    for (std::string_view key : keys) EXPECT_EQ(ReadIni(snapshot, name, key), answers[i++]);
  }
  // A snapshot taken with no file there answers empty as well.
  EXPECT_EQ(ReadIni(ReadIniFile(folder()), "頭蓋骨", "X"), "");
}

}  // namespace
}  // namespace model
