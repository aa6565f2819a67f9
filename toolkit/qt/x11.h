#pragma once
// The few things Qt does not say about X11: task-bar and pager entries, the focus model of a
// window that never takes the keyboard, and a raise that window managers honour.

#include <functional>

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
// program that is not active. Under one that does not (i3), asks it to activate the window,
// which it raises. Without a window manager, raises the window itself.
void RaiseWindow(QWidget& window);

// Whether a window manager runs; asked again once one announces itself anew.
bool WindowManagerRuns();

// The window stays on every workspace (_NET_WM_STATE_STICKY, _NET_WM_DESKTOP all), as tool
// windows do on Windows. Call before the first show().
void ShowOnEveryWorkspace(QWidget& window);

// Calls changed after the desktop did what may leave other windows in front of ours: a window
// manager started (or replaced) after the program, a switch of workspace. From then on, a bone
// that a window manager makes the active window hands the keyboard back to the window that
// had it.
void WatchDesktop(std::function<void()> changed);

// Whether the X server is Xwayland: its grabs reach only X clients, so a window of the program
// must have the keyboard from the compositor for a pop-up menu to hear keys.
bool IsXwayland();

// Asks the window manager to give the window the keyboard, as the user's request at the time of
// the user's last press or key.
void ActivateWindow(QWidget& window);

// Calls lost (from the event loop) when the window loses the keyboard focus to another window;
// one window at a time, until StopWatchingFocus.
void WatchFocusLoss(QWidget& window, std::function<void()> lost);
void StopWatchingFocus();

// Sends whatever is queued for the X server.
void FlushX11();

}  // namespace toolkit::qt
