/*
 * Checks the version dialog, mostly as built from the program's own layout: its pixel geometry,
 * its fonts, the fitting of label texts and the ways to close it. The dialog gives access to its
 * OK button alone, so labels are found among its children by their text. At the default 96 DPI the
 * expected places are the layout's twips divided by 15. Tests that run the modal loop queue their
 * input first, because exec() returns only once the dialog has closed.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/frm_version.h"
#include "toolkit/qt/version_dialog.h"

namespace toolkit::qt {
namespace {

// The program's own dialog.
DialogLayout Layout() { return app::VersionDialogLayout(); }

// The first match wins, so two labels with the same text cannot be told apart; null if no label
// shows the text.
QLabel* LabelWithText(QWidget& dialog, const std::string& text) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->text() == QString::fromStdString(text)) return label;
  }
  return nullptr;
}

// The dialog's label that shows the program's layout's label n.
QLabel* Label(QWidget& dialog, std::size_t n) {
  // at() throws for an index past the layout's labels, so a wrong n fails the test instead of
  // reading beyond the list.
  return LabelWithText(dialog, Layout().labels.at(n).text);
}

TEST(VersionDialog, HasTheClientSizeAFixedFrameAndOnlyACloseButton) {
  VersionDialog dialog(Layout(), QPixmap());
  EXPECT_EQ(dialog.size(), QSize(263, 75));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("バージョン情報"));
}

// Twips are inches: at 192 DPI every place and size has twice its pixels at 96.
TEST(VersionDialog, AtADisplaysDpiTheLayoutIsItsTwipsInThatDpisPixels) {
  VersionDialog normal(Layout(), QPixmap());
  VersionDialog twice(Layout(), QPixmap(), 192);
  EXPECT_EQ(twice.size(), normal.size() * 2);
  EXPECT_EQ(twice.OkButton().geometry(), QRect(410, 16, 106, 46));
  // 263 pixels are 3945 twips, and 3945 x 144 / 1440 = 394.5; the height's 1125 twips give 112.5.
  // Halves tell the rounding rules apart: rounding up would give 395 and 113.
  VersionDialog half(Layout(), QPixmap(), 144);
  EXPECT_EQ(half.size(), QSize(394, 112));  // 394.5 and 112.5 to the even pixel
  // Fonts keep their points, which Qt sizes at the screen's DPI; the user's own factor adds.
  const QLabel* title = Label(twice, 0);
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 11.25);
  // 11.25 x 2.0 = 22.5. Fitting can only lower a size, so the exact value also shows that the
  // title fits its doubled label.
  VersionDialog factor(Layout(), QPixmap(), 192, 2.0);
  EXPECT_DOUBLE_EQ(Label(factor, 0)->font().pointSizeF(), 22.5);
}

TEST(VersionDialog, PlacesEachLabelWithItsTextAndFont) {
  VersionDialog dialog(Layout(), QPixmap());
  QLabel* title = Label(dialog, 0);
  QLabel* version = Label(dialog, 1);
  QLabel* notice = Label(dialog, 2);
  ASSERT_TRUE(title && version && notice);
  EXPECT_EQ(title->geometry(), QRect(49, 13, 160, 19));
  EXPECT_EQ(version->geometry(), QRect(101, 35, 101, 19));
  // The notice reaches below the dialog, 62 + 15 = 77 against a height of 75, and keeps its design
  // place all the same.
  EXPECT_EQ(notice->geometry(), QRect(52, 62, 185, 15));
  EXPECT_TRUE(title->font().bold());
  EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 11.25);
  // Only the first family is compared, since fallbacks for the Japanese character set would follow
  // it in the list.
  EXPECT_EQ(title->font().families().value(0), QString::fromUtf8("ＭＳ Ｐ明朝"));
  EXPECT_EQ(version->font().families().value(0), QStringLiteral("Times New Roman"));
  EXPECT_FALSE(notice->font().bold());
  EXPECT_TRUE(title->autoFillBackground());  // opaque labels
}

// A label's text on one line no wider than the label, its baseline inside it.
bool ShowsItsTextWhole(const QLabel& label) {
  const QFontMetricsF metrics(label.font());
  // The same measure as in FittedFont: the height counts the ascent alone, so a descent below the
  // label's edge still passes.
  return metrics.horizontalAdvance(label.text()) <= label.width() &&
         metrics.ascent() <= label.height();
}

// The system's face for one it lacks may be wider than the one designed for: the text stays
// whole in its label, which keeps its place; a text that fits keeps its size.
TEST(VersionDialog, ALabelsFontIsMadeSmallerOnlyWhereItsTextWouldNotFit) {
  DialogLayout layout = Layout();
  // Three cases: a text too wide at 20 points for its 1515 / 15 = 101 pixels, a short one with
  // room to spare, and a long one in the dialog's default font, which has to shrink too.
  layout.labels = {
      {{1515, 525, 1515, 285}, "Version 10.20.30", {"No Such Face At All", 20, true, false}},
      {{735, 195, 2400, 600}, "A", {"No Such Face At All", 9.75, true, false}},
      {{780, 930, 600, 225}, "a notice far too long for its label", {}},
  };
  VersionDialog dialog(layout, QPixmap());
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 3);
  for (const QLabel* label : labels) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_TRUE(ShowsItsTextWhole(*label));
  }
  EXPECT_LT(LabelWithText(dialog, "Version 10.20.30")->font().pointSizeF(), 20);
  EXPECT_EQ(LabelWithText(dialog, "Version 10.20.30")->geometry(), QRect(101, 35, 101, 19));
  EXPECT_DOUBLE_EQ(LabelWithText(dialog, "A")->font().pointSizeF(), 9.75);
}

TEST(VersionDialog, EachLabelOfTheDesignShowsItsTextWhole) {
  VersionDialog dialog(Layout(), QPixmap());
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_TRUE(ShowsItsTextWhole(*label));
  }
}

TEST(VersionDialog, OkIsTheDefaultButtonAndHasTheFocus) {
  VersionDialog dialog(Layout(), QPixmap());
  QPushButton& ok = dialog.OkButton();
  EXPECT_TRUE(ok.isDefault());
  EXPECT_EQ(ok.text(), QStringLiteral("OK"));
  EXPECT_EQ(ok.geometry(), QRect(205, 8, 53, 23));
  dialog.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // focusWidget() is the dialog's own record of the child given the focus, so this does not depend
  // on the window being the active one.
  EXPECT_EQ(dialog.focusWidget(), &ok);
}

TEST(VersionDialog, EscDoesNothingButEnterClosesIt) {
  VersionDialog dialog(Layout(), QPixmap());
  bool stillOpenAfterEsc = false;
  bool closedByEnter = false;
  // Queued before exec(), this runs inside its event loop with the dialog shown. Esc goes first,
  // as the dialog must still be open for Enter. The -1 of a forced end differs from Accepted, so
  // the result check fails then too.
  QTimer::singleShot(0, &dialog, [&] {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    stillOpenAfterEsc = dialog.isVisible();
    QTest::keyClick(&dialog, Qt::Key_Return);
    closedByEnter = !dialog.isVisible();
    if (dialog.isVisible()) dialog.done(-1);  // do not hang the test
  });
  const int result = dialog.exec();
  EXPECT_TRUE(stillOpenAfterEsc);
  EXPECT_TRUE(closedByEnter);
  EXPECT_EQ(result, QDialog::Accepted);
}

TEST(VersionDialog, TheCloseButtonClosesIt) {
  VersionDialog dialog(Layout(), QPixmap());
  bool closed = false;
  QTimer::singleShot(0, &dialog, [&] {
    // close() sends the dialog a close event, as the title bar's button does, and returns true
    // only if the dialog accepted it.
    closed = dialog.close();
    if (dialog.isVisible()) dialog.done(-1);
  });
  dialog.exec();
  EXPECT_TRUE(closed);
}

TEST(DialogFontOf, AddsJapaneseFallbacksOnlyForTheJapaneseCharacterSet) {
  const QFont base(QStringLiteral("Sans"), 9);
  const QFont japanese = DialogFontOf({"ＭＳ Ｐ明朝", 11.25, true, true}, base);
  EXPECT_GT(japanese.families().size(), 1);
  EXPECT_TRUE(japanese.families().contains(QStringLiteral("IPAPGothic")));
  const QFont latin = DialogFontOf({"Times New Roman", 9.75, true, false}, base);
  EXPECT_EQ(latin.families(), QStringList{QStringLiteral("Times New Roman")});
  // With no face and no size given, the base's family and its 9 points stay; bold is set from the
  // design in any case.
  const QFont plain = DialogFontOf({}, base);
  EXPECT_EQ(plain.family(), base.family());
  EXPECT_DOUBLE_EQ(plain.pointSizeF(), 9.0);
  EXPECT_FALSE(plain.bold());
}

}  // namespace
}  // namespace toolkit::qt
