#pragma once
// The few things Qt does not say about X11: task-bar and pager entries, and the real state
// of the pointer's buttons while the window manager owns the pointer.

#include <QPoint>

#include <optional>

class QWidget;

namespace toolkit::qt {

// Sets _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on the widget's native window.
// Call before the first show(): the window manager reads the state when the window is mapped,
// and Qt keeps states it does not manage itself.
void KeepOutOfTaskBar(QWidget& window);

// True while the left button is held, asked of the X server (not Qt's idea of it). Without an
// X11 connection: false.
bool LeftButtonHeld();

// Where the window's top-left corner stands on the screen now, asked of the X server: after the
// window manager's move, Qt learns the final place only some events later.
std::optional<QPoint> ScreenPosition(const QWidget& window);

// Sends whatever is queued for the X server.
void FlushX11();

}  // namespace toolkit::qt
