#pragma once
// The few things Qt does not say about X11: task-bar and pager entries, the focus model of a
// window that never takes the keyboard, and a raise that window managers honour.

class QWidget;

namespace toolkit::qt {

// Sets _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on the widget's native window.
// Call before the first show(): the window manager reads the state when the window is mapped,
// and Qt keeps states it does not manage itself. Qt is not told of later changes to the
// window's _NET_WM_STATE (it would read the property back after each).
void KeepOutOfTaskBar(QWidget& window);

// The keyboard focus never goes to the window: WM_HINTS input false and no WM_TAKE_FOCUS (the
// "no input" model). Call before the first show().
void NeverTakeFocus(QWidget& window);

// The window that has the keyboard focus now (0: none); and giving it back to it after a
// window of ours that had taken it has closed, unless another window has it by then.
unsigned long FocusedWindow();
void GiveFocusBack(unsigned long window);

// Brings the window to the front of the stacking order. Under a window manager that offers
// _NET_RESTACK_WINDOW, asks it as a pager would: window managers refuse a plain raise from a
// program that is not active. Without one, raises the window itself.
void RaiseWindow(QWidget& window);

// Whether a window manager ran when the program first asked.
bool WindowManagerRuns();

// Sends whatever is queued for the X server.
void FlushX11();

}  // namespace toolkit::qt
