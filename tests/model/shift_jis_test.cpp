/*
 * Checks ToShiftJis in two directions: the names in the bone catalogue must give exact bytes, and
 * text it cannot convert must give nullopt. The result is an optional string, so empty text and
 * failure stay apart.
 */
#include "model/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

#include "model/bone_catalogue.h"

namespace model {
namespace {

TEST(ShiftJis, BoneNamesBecomeCodePage932Bytes) {
  // By slot; the bytes are those of `iconv -f UTF-8 -t CP932`.
  const std::string_view expected[kBoneCount] = {
      "\x8C\xA8\x8D\x62\x8D\x9C" "L", "\x8C\xA8\x8D\x62\x8D\x9C" "R", "\x98\x5D\x8D\x9C" "1",
      "\x8D\x9C\x94\xD5",             "\x94\x77\x8D\x9C",             "\x98\x5D\x8D\x9C" "2",
      "\x8D\xBD\x8D\x9C",             "\x98\x72" "L1",                "\x98\x72" "L2",
      "\x98\x72" "L3",                "\x98\x72" "R1",                "\x98\x72" "R2",
      "\x98\x72" "R3",                "\x8B\x72" "L1",                "\x8B\x72" "L2",
      "\x8B\x72" "L3",                "\x8B\x72" "R1",                "\x8B\x72" "R2",
      "\x8B\x72" "R3",                "\x93\xAA\x8A\x57\x8D\x9C",
  };
  for (int slot = 0; slot < kBoneCount; ++slot) {
    EXPECT_EQ(ToShiftJis(BoneNames[slot]), expected[slot]) << "slot " << slot;
  }
}

TEST(ShiftJis, AsciiPassesAndAnythingElseGivesNothing) {
  // Empty input succeeds with an empty string, which is not the same as nullopt.
  EXPECT_EQ(ToShiftJis(""), "");
  EXPECT_EQ(ToShiftJis("X"), "X");
  EXPECT_EQ(ToShiftJis("[Y] = 1;"), "[Y] = 1;");
  EXPECT_EQ(ToShiftJis("犬"), std::nullopt);           // not a character of ours
  // The first character alone would convert to 8D 9C, but one bad character makes the whole result
  // nullopt, with no partial string.
  EXPECT_EQ(ToShiftJis("骨é"), std::nullopt);          // two-byte UTF-8
  // E9 announces a sequence of three bytes and only two are there.
  EXPECT_EQ(ToShiftJis("\xE9\xAA"), std::nullopt);     // cut off
  EXPECT_EQ(ToShiftJis("\x8D\x9C"), std::nullopt);     // already Shift_JIS, not UTF-8
  EXPECT_EQ(ToShiftJis("\xF0\x9F\x92\x80"), std::nullopt);
}

}  // namespace
}  // namespace model
