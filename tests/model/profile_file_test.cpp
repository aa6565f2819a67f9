#include "model/profile_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "model/bone_catalogue.h"
#include "model/shift_jis.h"
#include "platform/file_steps.h"
#include "tests/support/file_steps.h"
#include "tests/support/temp_folder.h"

namespace model {
namespace {

// Shift_JIS bytes of bone names, as iconv gives them.
#define SKULL "\x93\xAA\x8A\x57\x8D\x9C"  // 頭蓋骨
// Upper-casing byte by byte would turn 0x72 into 0x52 and so name another character; case folding
// has to skip second bytes.
#define ARM "\x98\x72"                    // 腕: second byte 'r'
// A plain search for ']' would end the section name in the middle of 肋. As the macro is a literal
// of its own, a digit written after it, as in RIBS "1", does not become part of the \x9C escape.
#define RIBS "\x98\x5D\x8D\x9C"           // 肋骨: second byte of 肋 is ']'

// A settings file as a user may leave it: a comment, a foreign section, odd spacing.
constexpr std::string_view kFixture =
    "; pose of the skeleton\r\n"
    "[" SKULL "]\r\n"
    "X=7200\r\n"
    "Y = 3000 \r\n"
    "\r\n"
    "[Window]\r\n"
    "x=5\r\n"
    "; arms follow\r\n"
    "\r\n"
    "[" ARM "L1]\r\n"
    "X=-30\r\n";

// LF line ends and no line end after the last line.
constexpr std::string_view kUnixFixture = "[A]\nX=1\n[B]\nX=2";

struct StoreCase {
  std::string_view file;
  std::string_view section, key, value;
  std::string_view before;  // unique part of the file that the store changes ...
  std::string_view after;   // ... into this; everything else stays byte for byte
};

// Builds the whole expected file from one changed fragment, so a stray edit elsewhere fails the
// comparison. The second search starts at at + 1 and makes sure that the fragment names one place,
// not two.
std::string Replaced(std::string_view file, std::string_view before, std::string_view after) {
  const std::size_t at = file.find(before);
  EXPECT_NE(at, std::string_view::npos) << before;
  EXPECT_EQ(file.find(before, at + 1), std::string_view::npos) << "not unique: " << before;
  return std::string(file.substr(0, at)).append(after).append(file.substr(at + before.size()));
}

TEST(ProfileFile, StoreChangesOnlyTheValueOrAddsOneLine) {
  // The file's own spelling wins over the caller's: storing y=-5 turns "Y = 3000 " into "Y = -5 ",
  // with the capital and the blanks kept. A new key goes before the blank or comment lines that
  // close a section, so "; arms follow" stays next to the section it introduces.
  const StoreCase cases[] = {
      {kFixture, SKULL, "X", "100", "X=7200\r\n", "X=100\r\n"},
      {kFixture, SKULL, "Y", "-5", "Y = 3000 \r\n", "Y = -5 \r\n"},
      {kFixture, SKULL, "y", "-5", "Y = 3000 \r\n", "Y = -5 \r\n"},
      {kFixture, "WINDOW", "X", "6", "x=5\r\n", "x=6\r\n"},
      {kFixture, "  Window\t", " x ", "6", "x=5\r\n", "x=6\r\n"},
      // a new key goes after the last key line of its section
      {kFixture, SKULL, "Z", "9", "Y = 3000 \r\n", "Y = 3000 \r\nZ=9\r\n"},
      {kFixture, "Window", "Y", "1", "x=5\r\n", "x=5\r\nY=1\r\n"},
      {kFixture, ARM "L1", "Y", "40", "X=-30\r\n", "X=-30\r\nY=40\r\n"},
      // a new section at the end of the file
      {kFixture, RIBS "1", "X", "1", "X=-30\r\n", "X=-30\r\n[" RIBS "1]\r\nX=1\r\n"},
      // 0x98 0x52 is another character than 腕 (0x98 0x72), not its upper case
      {kFixture, "\x98\x52L1", "X", "1", "X=-30\r\n", "X=-30\r\n[\x98\x52L1]\r\nX=1\r\n"},
      // LF stays LF, a missing last line end stays missing; new lines end in CRLF
      {kUnixFixture, "A", "X", "5", "X=1\n", "X=5\n"},
      {kUnixFixture, "A", "Y", "6", "X=1\n", "X=1\nY=6\r\n"},
      {kUnixFixture, "B", "X", "7", "X=2", "X=7"},
      {kUnixFixture, "B", "Y", "8", "X=2", "X=2\r\nY=8\r\n"},
      {kUnixFixture, "C", "X", "9", "X=2", "X=2\r\n[C]\r\nX=9\r\n"},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << " " << c.key << "=" << c.value);
    EXPECT_EQ(StoreProfileValue(c.file, c.section, c.key, c.value),
              Replaced(c.file, c.before, c.after));
  }
}

TEST(ProfileFile, ApplyTellsWhetherTheBytesChanged) {
  struct ApplyCase {
    std::string_view section, key, value;
    bool changed;
  };
  // Y compares by its trimmed value, so "Y = 3000 " counts as unchanged. Storing an empty Z still
  // changes the bytes, because the line Z= is added.
  const ApplyCase cases[] = {
      {SKULL, "X", "7200", false}, {SKULL, "Y", "3000", false}, {"window", "X", "5", false},
      {SKULL, "X", "7201", true},  {SKULL, "Z", "", true},      {"New", "X", "1", true},
  };
  for (const ApplyCase& c : cases) {
    std::string bytes(kFixture);
    EXPECT_EQ(ApplyProfileValue(bytes, c.section, c.key, c.value), c.changed)
        << c.section << " " << c.key << "=" << c.value;
    EXPECT_EQ(bytes, StoreProfileValue(kFixture, c.section, c.key, c.value));
  }
}

TEST(ProfileFile, StoreIntoAnEmptyFileCreatesSectionAndKey) {
  EXPECT_EQ(StoreProfileValue("", SKULL, "X", "0"), "[" SKULL "]\r\nX=0\r\n");
}

TEST(ProfileFile, StoreGivesABareKeyItsValue) {
  // "=1" goes directly after the key, and the two trailing blanks end up behind the value.
  EXPECT_EQ(StoreProfileValue("[A]\r\nX  \r\n", "A", "X", "1"), "[A]\r\nX=1  \r\n");
}

// Every trap in one file: quotes, blanks, comments, Shift_JIS second bytes, repeated names.
constexpr std::string_view kReadFixture =
    "X=0\r\n"
    "[Values]\r\n"
    "Double=\"12\"\r\n"
    "Single='12'\r\n"
    "Open=\"12\r\n"
    "Lone=\"\r\n"
    "Mixed=\"12'\r\n"
    "Inner=\" 12 \"\r\n"
    "Blanks=  \t12  \t\r\n"
    "Bare\r\n"
    "Empty=\r\n"
    ";Comment=1\r\n"
    "[" RIBS "1] ; " RIBS "\r\n"  // the last ']' on the line is a second byte
    "X=11\r\n"
    "[\x98\x52L1]\r\n"
    "X=81\r\n"
    "[" ARM "l1]\r\n"
    "X=21\r\n"
    "[" ARM "L1]\r\n"
    "X=22\r\n"
    "Y=23\r\n"
    "[Twice]\r\n"
    "X=1\r\n"
    "x=2\r\n";

TEST(ProfileFile, FindReturnsTheTrimmedUnquotedValueOrNothing) {
  struct FindCase {
    std::string_view section, key;
    std::optional<std::string> value;
  };
  // Blanks are trimmed before quotes are removed, so Inner keeps the blanks inside its quotes.
  // Quotes go only as a matching pair: Open, Mixed and the single quote of Lone stay as they are.
  // A bare key gives an empty string, a missing one gives nothing.
  const FindCase cases[] = {
      {"Values", "Double", "12"}, {"Values", "Single", "12"}, {"Values", "Open", "\"12"},
      {"Values", "Lone", "\""}, {"Values", "Mixed", "\"12'"}, {"Values", "Inner", " 12 "},
      {"Values", "Blanks", "12"}, {"Values", "Bare", ""}, {"Values", "Empty", ""},
      {"values", "DOUBLE", "12"},
      {"Values", ";Comment", std::nullopt},
      {"Values", "X", std::nullopt},  // stands before any section
      {"Values", "Missing", std::nullopt},
      {"Missing", "X", std::nullopt},
      {RIBS "1", "X", "11"},
      // 腕l1 is 腕L1 (an ASCII letter's case does not count) and comes first;
      // 0x98 0x52 before it is another name
      {ARM "L1", "X", "21"},
      {ARM "L1", "Y", std::nullopt},  // only the first matching section counts
      {"\x98\x52L1", "X", "81"},
      {"Twice", "X", "1"},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindProfileValue(kReadFixture, c.section, c.key), c.value)
        << c.section << " " << c.key;
  }
}

TEST(ProfileFile, AllBoneNamesKeepTheirOwnSections) {
  std::string file;
  for (int slot = 0; slot < kBoneCount; ++slot) {
    const std::string section = ToShiftJis(BoneNames[slot]).value();
    file = StoreProfileValue(file, section, "X", std::to_string(slot));
    file = StoreProfileValue(file, section, "Y", std::to_string(-slot));
  }
  for (int slot = 0; slot < kBoneCount; ++slot) {
    const std::string section = ToShiftJis(BoneNames[slot]).value();
    EXPECT_EQ(FindProfileValue(file, section, "X"), std::to_string(slot)) << slot;
    EXPECT_EQ(FindProfileValue(file, section, "Y"), std::to_string(-slot)) << slot;
  }
  // Each bone adds three lines: header, X and Y. Two names taken for the same section would share
  // them and leave fewer.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3 * kBoneCount);
}

// A fixed generator, so a failure can be reproduced.
std::string NoiseBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator with a power-of-two modulus repeat after few steps, so the
    // top byte is taken.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

TEST(ProfileFile, HugeLinesAndBinaryBytesAreHandled) {
  const std::string longLine(1 << 20, 'a');
  const std::string file = "[A]\r\n" + longLine + "\r\nB=" + longLine + "\r\nX=5\r\n";
  EXPECT_EQ(FindProfileValue(file, "A", "X"), "5");
  // The whole 1 MiB comes back: the search in memory does not cut values, unlike ReadProfileValue.
  EXPECT_EQ(FindProfileValue(file, "A", "B"), longLine);

  const std::string binary = NoiseBytes(1 << 16);
  const std::string stored = StoreProfileValue(binary, "A", "X", "7");
  EXPECT_EQ(stored.compare(0, binary.size(), binary), 0);
  EXPECT_EQ(FindProfileValue(stored, "A", "X"), "7");
}

class ProfileFileOnDisk : public test::TempFolderTest {};

TEST_F(ProfileFileOnDisk, ReadCutsTheValueAtTheLongestValueHandedBack) {
  const std::string kanji = ARM;
  struct CutCase {
    std::string stored, read;
  };
  // At most 510 bytes are handed back. After 509 letters the two-byte character would fill bytes
  // 510 and 511, so it is dropped whole; after 508 it just fits. A NUL ends the value, and the
  // explicit length 6 is needed because the string constructor would otherwise stop there.
  const CutCase cases[] = {
      {std::string(600, 'a'), std::string(510, 'a')},
      // never half a double-byte character
      {std::string(509, 'a') + kanji + "b", std::string(509, 'a')},
      {std::string(508, 'a') + kanji + "b", std::string(508, 'a') + kanji},
      {std::string("12\0 34", 6), "12"},
      {"\" 12 \"", "12"},
  };
  const std::filesystem::path file = folder() / "cut.ini";
  for (const CutCase& c : cases) {
    WriteFile(file, "[A]\r\nX=" + c.stored + "\r\n");
    EXPECT_EQ(ReadProfileValue(file, "A", "X"), c.read) << c.stored.size();
  }
}

TEST_F(ProfileFileOnDisk, MissingFileReadsEmptyAndWriteCreatesIt) {
  const std::filesystem::path file = folder() / "new.ini";
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  WriteProfileValue(file, "A", "X", "1");
  EXPECT_EQ(ReadFile(file), "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"new.ini"});
}

TEST_F(ProfileFileOnDisk, LargeFileIsReadAndRewrittenWhole) {
  const std::filesystem::path file = folder() / "large.ini";
  // One line of 50 MiB stands in front of the wanted section: below the limit, size alone must not
  // stop the search.
  const std::string filler = "[Filler]\r\n" + std::string(50 << 20, 'z') + "\r\n";
  WriteFile(file, filler + "[A]\r\nX=1\r\n");
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "1");
  WriteProfileValue(file, "A", "X", "22");
  EXPECT_EQ(ReadFile(file), filler + "[A]\r\nX=22\r\n");
}

TEST_F(ProfileFileOnDisk, FileOverTheLimitIsNeitherReadNorRewritten) {
  const std::filesystem::path file = folder() / "huge.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  // resize_file fills the added length with zero bytes, so X=1 is still there at the start; the
  // empty answer comes from the size.
  std::filesystem::resize_file(file, 300'000'000);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  // The flag tells a refused file from an empty one. A writer that took it for empty would replace
  // the user's data with two lines.
  EXPECT_FALSE(ReadProfileFile(file).read);
  WriteProfileValue(file, "A", "X", "2");
  EXPECT_EQ(std::filesystem::file_size(file), 300'000'000u);
  std::ifstream in(file, std::ios::binary);
  // Ten bytes are exactly the two lines written above. The size check alone would miss a changed
  // value, and this avoids loading the whole file.
  std::string start(10, '\0');
  in.read(start.data(), 10);
  EXPECT_EQ(start, "[A]\r\nX=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"huge.ini"});
}

TEST_F(ProfileFileOnDisk, NoSaveMakesAFileTheSizeLimitRefuses) {
  // A file five bytes short of the limit: a value five bytes longer takes it to the limit, one
  // byte more would take it past, and the next start would read no file at all.
  const std::filesystem::path file = folder() / "full.ini";
  WriteFile(file, "[A]\r\nX=1\r\n");
  std::filesystem::resize_file(file, kMaxProfileFileBytes - 5);
  EXPECT_TRUE(WriteProfileValue(file, "A", "X", "123456"));
  EXPECT_EQ(std::filesystem::file_size(file), kMaxProfileFileBytes);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "123456");
  test::FileSteps steps;
  EXPECT_FALSE(WriteProfileValue(file, "A", "X", "1234567"));
  EXPECT_EQ(steps.Count(platform::FileStep::kCreate), 0);  // refused before any write
  EXPECT_EQ(std::filesystem::file_size(file), kMaxProfileFileBytes);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "123456");
  EXPECT_EQ(Entries(), std::vector<std::string>{"full.ini"});
}

TEST_F(ProfileFileOnDisk, ManyValuesAreStoredInOneReplacementInTheirOrder) {
  const std::filesystem::path file = folder() / "many.ini";
  WriteFile(file, kFixture);
  // X of New is given twice and must end as 3, the later entry; window x=5 is already in the file.
  const ProfileEntry entries[] = {
      {"New", "X", "1"}, {"New", "Y", "2"}, {SKULL, "X", "5"}, {"New", "X", "3"}, {"window", "x", "5"}};
  std::string expected(kFixture);
  for (const ProfileEntry& e : entries) expected = StoreProfileValue(expected, e.section, e.key, e.value);
  test::FileSteps steps;
  WriteProfileValues(file, entries);
  EXPECT_EQ(ReadFile(file), expected);
  EXPECT_EQ(steps.Count(platform::FileStep::kOpen), 1);
  EXPECT_EQ(steps.Count(platform::FileStep::kReplace), 1);
  // Values the file already holds cost no replacement at all.
  steps.Clear();
  const ProfileEntry held[] = {{SKULL, "X", "5"}, {"new", "x", "3"}};
  WriteProfileValues(file, held);
  EXPECT_EQ(steps.Count(platform::FileStep::kReplace), 0);
  EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(ProfileFileOnDisk, DirectoryInPlaceOfTheFileIsLeftAlone) {
  const std::filesystem::path file = folder() / "dir.ini";
  std::filesystem::create_directory(file);
  EXPECT_EQ(ReadProfileValue(file, "A", "X"), "");
  WriteProfileValue(file, "A", "X", "1");
  EXPECT_TRUE(std::filesystem::is_directory(file));
  // Neither a new file inside the directory nor a leftover beside it may remain.
  EXPECT_TRUE(std::filesystem::is_empty(file));
  EXPECT_EQ(Entries(), std::vector<std::string>{"dir.ini"});
}

}  // namespace
}  // namespace model
