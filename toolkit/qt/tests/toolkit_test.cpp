/*
 * Checks the toolkit's basic services: twips conversion, command line, program icon, screens,
 * event handling and message box. The toolkit is built directly on the running QApplication, and
 * screen sizes are compared with those Qt gives, at 15 twips a pixel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <fstream>
#include <iterator>

#include "toolkit/qt/program_icon.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/twips.h"

namespace toolkit::qt {
namespace {

TEST(ToPixels, TakesTheNearestPixel) {
  // Rounding is to the nearest on both sides of zero: 22 / 15 is 1.47 and gives 1, 23 / 15 is 1.53
  // and gives 2. The ends of the int range are there because adding half a pixel before dividing
  // would overflow. The lowest int is written as a difference since its digits alone do not fit an
  // int.
  const std::pair<Twips, int> cases[] = {
      {0, 0},   {7, 0},      {8, 1},     {15, 1},       {22, 1},        {23, 2},
      {-7, 0},  {-8, -1},    {-150, -10}, {4590, 306},  {2147483647, 143165576},
      {-2147483647 - 1, -143165577},
  };
  for (const auto& [twips, pixels] : cases) EXPECT_EQ(ToPixels(twips), pixels) << twips;
  EXPECT_EQ(ToTwips(-10), -150);
}

TEST(CommandLineOf, JoinsTheArgumentsAfterTheProgramsName) {
  const char* none[] = {"ossio"};
  const char* one[] = {"ossio", "x"};
  const char* several[] = {"ossio", "-a", "b c"};
  // Arguments are joined by one space and not quoted, so the space inside "b c" looks like any
  // other.
  EXPECT_EQ(CommandLineOf(1, none), "");
  EXPECT_EQ(CommandLineOf(2, one), "x");
  EXPECT_EQ(CommandLineOf(3, several), "-a b c");
}

TEST(ProgramIcon, IsTheCharactersIconPixelForPixel) {
  // Both images must have the same format, as QImage's comparison takes it into account.
  const QImage drawn =
      QImage(QString::fromUtf8(OSSIO_SOURCE_DIR "/characters/OSSIO/OSSIO.ico"), "ICO")
          .convertToFormat(QImage::Format_ARGB32);
  // Also stops the test if the file could not be read, since a null image has the size 0 x 0.
  ASSERT_EQ(drawn.size(), QSize(32, 32));
  EXPECT_EQ(ProgramIcon(), drawn);
}

TEST(QtToolkit, GivesTheScreensInTwipsWithThePrimaryAtTheOrigin) {
  QtToolkit toolkit("", QImage());
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(toolkit.PrimaryScreen(), (TwipsRect{0, 0, primary.width() * 15, primary.height() * 15}));
  const std::vector<TwipsRect> screens = toolkit.Screens();
  ASSERT_EQ(screens.size(), static_cast<std::size_t>(QGuiApplication::screens().size()));
  // Qt lists the primary screen first, and the toolkit keeps that order.
  EXPECT_EQ(screens[0].width, primary.width() * 15);
}

TEST(QtToolkit, KeepsTheCommandLineAndNeverQuitsWhenTheLastWindowCloses) {
  QtToolkit toolkit("setup", QImage());
  EXPECT_EQ(toolkit.CommandLine(), "setup");
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(QtToolkit, DoEventsRunsWhatIsPending) {
  QtToolkit toolkit("", QImage());
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  // Bounded, so that an event that never arrives fails the test instead of hanging it.
  for (int i = 0; i < 100 && !ran; ++i) toolkit.DoEvents();
  EXPECT_TRUE(ran);
}

TEST(QtToolkit, ShowMessageHasOneOkButtonNoIconAndTheCaption) {
  QtToolkit toolkit("", QImage());
  QStringList buttons;
  // Starts at a value the box must not have, so the check below fails if the timer never found the
  // box.
  QMessageBox::Icon icon = QMessageBox::Warning;
  QString title, text;
  // ShowMessage blocks until its box is closed, so the look at the box and the click are queued
  // before the call.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    icon = box->icon();
    title = box->windowTitle();
    text = box->text();
    if (!box->buttons().isEmpty()) box->buttons()[0]->click();
    // Ends the box if the click did not, or the call below would never return.
    if (box->isVisible()) box->done(0);
  });
  toolkit.ShowMessage("It failed in reading of region data.", "OSSIO");
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(title, QStringLiteral("OSSIO"));
  EXPECT_EQ(text, QStringLiteral("It failed in reading of region data."));
}

}  // namespace
}  // namespace toolkit::qt
