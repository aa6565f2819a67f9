/*
 * Starts the program on the fake toolkit with a prepared settings file, command line or set of
 * screens, then checks the windows, the log, the messages and the file. A false result from Start
 * means that the program is running, a true one that it ended during start-up. The hook
 * fake.onDoEvents lets a test act between two bones. Loops over cases call NewProcess before they
 * set up the fake, the file and the start, so that no case sees the state of the one before.
 * Window numbers run from 1 to 20 with the skull as 20, while the model's slots run from 0 to 19.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "model/picture.h"
#include "model/region_table.h"
#include "platform/file_steps.h"
#include "tests/app/program_fixture.h"
#include "tests/support/file_steps.h"

namespace {

using testing_support::PoseFile;
using testing_support::ProgramTest;

class StartupTest : public ProgramTest {};

// The log entries of one window, in order, without its number.
std::vector<std::string> CallsOf(const fake::FakeToolkit& fake, int id) {
  std::vector<std::string> calls;
  // The number must be the whole rest of the entry or be followed by a space. For window 1 the tag
  // is " 1": "show 1" matches, while "left 12 300" does not, as its rest starts with " 12".
  const std::string tag = " " + std::to_string(id);
  for (const std::string& entry : fake.log) {
    const auto space = entry.find(' ');
    // Entries without an argument, such as "doevents", belong to no window.
    if (space == std::string::npos) continue;
    const std::string rest = entry.substr(space);
    if (rest == tag || rest.starts_with(tag + " ")) calls.push_back(entry.substr(0, space));
  }
  return calls;
}

TEST_F(StartupTest, PreparesEveryBoneInOrderTheSkullFirstAndShowsItLast) {
  ASSERT_FALSE(Start());
  ASSERT_EQ(fake.windows.size(), 20u);

  // All 20 windows exist before the first is prepared.
  const auto firstHeight = std::find(fake.log.begin(), fake.log.end(), "height 20 " +
                                     std::to_string(fake.Window(20).height));
  // The count below runs up to this entry; were it missing, the count would take in the whole log
  // and prove nothing about the order.
  ASSERT_NE(firstHeight, fake.log.end());
  EXPECT_EQ(std::count_if(fake.log.begin(), firstHeight,
                          [](const std::string& e) { return e.starts_with("create "); }),
            20);

  // Nothing is seen before it stands in its place with its outline and picture.
  for (int n = 1; n <= 20; ++n) {
    const std::vector<std::string> calls = CallsOf(fake, n);
    const auto shown = std::find(calls.begin(), calls.end(), "show");
    for (const char* before : {"region", "picture", "left", "top", "tooltip"}) {
      // The search stops at the first "show" and returns that position when it finds nothing, so a
      // call made only after the window was shown counts as missing.
      EXPECT_NE(std::find(calls.begin(), shown, before), shown) << n << ": " << before;
    }
  }
  // The skull is shown once, in the final pass, after every other bone.
  const std::vector<std::string> skullCalls = CallsOf(fake, 20);
  EXPECT_EQ(std::count(skullCalls.begin(), skullCalls.end(), "show"), 1);
  const std::vector<std::string> shows = fake.LogOf("show ");
  ASSERT_FALSE(shows.empty());
  EXPECT_EQ(shows.back(), "show 20");
  // Pending events after every bone, the skull's included, before the next is prepared.
  std::vector<std::string> rhythm;
  for (const std::string& entry : fake.log) {
    // Six letters are enough to tell the two kinds apart: "height" stays whole and "doevents"
    // becomes "doeven". The height entry stands for the start of a bone's preparation.
    if (entry.starts_with("height ") || entry == "doevents") rhythm.push_back(entry.substr(0, 6));
  }
  // Twenty bones with one height and one doevents each make 40 entries; the strict alternation
  // below relies on this even number when it reads i + 1.
  ASSERT_EQ(rhythm.size(), 40u);
  for (std::size_t i = 0; i < rhythm.size(); i += 2) {
    EXPECT_EQ(rhythm[i], "height");
    EXPECT_EQ(rhythm[i + 1], "doeven");
  }
  // Preparation order: 20, 1, 2, ..., 19.
  std::vector<std::string> prepared;
  for (const std::string& entry : fake.LogOf("height ")) {
    // Cuts off the height itself, the last word, so that "height 20 660" would become "height 20".
    prepared.push_back(entry.substr(0, entry.rfind(' ')));
  }
  std::vector<std::string> order = {"height 20"};
  for (int n = 1; n <= 19; ++n) order.push_back("height " + std::to_string(n));
  EXPECT_EQ(prepared, order);

  // The skull ends on top, bone 1 at the back.
  std::vector<int> expected(20);
  // The list runs from back to front: bone 1 first, the skull last.
  for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(fake.zOrder, expected);
  for (fake::FakeWindow* window : fake.windows) EXPECT_TRUE(window->visible);
}

TEST_F(StartupTest, PositionNHoldsTheWindowPreparedAsBoneN) {
  ASSERT_FALSE(Start());
  for (int n = 1; n <= 20; ++n) {
    const fake::FakeWindow& window = fake.Window(n);
    const int slot = n - 1;
    const model::BoneSize& size = *model::BoneSizeOf(slot);
    EXPECT_EQ(window.width, size.width) << n;
    EXPECT_EQ(window.height, size.height) << n;
    EXPECT_EQ(window.pictureSlot, slot) << n;
    EXPECT_EQ(window.tooltip, model::BoneNames[static_cast<std::size_t>(slot)]) << n;
    const model::RegionRecord entryRecord = model::RegionEntry(slot);
    const model::OutlineBlock entry = entryRecord.Block();
    // The sizes must agree before the comparison, because std::equal reads as many rectangles from
    // the entry as the window's region has.
    ASSERT_EQ(window.region.size(), entry.Header().nCount) << n;
    EXPECT_TRUE(std::equal(window.region.begin(), window.region.end(), entry.Rects())) << n;
    // The label covers the window exactly.
    EXPECT_EQ(window.mouseArea, (toolkit::TwipsRect{0, 0, size.width, size.height})) << n;
    // The marker is still outside the window.
    EXPECT_GE(window.marker.left, window.width) << n;
  }
  // The outline block handed over is the header and the rectangles in use.
  const std::string skullRegion = fake.LogOf("region 20 ").at(0);
  // A header of 32 bytes and 16 bytes for each rectangle: ten rectangles would give 192. Slot 19
  // is the skull, window 20.
  EXPECT_EQ(skullRegion, "region 20 " + std::to_string(32 + 16 * model::RegionEntry(19).Header().nCount));
}

struct PoseCase {
  const char* name;
  std::string settings;  // empty: no file
  std::int32_t skullLeft, skullTop;
  std::int32_t bone5Left, bone5Top;  // the spine
};

TEST_F(StartupTest, PlacesEveryBoneAtTheSkullPlusItsOffset) {
  // Expected places are sums. In the full pose the spine stands at 1500 - 450 = 1050 and 900 + 600
  // = 1500. A key that is absent counts as 0: with X=60 alone the spine stands at 30 + 60 = 90
  // across and at the skull's own 45 down.
  const std::vector<PoseCase> cases = {
      {"no settings file", "", 0, 0, 0, 0},
      {"only the skull's section", PoseFile({{"頭蓋骨", "150", "300"}}), 150, 300, 150, 300},
      {"a full pose",
       PoseFile({{"背骨", "-450", "600"}, {"頭蓋骨", "1500", "900"}, {"鎖骨", "15", " 2.5 "}}),
       1500, 900, 1050, 1500},
      {"only X for the spine", PoseFile({{"頭蓋骨", "30", "45"}}) + "[" +
                                   model::ToShiftJis("背骨").value() + "]\r\nX=60\r\n",
       30, 45, 90, 45},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    // The file of the previous case would otherwise serve the case that needs none; removing a
    // file that does not exist is no error.
    std::filesystem::remove(SettingsPath());
    if (!c.settings.empty()) WriteSettings(c.settings);
    ASSERT_FALSE(Start());
    EXPECT_EQ(fake.Window(20).left, c.skullLeft);
    EXPECT_EQ(fake.Window(20).top, c.skullTop);
    EXPECT_EQ(fake.Window(5).left, c.bone5Left);
    EXPECT_EQ(fake.Window(5).top, c.bone5Top);
    // Bones without a section stand at the skull's place.
    EXPECT_EQ(fake.Window(1).left, c.skullLeft);
    EXPECT_EQ(fake.Window(1).top, c.skullTop);
  }
}

TEST_F(StartupTest, TheScaleSettingFixesTheScaleBeforeAnyWindowExists) {
  // Pairs of the setting's text and the scale the windows must get. The display's scale is set to
  // 2, so 3 shows the setting at work, while 0 and 7 fall back to the display.
  const std::pair<std::string, int> cases[] = {{"3", 3}, {"0", 2}, {"7", 2}};
  for (const auto& [value, scale] : cases) {
    SCOPED_TRACE(value);
    NewProcess();
    fake.displayScale = 2;
    WriteSettings("[Options]\r\nScale=" + value + "\r\n" + PoseFile({{"頭蓋骨", "1500", "900"}}));
    ASSERT_FALSE(Start());
    // Being the very first entry, the scale comes before any "create". Both "0" and "7" reach the
    // toolkit as 0, which leaves the choice to the display.
    EXPECT_EQ(fake.log.front(), "scale " + std::to_string(value == "3" ? 3 : 0));
    for (fake::FakeWindow* window : fake.windows) EXPECT_EQ(window->scale, scale);
    EXPECT_EQ(fake.Window(20).left, 1500);
  }
}

// The file holds twips, not pixels: a pose read and saved again at any scale is the same pose.
TEST_F(StartupTest, APoseSavedAtAnyScaleHoldsTheTwipsItWasReadWith) {
  // All numbers are multiples of 15 and so whole pixels at each scale tested: 15 twips are 1, 2 or
  // 3 pixels. Rounding therefore cannot alter them on the way through the windows.
  const std::string pose =
      PoseFile({{"背骨", "-450", "600"}, {"鎖骨", "15", "-30"}, {"頭蓋骨", "1500", "900"}});
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    // The command line brings the menu row chosen below; without it the menu has no such row.
    NewProcess("/setup");
    fake.displayScale = scale;
    WriteSettings(pose);
    ASSERT_FALSE(Start());
    ASSERT_FALSE(Choose(20, "位置情報取得"));
    const std::string saved = Settings().value();
    for (const char* expected : {"X=-450\r\nY=600", "X=15\r\nY=-30", "X=1500\r\nY=900"}) {
      EXPECT_NE(saved.find(expected), std::string::npos) << expected;
    }
  }
}

TEST_F(StartupTest, OffsetsStayInTheWindowsAndTheSkullHasNone) {
  // Adds a second section with the skull's name and no keys in it; start-up must get through this
  // too.
  WriteSettings(PoseFile({{"背骨", "-450", "600"}, {"頭蓋骨", "1500", "900"}}) + "[" +
                model::ToShiftJis("頭蓋骨").value() + "]\r\n");
  ASSERT_FALSE(Start());
  // Gather after start-up leaves every bone where it is: all are home already.
  const auto before = fake.windows;
  // The coordinates are copied as numbers, because fake.windows holds pointers through which a
  // later move would show.
  std::vector<std::pair<int, int>> places;
  for (auto* w : fake.windows) places.emplace_back(w->left, w->top);
  ASSERT_FALSE(Choose(3, "集合!"));
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(fake.windows[i]->left, places[i].first) << i + 1;
    EXPECT_EQ(fake.windows[i]->top, places[i].second) << i + 1;
  }
}

TEST_F(StartupTest, TheSettingsFileIsReadOnceAndEveryValueComesFromThatRead) {
  WriteSettings(PoseFile({{"頭蓋骨", "1500", "900"}, {"背骨", "-450", "600"}, {"脚R3", "30", "45"}}));
  // While the bones are placed the file changes; start-up goes on with what it read.
  bool changed = false;
  fake.onDoEvents = [&] {
    // Rewrites the file once, at the first pending events, which come after the skull and before
    // bone 1. A second read for the later bones would pick up the new numbers.
    if (!std::exchange(changed, true)) WriteSettings(PoseFile({{"頭蓋骨", "0", "0"}, {"背骨", "1", "1"}}));
  };
  test::FileSteps steps;
  ASSERT_FALSE(Start());
  EXPECT_EQ(steps.Count(platform::FileStep::kOpen), 1);
  // All from the first content: 1500 - 450 = 1050 and 900 + 600 = 1500 for the spine, 1500 + 30 =
  // 1530 and 900 + 45 = 945 for bone 19.
  EXPECT_EQ(fake.Window(5).left, 1050);
  EXPECT_EQ(fake.Window(5).top, 1500);
  EXPECT_EQ(fake.Window(19).left, 1530);
  EXPECT_EQ(fake.Window(19).top, 945);
}

TEST_F(StartupTest, SomethingElseInPlaceOfTheSettingsFileReadsAsNoFileAtOnce) {
  SCOPED_TRACE("a directory");
  ExpectStartsAsWithoutASettingsFile(
      [](const std::filesystem::path& file) { std::filesystem::create_directory(file); });
  // The directory has to go first, as no file can be created under its name.
  std::filesystem::remove(SettingsPath());
  SCOPED_TRACE("a 300 MB file holding a pose");
  ExpectStartsAsWithoutASettingsFile([](const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << PoseFile({{"頭蓋骨", "150", "300"}});
    // Growing the file keeps the pose at its beginning, so a program that read it would put the
    // skull at 150, 300 and fail the comparison with a start without a file.
    std::filesystem::resize_file(file, 300'000'000);
  });
  // The start has neither replaced nor shortened the file.
  EXPECT_EQ(std::filesystem::file_size(SettingsPath()), 300'000'000u);
}

TEST_F(StartupTest, SetupModeFollowsTheCommandLine) {
  const std::vector<std::string> normal = {"解散!", "-", "集合!", "-", "バージョン情報", "-", "終了"};
  std::vector<std::string> setup = normal;
  // The setup row goes in front and brings no separator of its own. As the case "x" shows, the
  // command line need not contain the word setup for this.
  setup.insert(setup.begin(), "位置情報取得");
  for (const auto& [commandLine, rows] : {std::pair{std::string(), normal},
                                          std::pair{std::string("x"), setup},
                                          std::pair{std::string("/setup mode"), setup}}) {
    SCOPED_TRACE(commandLine);
    NewProcess(commandLine);
    ASSERT_FALSE(Start());
    // Nothing is chosen from the menu, so it is merely recorded and the program goes on.
    fake.onPopupMenu = nullptr;
    ASSERT_FALSE(Ends([&] { fake.Window(4).Press(toolkit::kRightButton); }));
    ASSERT_EQ(fake.menus.size(), 1u);
    EXPECT_EQ(fake::VisibleRows(fake.menus[0]), rows);
  }
}

TEST_F(StartupTest, RefusesTheMenuUntilStartUpHasPlacedEveryBone) {
  // Exit chosen on bone 1 while start-up still places bones 2..19.
  fake.onDoEvents = [&] {
    // True between the showing of bone 1 and that of bone 2. The count comes first, so that
    // windows 1 and 2 are looked up only once they all exist.
    if (fake.windows.size() == 20 && fake.Window(1).visible && !fake.Window(2).visible) {
      fake.onPopupMenu = fake::Choose("終了");
      fake.Window(1).Press(toolkit::kRightButton);
    }
  };
  ASSERT_FALSE(Start());
  // The press opened no menu at all, so the waiting Exit was never chosen and nothing was saved.
  EXPECT_TRUE(fake.menus.empty());
  EXPECT_FALSE(Settings().has_value());
  fake.onDoEvents = nullptr;
  // Afterwards the menu works.
  EXPECT_TRUE(Choose(1, "終了"));
}

TEST_F(StartupTest, ANumberOutOfRangeStopsStartUpNamingFileSectionAndKey) {
  struct Case {
    std::string settings;
    std::string section, key;
  };
  // Each case leaves the 32-bit range at one number, and the message must name that one.
  // 2147483648 is one more than the largest value. In the last case -300 + -2147483648 =
  // -2147483948 lies below the smallest, and the message names the bone whose offset was being
  // added, not the skull.
  const std::vector<Case> cases = {
      {PoseFile({{"頭蓋骨", "2147483648", "0"}}), "頭蓋骨", "X"},
      {PoseFile({{"頭蓋骨", "0", "-1E12"}}), "頭蓋骨", "Y"},
      {PoseFile({{"頭蓋骨", "0", "0"}, {"腕L2", "5", "&HFFFFFFFFF"}}), "腕L2", "Y"},
      // The stored numbers fit; their sum does not (the skull is partly on the screen).
      {PoseFile({{"頭蓋骨", "-300", "0"}, {"脚R3", "-2147483648", "0"}}), "脚R3", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section + " " + c.key);
    NewProcess();
    WriteSettings(c.settings);
    EXPECT_TRUE(Start());
    ASSERT_EQ(fake.messages.size(), 1u);
    const std::string& text = fake.messages[0].first;
    EXPECT_NE(text.find(SettingsPath().filename().string()), std::string::npos) << text;
    EXPECT_NE(text.find("[" + c.section + "] " + c.key), std::string::npos) << text;
    EXPECT_EQ(fake.messages[0].second, model::IniName());
    EXPECT_EQ(Settings(), c.settings);  // nothing written
  }
}

TEST_F(StartupTest, ASkullWhollyOffEveryScreenBringsTheWholeFigureOntoThePrimaryScreen) {
  // The primary screen stands right of the other one, not at the desktop's origin.
  const toolkit::TwipsRect primary{12000, 0, 9000, 6750};
  // The two screens meet at x = 12000: this one spans 0 to 12000, the primary one 12000 to 21000.
  const toolkit::TwipsRect other{0, 0, 12000, 9000};
  const toolkit::TwipsRect tiny{12000, 0, 600, 600};
  enum class Edge { kKept, kLow, kHigh };  // where the figure's box ends on each axis
  struct Case {
    const char* name;
    std::string x, y;
    toolkit::TwipsRect primary;
    Edge horizontal, vertical;
  };
  // Each axis is judged alone: "far left" is brought in across but keeps its 1500 down. A skull
  // that still touches a screen is left where it is, as at y = 8985, where one pixel row of it
  // remains above the other screen's lower edge at 9000.
  const std::vector<Case> cases = {
      {"far right and below", "90000", "70000", primary, Edge::kHigh, Edge::kHigh},
      {"far left", "-50000", "1500", primary, Edge::kLow, Edge::kKept},
      {"above", "13500", "-99999", primary, Edge::kKept, Edge::kLow},
      {"larger than the screen: its top-left corner on it", "90000", "-70000", tiny, Edge::kLow,
       Edge::kLow},
      {"partly off the left edge stays", "-300", "150", primary, Edge::kKept, Edge::kKept},
      {"partly below stays", "600", std::to_string(9000 - 15), primary, Edge::kKept, Edge::kKept},
      {"on the other screen stays", "3000", "300", primary, Edge::kKept, Edge::kKept},
  };
  // One bone left of and above the skull, one right of and below it, the rest on it.
  const std::vector<std::pair<int, std::pair<int, int>>> offsets = {{4, {105, 210}},
                                                                    {7, {-600, -450}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    fake.primary = c.primary;
    fake.screens = {other, c.primary};
    std::vector<testing_support::StoredPosition> pose = {{"頭蓋骨", c.x, c.y}};
    for (const auto& [bone, offset] : offsets) {
      pose.push_back({std::string(model::BoneNames[static_cast<std::size_t>(bone - 1)]),
                      std::to_string(offset.first), std::to_string(offset.second)});
    }
    WriteSettings(PoseFile(pose));
    ASSERT_FALSE(Start());
    const fake::FakeWindow& skull = fake.Window(20);
    // The figure stays assembled around the skull.
    for (int n = 1; n <= 19; ++n) {
      std::pair<int, int> offset{0, 0};
      for (const auto& [bone, stored] : offsets) {
        if (bone == n) offset = stored;
      }
      // Differences to the skull are compared, not places, so this holds whether or not the figure
      // was moved.
      EXPECT_EQ(fake.Window(n).left - skull.left, offset.first) << n;
      EXPECT_EQ(fake.Window(n).top - skull.top, offset.second) << n;
    }
    // The box around all 20 windows, grown from the skull's corner. The sums of place and width
    // are taken in 64 bits so that a window far out cannot overflow them.
    std::int64_t left = skull.left, top = skull.top, right = left, bottom = top;
    for (const fake::FakeWindow* w : fake.windows) {
      left = std::min<std::int64_t>(left, w->left);
      top = std::min<std::int64_t>(top, w->top);
      right = std::max<std::int64_t>(right, std::int64_t{w->left} + w->width);
      bottom = std::max<std::int64_t>(bottom, std::int64_t{w->top} + w->height);
    }
    // Checks one axis. Here low and high are the edges of the figure's box, while skullAt is the
    // skull's own place, which lies inside the box because bone 7 stands 600 left of it and 450
    // above it.
    auto check = [](Edge edge, std::int64_t low, std::int64_t high, std::int32_t skullAt,
                    const std::string& stored, std::int32_t screenLow, std::int32_t room) {
      switch (edge) {
        case Edge::kKept:
          EXPECT_EQ(skullAt, std::stoi(stored));
          break;
        // The figure came in over the low edge, or is larger than the screen: on the tiny screen x
        // = 90000 lies to the right, yet the box starts at 12000.
        case Edge::kLow:
          EXPECT_EQ(low, screenLow);
          break;
        // The box ends flush with the far edge, 12000 + 9000 = 21000 across on the primary screen,
        // and must still begin on the screen.
        case Edge::kHigh:
          EXPECT_EQ(high, std::int64_t{screenLow} + room);
          EXPECT_GE(low, screenLow);
          break;
      }
    };
    check(c.horizontal, left, right, skull.left, c.x, c.primary.left, c.primary.width);
    check(c.vertical, top, bottom, skull.top, c.y, c.primary.top, c.primary.height);
  }
}

TEST_F(StartupTest, RegionFailuresShowTheirMessageAndEndAtOnceWritingNothing) {
  struct Case {
    bool failCreate;
    int failSet;
    const char* message;
    std::vector<std::string> shown;  // bones prepared before the failing one
  };
  // The first case fails at the very first region, so nothing is shown. In the second, window 3
  // refuses its region: the order is 20, 1, 2, 3, and bones 1 and 2 have been shown but the skull
  // has not, since it is shown last. A failSet of 0 matches no window.
  for (const Case& c : {Case{true, 0, "It failed in reading of region data.", {}},
                        Case{false, 3, "It failed in plastic surgery of a window.",
                             {"show 1", "show 2"}}}) {
    SCOPED_TRACE(c.message);
    NewProcess();
    fake.failCreateRegion = c.failCreate;
    fake.failSetRegionOf = c.failSet;
    const std::string pose = PoseFile({{"頭蓋骨", "150", "300"}});
    WriteSettings(pose);
    EXPECT_TRUE(Start());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].first, c.message);
    EXPECT_EQ(fake.messages[0].second, model::IniName());
    // Ends right after the message: no further bone is prepared or shown.
    ASSERT_GE(fake.log.size(), 2u);
    EXPECT_EQ(fake.log.back(), "end");
    // The message comes directly before "end", with no other call between them.
    EXPECT_EQ(fake.log[fake.log.size() - 2], std::string("message ") + c.message);
    EXPECT_EQ(fake.LogOf("show "), c.shown);
    // Unlike Exit from the menu, this end unloads no window.
    EXPECT_TRUE(fake.LogOf("unload ").empty());
    EXPECT_EQ(Settings(), pose);
  }
}

}  // namespace
