/*
 * Starts the program on the fake toolkit, ends it in different ways and checks how it goes down:
 * windows 20 to 1 unload in that order, then "end" closes the log. Exit comes from the menu, also
 * from inside a command that is still moving bones; the platform's unload comes with the bones at
 * rest or the dialog open. Each test reads fake.log after the end, and the settings file shows
 * whether anything was saved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/program_fixture.h"

namespace {

using testing_support::PoseFile;
using testing_support::ProgramTest;

class ShutdownTest : public ProgramTest {
 protected:
  static std::vector<std::string> UnloadsTwentyToOne() {
    std::vector<std::string> entries;
    for (int p = 20; p >= 1; --p) entries.push_back("unload " + std::to_string(p));
    return entries;
  }
  // The log from the first unload on.
  std::vector<std::string> Ending() const {
    // Whatever follows the first unload is kept, so a stray move between two unloads makes the
    // comparison fail. Without any unload the result is empty.
    auto first = std::find_if(fake.log.begin(), fake.log.end(),
                              [](const std::string& e) { return e.starts_with("unload "); });
    return {first, fake.log.end()};
  }
};

TEST_F(ShutdownTest, ExitClosesTheBonesFromTheSkullDownAndEnds) {
  ASSERT_FALSE(Start());
  EXPECT_TRUE(Choose(7, "終了"));
  std::vector<std::string> expected = UnloadsTwentyToOne();
  expected.push_back("end");
  EXPECT_EQ(Ending(), expected);
  for (fake::FakeWindow* window : fake.windows) EXPECT_TRUE(window->unloaded);
  // The window whose handler chose Exit is still a valid object for its handler.
  EXPECT_EQ(fake.Window(7).id, 7);
}

struct NestedCase {
  const char* name;
  const char* command;
  int exitAfterBone;  // the user chooses Exit once the command has moved this bone
};

void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

class ExitInsideACommand : public ShutdownTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(ExitInsideACommand, EndsAtOnceAndNoBoneMovesAnyMore) {
  WriteSettings(PoseFile({{"頭蓋骨", "3000", "1500"}, {"肋骨2", "100", "100"}}));
  ASSERT_FALSE(Start());
  // Right after start-up the bones are already home, so they are disbanded first to give this
  // command something to move.
  if (std::string(GetParam().command) == "集合!") {
    ASSERT_FALSE(Choose(1, "解散!"));
  }
  // Moves logged so far would set off the hook below too early.
  fake.log.clear();
  // The trailing space keeps "move 2 " from matching "move 20 ".
  const std::string moved = "move " + std::to_string(GetParam().exitAfterBone) + " ";
  fake.onDoEvents = [&] {
    if (!fake.LogOf(moved).empty()) {
      // A place other than the stored 3000 shows that Exit saves where the skull stands now.
      fake.Window(20).Move(4500, 1500);
      fake.onPopupMenu = fake::Choose("終了");
      fake.Window(20).Press(toolkit::kRightButton);
    }
  };
  fake.onPopupMenu = fake::Choose(GetParam().command);
  EXPECT_TRUE(Ends([&] { fake.Window(2).Press(toolkit::kRightButton); }));
  std::vector<std::string> expected = UnloadsTwentyToOne();
  expected.push_back("end");
  EXPECT_EQ(Ending(), expected);  // no move after the first unload
  EXPECT_LT(fake.LogOf("move ").size(), 19u);  // the command was still under way
  // Only the skull's place was written.
  EXPECT_EQ(Settings(), PoseFile({{"頭蓋骨", "4500", "1500"}, {"肋骨2", "100", "100"}}));
}

INSTANTIATE_TEST_SUITE_P(Commands, ExitInsideACommand,
                         ::testing::Values(NestedCase{"Disband", "解散!", 5},
                                           NestedCase{"Gather", "集合!", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShutdownTest, ThePlatformsUnloadClosesEverythingAndWritesNothing) {
  const std::string pose = PoseFile({{"頭蓋骨", "3000", "1500"}});
  WriteSettings(pose);
  ASSERT_FALSE(Start());
  // Leaves the skull away from its stored place, so a save would change the file.
  DragSkullBy(450, 450);
  ASSERT_TRUE(fake.platformUnload);
  EXPECT_TRUE(Ends(fake.platformUnload));
  std::vector<std::string> expected = UnloadsTwentyToOne();
  expected.push_back("end");
  EXPECT_EQ(Ending(), expected);
  EXPECT_EQ(Settings(), pose);
}

TEST_F(ShutdownTest, ThePlatformsUnloadWhileTheDialogIsOpenClosesItWithTheRest) {
  ASSERT_FALSE(Start());
  fake.onDialog = [&] { fake.platformUnload(); };
  EXPECT_TRUE(Choose(3, "バージョン情報"));
  EXPECT_EQ(fake.log.back(), "end");
  EXPECT_FALSE(Settings().has_value());
}

}  // namespace
