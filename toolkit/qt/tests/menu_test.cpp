/*
 * Runs the toolkit's PopupMenu with a real QMenu and checks the rows it shows and the index it
 * returns. PopUp answers the menu by key from a timer, since the call does not return until the
 * menu has closed. The index counts through the whole item list, hidden items included, not
 * through the rows shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <array>

#include "app/frm_menu.h"
#include "bone/frm_map.h"
#include "tests/support/recording_events.h"
#include "toolkit/qt/bone_window.h"
#include "toolkit/qt/qt_toolkit.h"

namespace toolkit::qt {
namespace {

// The program's menu, its first row shown in setup mode only.
std::array<MenuItem, 9> Items(bool setupMode) {
  app::frmMenu menu;
  menu.SetVisible(app::MenuItemId::mSave, setupMode);
  return menu.mpop();
}

// Pops the menu up, reads its rows and chooses the row with the given caption (or none).
struct MenuRun {
  QStringList rows;
  std::optional<std::size_t> chosen;
};

MenuRun PopUp(std::span<const MenuItem> items, const char* choose) {
  QtToolkit toolkit("", QImage());
  test::RecordingEvents events;
  QtBoneWindow owner(bone::kFrmMapDesign, events);
  MenuRun run;
  // Set before PopupMenu is called, whose event loop fires it once the menu is up; it fills run by
  // reference.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      run.rows << (action->isSeparator() ? QStringLiteral("-") : action->text());
      if (choose != nullptr && action->text() == QString::fromUtf8(choose)) {
        // This only marks the row; the Return key after the loop chooses it, so the remaining rows
        // are still read.
        menu->setActiveAction(action);
      }
    }
    QTest::keyClick(menu, choose != nullptr ? Qt::Key_Return : Qt::Key_Escape);
    if (menu->isVisible()) menu->close();  // do not hang the test
  });
  run.chosen = toolkit.PopupMenu(owner, items);
  return run;
}

TEST(PopupMenu, ShowsTheVisibleItemsInOrderAndReturnsTheChosenItemsIndex) {
  const auto items = Items(false);
  const MenuRun run = PopUp(items, "集合!");
  EXPECT_EQ(run.rows, QStringList({QString::fromUtf8("解散!"), "-", QString::fromUtf8("集合!"), "-",
                                   QString::fromUtf8("バージョン情報"), "-",
                                   QString::fromUtf8("終了")}));
  // The third row shown, yet index 4: two items before it are hidden.
  EXPECT_EQ(run.chosen, std::optional<std::size_t>(4));
}

TEST(PopupMenu, InSetupModeTheSaveItemStandsFirstWithoutALine) {
  const auto items = Items(true);
  const MenuRun run = PopUp(items, "終了");
  ASSERT_EQ(run.rows.size(), 8);
  EXPECT_EQ(run.rows[0], QString::fromUtf8("位置情報取得"));
  EXPECT_EQ(run.rows[1], QString::fromUtf8("解散!"));
  // Eight rows for nine items, as one stays hidden in setup mode too: the last row is the eighth,
  // its index 8.
  EXPECT_EQ(run.chosen, std::optional<std::size_t>(8));
}

TEST(PopupMenu, ClosedWithoutAChoiceGivesNothing) {
  const auto items = Items(false);
  EXPECT_EQ(PopUp(items, nullptr).chosen, std::nullopt);
}

}  // namespace
}  // namespace toolkit::qt
