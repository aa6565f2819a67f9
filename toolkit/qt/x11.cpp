#include "toolkit/qt/x11.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

namespace toolkit::qt {

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

struct StateAtoms {
  xcb_atom_t state = XCB_ATOM_NONE;
  xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
  xcb_atom_t skipPager = XCB_ATOM_NONE;
};

const StateAtoms& Atoms(xcb_connection_t* connection) {
  static const StateAtoms atoms = {Intern(connection, "_NET_WM_STATE"),
                                   Intern(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                   Intern(connection, "_NET_WM_STATE_SKIP_PAGER")};
  return atoms;
}

}  // namespace

void KeepOutOfTaskBar(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const StateAtoms& atoms = Atoms(connection);
  if (atoms.state == XCB_ATOM_NONE) return;
  const xcb_atom_t states[] = {atoms.skipTaskbar, atoms.skipPager};
  const auto id = static_cast<xcb_window_t>(window.winId());  // creates the native window
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atoms.state, XCB_ATOM_ATOM, 32, 2,
                      states);
}

bool LeftButtonHeld() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
  if (reply == nullptr) return false;
  const bool held = (reply->mask & XCB_BUTTON_MASK_1) != 0;
  std::free(reply);
  return held;
}

std::optional<QPoint> ScreenPosition(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
  if (reply == nullptr) return std::nullopt;
  const QPoint position(reply->dst_x, reply->dst_y);
  std::free(reply);
  return position;
}

void FlushX11() {
  if (xcb_connection_t* connection = Connection()) xcb_flush(connection);
}

}  // namespace toolkit::qt
