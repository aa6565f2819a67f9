#include "toolkit/qt/menu_keyboard.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include "toolkit/qt/bone_window.h"
#include "toolkit/qt/x11.h"

namespace toolkit::qt {

namespace {

// Where the user may click beside the menu: the desktop less its panels. A frameless window as
// large as a whole screen counts as full screen for some window managers, which then hide their
// panels: such a window is made a row shorter.
QRect CoveredArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  QRect area = screen->availableVirtualGeometry();
  if (area.isEmpty()) area = screen->virtualGeometry();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (area == screen->virtualGeometry() ||
      std::any_of(screens.begin(), screens.end(),
                  [&area](const QScreen* each) { return area == each->geometry(); })) {
    area.setHeight(area.height() - 1);
  }
  return area;
}

}  // namespace

MenuKeyboard::MenuKeyboard(QMenu& menu) {
  if (!IsXwayland() || !WindowManagerRuns()) return;
  // Transparent, so nothing of it is seen, and over the desktop beside the menu: a click there
  // reaches the X server, which tells the menu of it (a click on the compositor's own backdrop
  // moves no focus).
  owner_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
  owner_->setAttribute(Qt::WA_TranslucentBackground);
  owner_->setGeometry(CoveredArea());
  KeepOutOfTaskBar(*owner_);
  const QPointer<QMenu> open(&menu);
  WatchFocusLoss(*owner_, [open] {
    if (open) open->close();
  });
  owner_->show();
  ActivateWindow(*owner_);
}

MenuKeyboard::~MenuKeyboard() {
  if (owner_ == nullptr) return;
  StopWatchingFocus();
  // Closed, the compositor gives the keyboard back to the window that had it before, and some
  // raise that window with it: the bones go in front again.
  owner_->hide();
  RestackBones();
}

}  // namespace toolkit::qt
