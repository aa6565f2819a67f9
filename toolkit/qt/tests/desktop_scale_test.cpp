/*
 * Checks how the scale of a screen follows from its logical DPI and the user's scale factors, and
 * how the toolkit turns it into the scale for bones. Expected values are built on the DPI of the
 * running platform, so no fixed DPI is assumed.
 */
#include "toolkit/qt/desktop_scale.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/twips.h"

namespace toolkit::qt {
namespace {

class DesktopScaleTest : public ::testing::Test {
 protected:
  // The factors outlive the test that sets them, so they are cleared here to keep them from
  // changing the scale in later tests.
  void TearDown() override { SetUserScaleFactors("", ""); }
  static const QScreen* Primary() { return QGuiApplication::primaryScreen(); }
  static double Dpi() { return Primary()->logicalDotsPerInch() / kBaseDpi; }
};

TEST_F(DesktopScaleTest, IsTheLogicalDpiTimesTheUsersFactors) {
  const QString name = Primary()->name();
  struct Case {
    std::string global, screens;
    double factor;
  };
  const Case cases[] = {
      {"", "", 1.0},
      {"2", "", 2.0},
      {"1.5", "", 1.5},
      {"", "3", 3.0},                                      // by position: the first screen
      {"", (name + "=2;other=3").toStdString(), 2.0},      // by name
      {"", "other=3", 1.0},                                // another screen's
      {"2", "1.5", 3.0},
      {"nonsense", "-1", 1.0},                             // what Qt would not take either
  };
  for (const Case& c : cases) {
    SetUserScaleFactors(c.global, c.screens);
    EXPECT_DOUBLE_EQ(DesktopScale(Primary()), Dpi() * c.factor) << c.global << " / " << c.screens;
  }
}

TEST_F(DesktopScaleTest, TheToolkitsScaleIsTheRoundedOneUnlessTheUserFixedIt) {
  QtToolkit toolkit("", QImage());
  const QRect primary = Primary()->geometry();
  SetUserScaleFactors("1.5", "");
  EXPECT_EQ(toolkit.Scale(), BoneScale(Dpi() * 1.5));
  // The toolkit was built before either change, so Scale() has to take up the current factors at
  // each call.
  SetUserScaleFactors("3", "");
  EXPECT_EQ(toolkit.Scale(), BoneScale(Dpi() * 3));
  EXPECT_EQ(toolkit.PrimaryScreen().width, ToTwips(primary.width(), toolkit.Scale()));
  // A fixed scale wins over the factor of 3 still set, and the screen is back at 15 twips a pixel.
  toolkit.SetScale(1);
  EXPECT_EQ(toolkit.Scale(), 1);
  EXPECT_EQ(toolkit.PrimaryScreen().width, primary.width() * 15);
}

}  // namespace
}  // namespace toolkit::qt
