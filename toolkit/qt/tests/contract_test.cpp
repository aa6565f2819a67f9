// The bone window contract over the Qt toolkit (offscreen).
#include <QTest>

#include "tests/contract/bone_window_contract.h"
#include "toolkit/qt/bone_window.h"
#include "toolkit/qt/qt_toolkit.h"

namespace contract {
namespace {

// Any code other than right and middle, the left button's included, becomes the left button.
Qt::MouseButton QtButton(std::uint16_t button) {
  switch (button) {
    case toolkit::kRightButton:
      return Qt::RightButton;
    case toolkit::kMiddleButton:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

// Puts the contract's toolkit-neutral steps into Qt terms: it sends presses and reads back
// geometry, shape and drawing. The windows passed in must come from this driver's own toolkit,
// since the casts to QtBoneWindow are unchecked.
struct QtDriver {
  toolkit::qt::QtToolkit qt{std::string(), QImage()};
  toolkit::Toolkit& Toolkit() { return qt; }
  void Press(toolkit::BoneWindow& window, std::uint16_t button, std::uint16_t shift, int x, int y) {
    Qt::KeyboardModifiers modifiers;
    if (shift & toolkit::kShiftMask) modifiers |= Qt::ShiftModifier;
    if (shift & toolkit::kCtrlMask) modifiers |= Qt::ControlModifier;
    if (shift & toolkit::kAltMask) modifiers |= Qt::AltModifier;
    // The program's press handler may unload the window. The QPointer then turns null if the
    // widget is deleted, and the release is left out.
    const QPointer<toolkit::qt::BoneWidget> widget =
        static_cast<toolkit::qt::QtBoneWindow&>(window).Widget();
    QTest::mousePress(widget, QtButton(button), modifiers, QPoint(x, y));
    if (widget) QTest::mouseRelease(widget, QtButton(button), modifiers, QPoint(x, y));
  }
  // For loaded windows only: after Unload the window has no widget and the pointer dereferenced
  // here is null.
  static toolkit::qt::BoneWidget& Widget(toolkit::BoneWindow& window) {
    return *static_cast<toolkit::qt::QtBoneWindow&>(window).Widget();
  }
  DeviceRect Pixels(toolkit::BoneWindow& window) {
    const QRect g = Widget(window).geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
  bool InShape(toolkit::BoneWindow& window, int x, int y) {
    // A widget without a mask gives an empty region, so every point then counts as outside the
    // shape.
    return Widget(window).mask().contains(QPoint(x, y));
  }
  std::optional<Drawing> Drawn(toolkit::BoneWindow& window) {
    const QImage shot = Widget(window).grab().toImage();
    // Indexed by row first, then column: rows[y][x].
    Drawing rows(static_cast<std::size_t>(shot.height()));
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb c = shot.pixel(x, y);
        rows[y].push_back({static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                           static_cast<std::uint8_t>(qBlue(c))});
      }
    }
    return rows;
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, BoneWindowContract, QtDriver);

}  // namespace
}  // namespace contract
