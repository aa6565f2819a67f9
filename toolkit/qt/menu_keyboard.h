#pragma once
// The keyboard for a pop-up menu where the X server's grab does not bring it. Under Xwayland a
// grab reaches X clients only, and the compositor sends keys to Xwayland only while one of its
// windows has the focus; the bones never take it. So while the menu is open, an invisible window
// of the program over the desktop holds the focus (left out of task bars and pagers, never seen),
// and the menu closes as soon as that window loses it or a click lands on it beside the menu.

#include <QPointer>

#include <memory>

class QMenu;
class QWidget;

namespace toolkit::qt {

class MenuKeyboard {
 public:
  // Does nothing where the menu's own grab has the keyboard (an X server of its own, or no
  // window manager to give the focus).
  explicit MenuKeyboard(QMenu& menu);
  ~MenuKeyboard();

  MenuKeyboard(const MenuKeyboard&) = delete;
  MenuKeyboard& operator=(const MenuKeyboard&) = delete;

  // Whether a window of the program holds the keyboard for the menu.
  bool Holding() const { return owner_ != nullptr; }

 private:
  std::unique_ptr<QWidget> owner_;
};

}  // namespace toolkit::qt
