#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <vector>

#include "bone/frm_map.h"
#include "tests/support/recording_events.h"
#include "toolkit/qt/bone_window.h"

namespace toolkit::qt {
namespace {

using bone::kFrmMapDesign;
using test::RecordingEvents;

TEST(QtBoneWindow, IsABorderlessOrdinaryWindowThatNeverTakesTheFocusAndShowsTooltips) {
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  const Qt::WindowFlags flags = window.Widget()->windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  // Not a tool window: desktops hide those of inactive programs.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window.Widget()->testAttribute(Qt::WA_ShowWithoutActivating));
  // A visual with alpha, which compositors leave without a shadow.
  EXPECT_TRUE(window.Widget()->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(window.Widget()->testAttribute(Qt::WA_AlwaysShowToolTips));
  window.SetToolTip("頭蓋骨");
  EXPECT_EQ(window.Widget()->ToolTipText(), QString::fromUtf8("頭蓋骨"));
}

// Tiling window managers float a window whose smallest and largest sizes are one size, at its
// own place, instead of giving it a tile.
TEST(QtBoneWindow, ItsSizeIsFixedAtTheSizeTheProgramGaveIt) {
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  const QWidget& widget = *window.Widget();
  EXPECT_EQ(widget.minimumSize(), widget.size());
  EXPECT_EQ(widget.maximumSize(), widget.size());
  window.SetWidth(25 * 15);
  window.SetHeight(26 * 15);
  EXPECT_EQ(widget.size(), QSize(25, 26));
  EXPECT_EQ(widget.minimumSize(), QSize(25, 26));
  EXPECT_EQ(widget.maximumSize(), QSize(25, 26));
  window.Move(300 * 15, 200 * 15);
  EXPECT_EQ(widget.geometry(), QRect(300, 200, 25, 26));
}

TEST(QtBoneWindow, ReportsEveryModifierCombinationAsTheShiftState) {
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code, shift;
  };
  const std::vector<Case> cases = {
      {Qt::LeftButton, Qt::NoModifier, 1, 0},
      {Qt::LeftButton, Qt::ShiftModifier, 1, 1},
      {Qt::LeftButton, Qt::ControlModifier, 1, 2},
      {Qt::LeftButton, Qt::AltModifier, 1, 4},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1, 3},
      {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 1, 7},
      {Qt::RightButton, Qt::NoModifier, 2, 0},
      {Qt::RightButton, Qt::ShiftModifier, 2, 1},
      {Qt::MiddleButton, Qt::NoModifier, 4, 0},
  };
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  window.SetWidth(480);
  window.SetHeight(660);
  window.MoveMouseArea(0, 0, 480, 660);
  for (const Case& c : cases) {
    events.presses.clear();
    QTest::mousePress(window.Widget(), c.button, c.modifiers, QPoint(3, 7));
    QTest::mouseRelease(window.Widget(), c.button, c.modifiers, QPoint(3, 7));
    ASSERT_EQ(events.presses.size(), 1u) << c.code << "/" << c.shift;
    EXPECT_EQ(events.presses[0], (test::ReportedPress{c.code, c.shift, 45.0f, 105.0f}));
  }
}

TEST(QtBoneWindow, AMoveFollowsThePointerAndEndsAtTheReleaseAtOnce) {
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  // The move starts from the press, as the program starts it from a left press.
  events.onPress = [&] { window.BeginSystemMove(); };
  window.Move(1500, 3000);  // 100, 200 pixels
  window.SetWidth(480);
  window.SetHeight(660);
  window.MoveMouseArea(0, 0, 480, 660);
  QWidget* widget = window.Widget();
  widget->show();
  QWindow* native = widget->windowHandle();
  ASSERT_NE(native, nullptr);
  // The pointer at a point of the screen, given in the window's coordinates of the moment.
  auto local = [&](QPoint screen) { return screen - widget->pos(); };
  std::vector<QPoint> followed;
  const QPoint press(103, 207);
  const std::vector<QPoint> path = {{110, 210}, {153, 237}, {195, 262}};
  const QPoint release(203, 267);  // +100, +60; its last pixels without a motion event
  QTimer::singleShot(0, [&] {
    for (const QPoint& p : path) {
      QTest::mouseMove(native, local(p));
      followed.push_back(widget->pos());
    }
    QTest::mouseRelease(native, Qt::LeftButton, {}, local(release));
  });
  QTest::mousePress(native, Qt::LeftButton, {}, local(press));
  // The press handler returned: the move ended at the release, where the pointer let go.
  EXPECT_EQ(events.presses.size(), 1u);
  const std::vector<QPoint> expected = {{107, 203}, {150, 230}, {192, 255}};
  EXPECT_EQ(followed, expected);
  EXPECT_EQ(widget->pos(), QPoint(200, 260));
  EXPECT_EQ(window.Left(), 3000);
  EXPECT_EQ(window.Top(), 3900);
}

TEST(QtBoneWindow, IgnoresButtonsABoneDoesNotKnow) {
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  QTest::mousePress(window.Widget(), Qt::BackButton, {}, QPoint(3, 3));
  QTest::mouseRelease(window.Widget(), Qt::BackButton, {}, QPoint(3, 3));
  EXPECT_TRUE(events.presses.empty());
}

TEST(QtBoneWindow, SetRegionMasksTheWindowAndRefusesForeignRegions) {
  class ForeignRegion final : public Region {};
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  EXPECT_TRUE(window.SetRegion(std::make_unique<QtRegion>(QRegion(1, 1, 3, 2))));
  EXPECT_EQ(window.Widget()->mask(), QRegion(1, 1, 3, 2));
  EXPECT_FALSE(window.SetRegion(nullptr));
  EXPECT_FALSE(window.SetRegion(std::make_unique<ForeignRegion>()));
  // An empty region hides the whole window, as an empty window region does.
  EXPECT_TRUE(window.SetRegion(std::make_unique<QtRegion>(QRegion())));
  EXPECT_FALSE(window.Widget()->mask().isEmpty());
  EXPECT_FALSE(window.Widget()->mask().intersects(window.Widget()->rect()));
}

TEST(QtBoneWindow, DrawsThePicturePixelForPixelAndTheMarkerOverIt) {
  std::vector<std::uint8_t> pixels(10 * 10, model::kSilver);
  pixels[0] = model::kKey;
  pixels[9 * 10 + 9] = model::kBlack;
  const model::Picture picture{10, 10, pixels.data()};
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  window.SetWidth(150);
  window.SetHeight(150);
  window.SetPicture(picture);
  window.MoveMarker(30, 45);  // 2, 3 pixels
  const QImage shot = window.Widget()->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(10, 10));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(shot.pixel(9, 9), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(8, 1), qRgb(192, 192, 192));
  // The 5 x 5 marker: red inside, a black rim, its corners left as they were.
  EXPECT_EQ(shot.pixel(4, 5), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(3, 4), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(2, 5), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(4, 3), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(5, 7), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(6, 5), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(2, 3), qRgb(192, 192, 192));
  EXPECT_EQ(shot.pixel(6, 7), qRgb(192, 192, 192));
  EXPECT_EQ(shot.pixel(7, 5), qRgb(192, 192, 192));
}

TEST(QtBoneWindow, UnloadHidesTheWindowAndKeepsItsLastPlace) {
  RecordingEvents events;
  QtBoneWindow window(kFrmMapDesign, events);
  window.Move(1500, 3000);
  window.Show();
  const QPointer<BoneWidget> widget = window.Widget();
  EXPECT_TRUE(widget->isVisible());
  window.Unload();
  EXPECT_EQ(window.Widget(), nullptr);
  EXPECT_FALSE(widget && widget->isVisible());
  EXPECT_EQ(window.Left(), 1500);
  EXPECT_EQ(window.Top(), 3000);
  window.Unload();  // a second time does nothing
  window.Move(0, 0);
  EXPECT_EQ(window.Left(), 1500);
  // The widget itself goes with the next turn of the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

}  // namespace
}  // namespace toolkit::qt
