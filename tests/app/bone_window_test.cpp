/*
 * Runs the program against a fake toolkit and checks what mouse presses and menu choices on the
 * bone windows do. StartWith starts the program with a command line and a saved pose; a test then
 * presses or chooses, and compares the fake's log, window positions, dialogs and messages. The log
 * is emptied after the start, so a test can compare the whole of it with what its own action
 * should cause.
 */
#include <gtest/gtest.h>

#include "tests/app/program_fixture.h"

namespace {

using testing_support::PoseFile;
using testing_support::ProgramTest;

class BoneWindowTest : public ProgramTest {
 protected:
  void StartWith(std::string commandLine) {
    fake.commandLine = std::move(commandLine);
    WriteSettings(PoseFile({{"頭蓋骨", "3000", "1500"}, {"骨盤", "-150", "1200"}}));
    ASSERT_FALSE(Start());
    fake.log.clear();
    // The user drags 30 px right and 15 px down.
    fake.onSystemMove = [](fake::FakeWindow& w) {
      // Positions are in twips, 15 to the pixel here: 30 px are 450 and 15 px are 225.
      w.left += 450;
      w.top += 225;
    };
  }
  // The log of a full restack: the bones are brought to the front in ascending order, which leaves
  // bone 20 on top and bone 1 at the bottom.
  static std::vector<std::string> FrontOneToTwenty() {
    std::vector<std::string> entries;
    for (int p = 1; p <= 20; ++p) entries.push_back("front " + std::to_string(p));
    return entries;
  }
};

TEST_F(BoneWindowTest, APressDoesWhatItsButtonAndShiftStateSay) {
  enum Outcome { kDrag, kMarker, kMenu, kNothing };
  struct Case {
    std::uint16_t button, shift;
    bool setup;
    Outcome outcome;
  };
  // The left button drags unless Shift is the only modifier held: Shift alone sets the marker in
  // setup mode and does nothing otherwise, while Shift with Ctrl or Alt drags again. The right
  // button opens the menu and the middle one does nothing, whatever the modifiers and mode listed.
  const Case cases[] = {
      {toolkit::kLeftButton, 0, false, kDrag},
      {toolkit::kLeftButton, toolkit::kCtrlMask, false, kDrag},
      {toolkit::kLeftButton, toolkit::kAltMask, true, kDrag},
      {toolkit::kLeftButton, toolkit::kShiftMask | toolkit::kCtrlMask, true, kDrag},
      {toolkit::kLeftButton, toolkit::kShiftMask | toolkit::kAltMask, false, kDrag},
      {toolkit::kLeftButton, toolkit::kShiftMask, true, kMarker},
      {toolkit::kLeftButton, toolkit::kShiftMask, false, kNothing},
      {toolkit::kRightButton, 0, false, kMenu},
      {toolkit::kRightButton, toolkit::kShiftMask, true, kMenu},
      {toolkit::kRightButton, toolkit::kCtrlMask, false, kMenu},
      {toolkit::kMiddleButton, 0, true, kNothing},
      {toolkit::kMiddleButton, toolkit::kShiftMask, true, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << " shift " << c.shift << " setup "
                                    << c.setup);
    // Setup mode comes from the command line, so each case needs a start of its own.
    NewProcess();
    StartWith(c.setup ? "setup" : "");
    const fake::FakeWindow& pelvis = fake.Window(4);
    // Copied before the press, because pelvis refers to the live window and changes with it.
    const int left = pelvis.left, top = pelvis.top;
    ASSERT_FALSE(Ends([&] { fake.Window(4).Press(c.button, c.shift, 120.0f, 75.0f); }));
    switch (c.outcome) {
      case kDrag:
        EXPECT_EQ(fake.LogOf("systemmove "), std::vector<std::string>{"systemmove 4"});
        EXPECT_EQ(fake.LogOf("front "), FrontOneToTwenty());
        EXPECT_EQ(pelvis.left, left + 450);
        break;
      case kMarker:
        // The whole log is compared, so a move or a restack beside the marker would fail the case.
        EXPECT_EQ(fake.log, std::vector<std::string>{"marker 4 120 75"});
        // The marker's corner is the point pressed, 120 and 75; its sides are 75 twips, or 5 px.
        EXPECT_EQ(pelvis.marker, (toolkit::TwipsRect{120, 75, 75, 75}));
        break;
      case kMenu:
        EXPECT_EQ(fake.log, std::vector<std::string>{"popup 4"});
        break;
      case kNothing:
        EXPECT_TRUE(fake.log.empty());
        break;
    }
    // The fake would shift the window by 450 and 225 if a system move were started, so an
    // unchanged position shows that none was.
    if (c.outcome != kDrag) {
      EXPECT_EQ(pelvis.left, left);
      EXPECT_EQ(pelvis.top, top);
    }
  }
}

TEST_F(BoneWindowTest, ADragMovesOnlyThatBoneThenRestacksAllTwenty) {
  StartWith("");
  std::vector<std::pair<int, int>> before;
  for (auto* w : fake.windows) before.emplace_back(w->left, w->top);
  // Some other program's activity put bone 20 at the back.
  fake.zOrder = {20, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

  ASSERT_FALSE(Ends([&] { fake.Window(9).Press(toolkit::kLeftButton); }));

  for (int n = 1; n <= 20; ++n) {
    // Bones count from 1 and the vector from 0: bone 9 is before[8].
    const auto [left, top] = before[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(fake.Window(n).left, n == 9 ? left + 450 : left) << n;
    EXPECT_EQ(fake.Window(n).top, n == 9 ? top + 225 : top) << n;
  }
  // The order matters here: the system move comes first and the restack only after it, with
  // nothing else logged between or behind them.
  std::vector<std::string> expected = {"systemmove 9"};
  for (const std::string& e : FrontOneToTwenty()) expected.push_back(e);
  EXPECT_EQ(fake.log, expected);
  EXPECT_EQ(fake.zOrder.back(), 20);
  EXPECT_EQ(fake.zOrder.front(), 1);
}

TEST_F(BoneWindowTest, AClickWithoutMovingStillRestacks) {
  StartWith("");
  // Without a callback the system move leaves the window where it was, as a plain click does.
  fake.onSystemMove = nullptr;
  const int left = fake.Window(12).left;
  ASSERT_FALSE(Ends([&] { fake.Window(12).Press(toolkit::kLeftButton); }));
  EXPECT_EQ(fake.Window(12).left, left);
  // The restack follows the press itself and does not depend on a changed position.
  EXPECT_EQ(fake.LogOf("front "), FrontOneToTwenty());
}

// That the bones take no input while it is open is the toolkit's part: its tests and the
// end-to-end scenarios check it on the real dialogs.
TEST_F(BoneWindowTest, TheVersionDialogShowsTheCharacterAndTheBuildsVersion) {
  StartWith("");
  ASSERT_FALSE(Choose(2, "バージョン情報"));
  ASSERT_EQ(fake.dialogs.size(), 1u);
  const toolkit::DialogLayout& dialog = fake.dialogs[0];
  EXPECT_EQ(dialog.caption, "バージョン情報");
  // In twips as well: 3945 by 1125 is 263 by 75 px.
  EXPECT_EQ(dialog.clientWidth, 3945);
  EXPECT_EQ(dialog.clientHeight, 1125);
  ASSERT_EQ(dialog.labels.size(), 3u);
  EXPECT_EQ(dialog.labels[0].text, model::IniName());
  EXPECT_EQ(dialog.labels[0].font.face, "ＭＳ Ｐ明朝");
  EXPECT_TRUE(dialog.labels[0].font.bold);
  // The macro is a string literal, which the compiler joins to the text before it.
  EXPECT_EQ(dialog.labels[1].text, "Version " OSSIO_VERSION);  // the build's version
  EXPECT_FALSE(dialog.labels[2].text.empty());
  EXPECT_EQ(dialog.okCaption, "OK");
  EXPECT_EQ(dialog.okButton, (toolkit::TwipsRect{3075, 120, 795, 345}));
  ASSERT_EQ(dialog.lines.size(), 3u);

  // After it closed, the bones take input again.
  fake.log.clear();
  ASSERT_FALSE(Ends([&] { fake.Window(6).Press(toolkit::kLeftButton); }));
  EXPECT_EQ(fake.LogOf("systemmove "), std::vector<std::string>{"systemmove 6"});
}

TEST_F(BoneWindowTest, AFailureInsideTheMouseHandlerIsShownAndEndsTheProgram) {
  StartWith("");
  fake.Window(7).failMove = true;  // Disband cannot move bone 7
  // True here, unlike in the other tests: the failure ends the program.
  EXPECT_TRUE(Choose(1, "解散!"));
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].second, model::IniName());
  // Bones after the failing one were not moved.
  EXPECT_TRUE(fake.LogOf("move 8 ").empty());
  // Bone 6 was moved before the failure, which shows that the moves had begun and stopped at bone
  // 7.
  EXPECT_FALSE(fake.LogOf("move 6 ").empty());
}

}  // namespace
