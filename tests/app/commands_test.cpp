/*
 * Drives the menu commands from the user's side: a test starts the program on the fake toolkit,
 * picks a menu item on a bone and then checks window places, the call log, messages and the
 * settings file's bytes. Windows 1 to 19 are the bones and 20 is the skull; bone places are stored
 * as offsets from the skull, the skull's as a screen place. Window n belongs to catalogue slot n -
 * 1. Choose returns true when the command ended the program, so Exit is expected to give true and
 * the other commands false. NewProcess replaces the fake toolkit but keeps the settings folder,
 * which is how a restart is played.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/random_source.h"
#include "model/number_rule.h"
#include "model/position_file.h"
#include "platform/file_steps.h"
#include "tests/app/program_fixture.h"
#include "tests/support/file_steps.h"

namespace {

using testing_support::PoseFile;
using testing_support::ProgramTest;
using testing_support::StoredPosition;

class CommandsTest : public ProgramTest {
 protected:
  // A pose with distinct offsets for every bone, the skull at 3000, 1500.
  static std::vector<StoredPosition> Pose() {
    std::vector<StoredPosition> pose;
    // Bone 1 gets -135, 30, bone 10 gets 0, 300 and bone 19 gets 135, 570, so negative, zero and
    // positive offsets all occur.
    for (int n = 1; n <= 19; ++n) {
      pose.push_back({std::string(model::BoneNames[static_cast<std::size_t>(n - 1)]),
                      std::to_string(15 * n - 150), std::to_string(30 * n)});
    }
    pose.push_back({"頭蓋骨", "3000", "1500"});
    return pose;
  }
  void StartWithPose(std::string commandLine = "") {
    fake.commandLine = std::move(commandLine);
    WriteSettings(PoseFile(Pose()));
    ASSERT_FALSE(Start());
  }
  // A fresh start in setup mode over the settings bytes, with every bone moved away from its
  // stored place: what Save positions then stores differs from the file in every value.
  void StartAndRearrange(const std::string& settings) {
    NewProcess("setup");
    WriteSettings(settings);
    ASSERT_FALSE(Start());
    fake.Window(20).Move(4500, 2250);
    // The offsets become -45n, 15n. They equal the stored 15n - 150, 30n for no whole n from 1 to
    // 19, so an unsaved value cannot pass for a saved one.
    for (int n = 1; n <= 19; ++n) fake.Window(n).Move(4500 - 45 * n, 2250 + 15 * n);
  }
  void ExpectAssembledAround(int skullLeft, int skullTop) {
    EXPECT_EQ(fake.Window(20).left, skullLeft);
    EXPECT_EQ(fake.Window(20).top, skullTop);
    for (int n = 1; n <= 19; ++n) {
      // With the skull at 3000, 1500, bone 5 belongs at 2925, 1650.
      EXPECT_EQ(fake.Window(n).left, skullLeft + 15 * n - 150) << n;
      EXPECT_EQ(fake.Window(n).top, skullTop + 30 * n) << n;
    }
  }
};

TEST_F(CommandsTest, DisbandScattersBonesOneToNineteenWithTheFixedSequence) {
  StartWithPose();
  // Drops the start-up entries, because the whole log is compared below.
  fake.log.clear();
  ASSERT_FALSE(Choose(20, "解散!"));

  // A second source, used from its beginning, must predict the program's draws. The order matters:
  // x before y for each bone, in bone order, or all later values shift.
  app::RandomSource expected;
  const double screenW = 12000, screenH = 9000;
  std::vector<std::string> moves;
  for (int n = 1; n <= 19; ++n) {
    const fake::FakeWindow& w = fake.Window(n);
    const int x = static_cast<int>(std::floor(expected.Next() * (screenW - w.width)));
    const int y = static_cast<int>(std::floor(expected.Next() * (screenH - w.height)));
    moves.push_back("move " + std::to_string(n) + " " + std::to_string(x) + " " +
                    std::to_string(y));
    // The log holds the place asked for, while the window holds what Kept makes of it, so the two
    // are checked separately.
    EXPECT_EQ(w.left, fake::Kept(x)) << n;
    EXPECT_EQ(w.top, fake::Kept(y)) << n;
    // Wholly on the screen.
    EXPECT_GE(w.left, 0);
    EXPECT_LE(w.left, 12000 - w.width);
    EXPECT_GE(w.top, 0);
    EXPECT_LE(w.top, 9000 - w.height);
  }
  EXPECT_EQ(fake.Window(20).left, 3000);
  EXPECT_EQ(fake.Window(20).top, 1500);
  // Each bone is painted before the next moves; the skull gets no pause.
  std::vector<std::string> expectedLog;
  for (int n = 1; n <= 19; ++n) {
    expectedLog.push_back(moves[static_cast<std::size_t>(n - 1)]);
    expectedLog.push_back("sleep 0");
    expectedLog.push_back("doevents");
  }
  // The menu opens before the command runs, so its entry precedes all the moves.
  expectedLog.insert(expectedLog.begin(), "popup 20");
  EXPECT_EQ(fake.log, expectedLog);
  // Disband leaves the stacking alone.
  EXPECT_TRUE(fake.LogOf("front ").empty());
}

TEST_F(CommandsTest, DisbandIsTheSameInEveryFreshRunAndDiffersTheSecondTime) {
  // Plays one process from start through two Disbands and returns the window places after each.
  auto disbandTwice = [&] {
    NewProcess();
    EXPECT_FALSE(Start());
    std::vector<std::pair<int, int>> first, second;
    EXPECT_FALSE(Choose(20, "解散!"));
    for (auto* w : fake.windows) first.emplace_back(w->left, w->top);
    EXPECT_FALSE(Choose(20, "解散!"));
    for (auto* w : fake.windows) second.emplace_back(w->left, w->top);
    return std::pair{first, second};
  };
  const auto runA = disbandTwice();
  const auto runB = disbandTwice();
  EXPECT_EQ(runA.first, runB.first);
  EXPECT_EQ(runA.second, runB.second);
  int moved = 0;
  // Only the first nineteen entries are compared; Disband does not move the skull.
  for (std::size_t i = 0; i < 19; ++i) moved += runA.first[i] != runA.second[i];
  EXPECT_EQ(moved, 19);
}

TEST_F(CommandsTest, DisbandHandlesWindowsAsWideAsOrWiderThanTheScreen) {
  // Slot 4 is window 5 and slot 6 is window 7. With the screen exactly as wide as window 5, the
  // free width is 0 and its left must be 0 whatever is drawn.
  const int spineWidth = model::BoneSizeOf(4)->width;
  const int clavicleWidth = model::BoneSizeOf(6)->width;
  fake.primary = {0, 0, spineWidth, 9000};
  fake.screens = {fake.primary};
  ASSERT_FALSE(Start());
  ASSERT_FALSE(Choose(20, "解散!"));
  EXPECT_EQ(fake.Window(5).left, 0);
  // Wider: between screen - w and 0, rounded down (as asked for; the window keeps pixels).
  const std::vector<std::string> moves = fake.LogOf("move 7 ");
  // Guards moves[0] below and shows that the bone was moved just once.
  ASSERT_EQ(moves.size(), 1U);
  const int left = std::stoi(moves[0].substr(std::string("move 7 ").size()));
  EXPECT_EQ(fake.Window(7).left, fake::Kept(left));
  EXPECT_LE(left, 0);
  EXPECT_GE(left, spineWidth - clavicleWidth);
  app::RandomSource random;
  for (int draw = 0; draw < 12; ++draw) random.Next();  // bones 1..6 drew two each
  const double exact = random.Next() * (spineWidth - clavicleWidth);
  // A whole number would make the check pointless: only a fraction tells rounding down from
  // cutting off. For -0.5 the first gives -1 and the second 0.
  ASSERT_NE(exact, std::floor(exact));
  EXPECT_EQ(left, static_cast<int>(std::floor(exact)));
  EXPECT_LT(left, exact);
}

TEST_F(CommandsTest, DisbandScattersOntoThePrimaryScreenWhereverItStands) {
  const std::vector<toolkit::TwipsRect> primaries = {
      {12000, 0, 9000, 6750},      // right of the other screen
      {-9000, -1500, 9000, 7500},  // left of and above the desktop's origin
  };
  for (const toolkit::TwipsRect& primary : primaries) {
    SCOPED_TRACE(primary.left);
    NewProcess();
    // Must follow NewProcess, which replaces the whole fake, and come before the start.
    fake.primary = primary;
    fake.screens = {{0, 0, 12000, 9000}, primary};
    StartWithPose();
    ASSERT_FALSE(Choose(20, "解散!"));
    app::RandomSource expected;
    for (int n = 1; n <= 19; ++n) {
      const fake::FakeWindow& w = fake.Window(n);
      // The draw is scaled to the free space of the primary screen and then shifted by its origin.
      // On the second screen the left edge therefore lies between -9000 and -w.width.
      const double x = primary.left + std::floor(expected.Next() * (primary.width - w.width));
      const double y = primary.top + std::floor(expected.Next() * (primary.height - w.height));
      EXPECT_EQ(w.left, fake::Kept(static_cast<int>(x))) << n;
      EXPECT_EQ(w.top, fake::Kept(static_cast<int>(y))) << n;
      EXPECT_GE(w.left, primary.left) << n;
      EXPECT_LE(w.left + w.width, primary.left + primary.width) << n;
      EXPECT_GE(w.top, primary.top) << n;
      EXPECT_LE(w.top + w.height, primary.top + primary.height) << n;
    }
  }
}

TEST_F(CommandsTest, GatherBringsEveryBoneHomeAroundTheSkull) {
  StartWithPose();
  ASSERT_FALSE(Choose(4, "解散!"));
  ASSERT_FALSE(Choose(4, "集合!"));
  ExpectAssembledAround(3000, 1500);

  // After the skull alone was dragged, the figure assembles at the skull's new place.
  DragSkullBy(-4500, 600);
  // The skull now stands at 3000 - 4500 = -1500 and 1500 + 600 = 2100, while the scattered bones
  // have not followed it. Bone 1 must therefore land at -1635, 2130.
  ASSERT_FALSE(Choose(9, "集合!"));
  ExpectAssembledAround(-1500, 2100);
  // Stacked in position order, the skull in front.
  std::vector<std::string> fronts = fake.LogOf("front ");
  // The log was not cleared, so it may also hold earlier stacking. Only the last twenty entries
  // are examined, and this check keeps end() - 20 within the vector.
  ASSERT_GE(fronts.size(), 20u);
  std::vector<std::string> last(fronts.end() - 20, fronts.end());
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(last[static_cast<std::size_t>(p - 1)], "front " + std::to_string(p));
}

TEST_F(CommandsTest, GatherTakesTheSkullsPlaceAtTheMomentEachBoneMoves) {
  StartWithPose();
  ASSERT_FALSE(Choose(4, "解散!"));
  fake.log.clear();
  bool dragged = false;
  // Runs in the middle of Gather, when the program lets events through between moves. The flag
  // makes the drag happen once.
  fake.onDoEvents = [&] {
    // The user drags the skull once bone 10 is home, before bone 11 sets off.
    if (!dragged && !fake.LogOf("move 10 ").empty()) {
      dragged = true;
      fake.Window(20).Move(6000, 3000);
    }
  };
  ASSERT_FALSE(Choose(4, "集合!"));
  ASSERT_TRUE(dragged);
  // The callback refers to a local variable, so it is removed once Gather is done.
  fake.onDoEvents = nullptr;
  // Bone 10 has offset 0 and stays at 3000 from the old skull place; bone 11 has offset 15 and
  // goes to 6015 from the new one.
  EXPECT_EQ(fake.Window(10).left, 3000 + 15 * 10 - 150);
  EXPECT_EQ(fake.Window(11).left, 6000 + 15 * 11 - 150);
  EXPECT_EQ(fake.Window(19).top, 3000 + 30 * 19);
}

TEST_F(CommandsTest, GatherSkipsAFailingStepWithoutAMessage) {
  StartWithPose();
  ASSERT_FALSE(Choose(4, "解散!"));
  // Taken after the scatter, so an unchanged value later shows that the failed move left the bone
  // where Disband put it.
  const int stuckLeft = fake.Window(3).left;
  fake.Window(3).failMove = true;
  ASSERT_FALSE(Choose(4, "集合!"));
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(fake.Window(3).left, stuckLeft);
  EXPECT_EQ(fake.Window(4).left, 3000 + 15 * 4 - 150);
  EXPECT_EQ(fake.Window(19).left, 3000 + 15 * 19 - 150);
  // The failed move does not keep Gather from its stacking either: the skull still ends up in
  // front.
  EXPECT_EQ(fake.zOrder.back(), 20);
}

TEST_F(CommandsTest, GatherMovesTheSkullOnlyUntilItsArrivalFlagsAreSet) {
  StartWithPose();
  fake.log.clear();
  ASSERT_FALSE(Choose(5, "集合!"));
  // The first Gather moves the skull onto its own place (its flags were never set) ...
  EXPECT_EQ(fake.LogOf("move 20 "), std::vector<std::string>{"move 20 3000 1500"});
  fake.log.clear();
  ASSERT_FALSE(Choose(5, "集合!"));
  // ... later ones pass it over.
  EXPECT_TRUE(fake.LogOf("move 20 ").empty());
  EXPECT_EQ(fake.Window(20).left, 3000);
}

TEST_F(CommandsTest, SavePositionsWritesThePoseInIndexOrderAsIntegerText) {
  fake.commandLine = "setup";
  ASSERT_FALSE(Start());
  // Arrange a pose by hand: the skull at 1500, 750, bone n at n*15 - 450, n*30 - 300 from it.
  fake.Window(20).Move(1500, 750);
  // Bone 1 goes to 1065, 480, which must be stored as its offset -435, -270 and not as a screen
  // place.
  for (int n = 1; n <= 19; ++n) fake.Window(n).Move(1500 + 15 * n - 450, 750 + 30 * n - 300);
  // Overrides the place from the loop, so that an offset of zero is seen to be written as "0" for
  // both keys.
  fake.Window(8).Move(1500, 750);  // exactly at the skull's place
  ASSERT_FALSE(Choose(2, "位置情報取得"));

  std::vector<StoredPosition> expected;
  for (int n = 1; n <= 19; ++n) {
    const std::string name(model::BoneNames[static_cast<std::size_t>(n - 1)]);
    if (n == 8) {
      expected.push_back({name, "0", "0"});
    } else {
      expected.push_back({name, std::to_string(15 * n - 450), std::to_string(30 * n - 300)});
    }
  }
  expected.push_back({"頭蓋骨", "1500", "750"});
  EXPECT_EQ(Settings(), PoseFile(expected));
  // Nothing in memory changed: Gather still uses the offsets read at start-up (none).
  ASSERT_FALSE(Choose(2, "集合!"));
  // The program started without a settings file, so its offsets are all 0 and the bones gather
  // exactly at the skull's left edge of 1500.
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(fake.Window(n).left, 1500) << n;
}

TEST_F(CommandsTest, AfterSavePositionsTheNextStartUsesTheNewPose) {
  StartWithPose("setup");
  // Moves bone 6 to offset -450, 300; its stored offset is -60, 180.
  fake.Window(6).Move(fake.Window(20).left - 450, fake.Window(20).top + 300);
  ASSERT_FALSE(Choose(2, "位置情報取得"));
  ASSERT_FALSE(Choose(2, "集合!"));
  EXPECT_EQ(fake.Window(6).left, 3000 + 15 * 6 - 150);  // the old offset, until a restart

  NewProcess();
  ASSERT_FALSE(Start());
  // The skull was not moved, so its stored place is still 3000, 1500 and only bone 6's offset has
  // changed.
  EXPECT_EQ(fake.Window(6).left, 3000 - 450);
  EXPECT_EQ(fake.Window(6).top, 1500 + 300);
}

TEST_F(CommandsTest, SavePositionsGivesTheBytesOfFortySeparateWritesInOneReplacement) {
  // A hand-made file: a comment, a foreign section, LF ends, bones missing or out of order.
  const std::string before = "; my pose\n[" + model::ToShiftJis("背骨").value() +
                             "]\nY=600\nX=-15\n[Other]\nkey=value\n[" +
                             model::ToShiftJis("頭蓋骨").value() + "]\nX=150";
  StartAndRearrange(before);
  // Created after the start, so the counts cover the save alone.
  test::FileSteps steps;
  ASSERT_FALSE(Choose(2, "位置情報取得"));
  EXPECT_EQ(steps.Count(platform::FileStep::kOpen), 1);
  EXPECT_EQ(steps.Count(platform::FileStep::kReplace), 1);

  // The same values written one by one, in bone index order, X before Y.
  const std::filesystem::path separate = folder_ / "separate";
  std::filesystem::create_directory(separate);
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // first WriteIni.
  std::ofstream(std::filesystem::path(model::IniPath(separate)), std::ios::binary) << before;
  for (int n = 1; n <= 20; ++n) {
    const std::string_view name = model::BoneNames[static_cast<std::size_t>(n - 1)];
    // These repeat the arrangement of StartAndRearrange: the skull's screen place, and for bone 3,
    // say, the offsets -135 and 45.
    const int x = n == 20 ? 4500 : -45 * n;
    const int y = n == 20 ? 2250 : 15 * n;
    model::WriteIni(separate, name, "X", model::IntegerText(x));
    model::WriteIni(separate, name, "Y", model::IntegerText(y));
  }
  EXPECT_EQ(Settings(), testing_support::ReadBytes(model::IniPath(separate)));
}

// What a run of a command left in the settings folder when one of its file operations
// failed or stopped it.
struct ScriptedRun {
  platform::FileStep step;
  std::string settings;
  std::vector<std::string> entries;
  std::vector<std::pair<std::string, std::string>> messages;
};

TEST_F(CommandsTest, StoppedAtAnyFileOperationASaveLeavesTheOldPoseOrTheNewOne) {
  const std::string before = PoseFile(Pose());
  for (const std::string command : {"位置情報取得", "終了"}) {
    SCOPED_TRACE(command);
    const bool exit = command == "終了";
    StartAndRearrange(before);
    // An undisturbed run first, to learn the bytes that a completed save leaves.
    ASSERT_EQ(Choose(2, command), exit);
    const std::string after = Settings().value();
    ASSERT_NE(after, before);

    platform::FileStep stoppedAt{};
    const auto runs = test::AfterEachStep(
        [&](int step) {
          // Each attempt restores the old file, since the one before may already have replaced it.
          StartAndRearrange(before);
          test::FileSteps steps;
          steps.StopAt(step);
          try {
            Choose(2, command);
          } catch (const test::Stopped&) {
            // Stopped passes through Choose, which catches only the end of the program. The last
            // step recorded is then the one at which the run was cut off.
            stoppedAt = steps.steps().back();
          }
          return steps.Reached();
        },
        [&] { return ScriptedRun{stoppedAt, Settings().value(), Entries(), {}}; });
    // Keeps the loop below from passing on few or no runs.
    ASSERT_GE(runs.size(), 4u);
    bool replaced = false;
    for (const ScriptedRun& run : runs) {
      EXPECT_EQ(run.settings, replaced ? after : before) << platform::FileStepName(run.step);
      // Updated after the comparison: a run stopped at the replacement itself must still show the
      // old pose, and the runs after it the new one.
      replaced = replaced || run.step == platform::FileStep::kReplace;
    }
    // The next start stands at the new pose, whole.
    NewProcess();
    ASSERT_FALSE(Start());
    EXPECT_EQ(fake.Window(20).left, 4500);
    // Exit stores the skull's place alone, so bone 7 keeps its old offset of -45; Save positions
    // stored the new one, -315.
    EXPECT_EQ(fake.Window(7).left - fake.Window(20).left, exit ? 15 * 7 - 150 : -45 * 7);
    std::filesystem::remove(SettingsPath());
  }
}

TEST_F(CommandsTest, AFailureAtAnyFileOperationOfSavePositionsKeepsTheOldPoseAndSaysWhere) {
  const std::string before = PoseFile(Pose());
  platform::FileStep failedAt{};
  const auto runs = test::AfterEachStep(
      [&](int step) {
        StartAndRearrange(before);
        test::FileSteps steps;
        steps.FailAt(step);
        EXPECT_FALSE(Choose(2, "位置情報取得"));
        // Indexed by step rather than taken from the end, because the program goes on after a
        // failure and may record further steps. An unreached step has no entry to read.
        if (steps.Reached()) failedAt = steps.steps()[static_cast<std::size_t>(step)];
        return steps.Reached();
      },
      [&] { return ScriptedRun{failedAt, Settings().value(), Entries(), fake.messages}; });
  ASSERT_GE(runs.size(), 4u);
  for (const ScriptedRun& run : runs) {
    SCOPED_TRACE(platform::FileStepName(run.step));
    if (run.step == platform::FileStep::kFlushFolder) {
      // Already in place: only its durability is in doubt.
      EXPECT_NE(run.settings, before);
      EXPECT_TRUE(run.messages.empty());
    } else {
      EXPECT_EQ(run.settings, before);
      ASSERT_EQ(run.messages.size(), 1u);
      EXPECT_NE(run.messages[0].first.find(SettingsPath().string()), std::string::npos)
          << run.messages[0].first;
    }
    // The settings file is the folder's only entry, so no temporary file stayed behind, whichever
    // step failed.
    EXPECT_EQ(run.entries, std::vector<std::string>{SettingsPath().filename().string()});
  }
}

TEST_F(CommandsTest, SavePositionsIsNotOfferedWithoutSetupMode) {
  StartWithPose();
  const std::string before = Settings().value();
  ASSERT_FALSE(Choose(2, "位置情報取得"));  // no such row: the menu closes without a choice
  EXPECT_EQ(Settings(), before);
}

TEST_F(CommandsTest, ExitStoresTheSkullsPlaceAndChangesNothingElse) {
  const std::string skull = model::ToShiftJis("頭蓋骨").value();
  const std::string spine = model::ToShiftJis("背骨").value();
  // Mixes line ends, spaces around an equals sign, a comment, an unrelated section and a last line
  // without an end, so that a rewrite of anything but the two skull values would show.
  const std::string before = "; my pose\r\n[" + spine + "]\r\nX=-15\r\nY=600\r\n\r\n[" + skull +
                             "]\r\nX=150\r\nY = 300\r\n[Other]\nkey=value";
  WriteSettings(before);
  ASSERT_FALSE(Start());
  // Scatters the bones before Exit: the spine's stored -15, 600 must survive although its window
  // is elsewhere.
  ASSERT_FALSE(Choose(3, "解散!"));
  DragSkullBy(-450, 75);
  EXPECT_TRUE(Choose(3, "終了"));
  // The skull's stored 150, 300 plus the drag of -450, 75 gives -300, 375.
  const std::string after = "; my pose\r\n[" + spine + "]\r\nX=-15\r\nY=600\r\n\r\n[" + skull +
                            "]\r\nX=-300\r\nY = 375\r\n[Other]\nkey=value";
  EXPECT_EQ(Settings(), after);

  // The next start stands there, assembled.
  NewProcess();
  ASSERT_FALSE(Start());
  EXPECT_EQ(fake.Window(20).left, -300);
  // The spine keeps its offset: -300 - 15 = -315 and 375 + 600 = 975.
  EXPECT_EQ(fake.Window(5).left, -315);
  EXPECT_EQ(fake.Window(5).top, 975);
}

TEST_F(CommandsTest, ExitWithoutASettingsFileCreatesIt) {
  ASSERT_FALSE(Start());
  DragSkullBy(150, 300);
  EXPECT_TRUE(Choose(1, "終了"));
  // Without a file the skull starts at 0, 0, so the drag is its place. The new file holds the
  // skull's section alone, with none for the other bones.
  EXPECT_EQ(Settings(), PoseFile({{"頭蓋骨", "150", "300"}}));
}

}  // namespace
