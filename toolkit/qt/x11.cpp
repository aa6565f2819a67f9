#include "toolkit/qt/x11.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

namespace toolkit::qt {

namespace {

// A reply of libxcb, which its receiver frees with free().
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using UniqueReply = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

struct Atoms {
  xcb_atom_t state, skipTaskbar, skipPager;
  xcb_atom_t protocols, deleteWindow, ping;
  xcb_atom_t supported, supportingCheck, restack;
};

// All asked at once and the answers read afterwards: one round trip, not one per name.
Atoms InternAll(xcb_connection_t* connection) {
  static constexpr std::array<const char*, 9> kNames = {
      "_NET_WM_STATE",  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
      "WM_PROTOCOLS",   "WM_DELETE_WINDOW",           "_NET_WM_PING",
      "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",   "_NET_RESTACK_WINDOW"};
  std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kNames[i])),
                                 kNames[i]);
  }
  std::array<xcb_atom_t, kNames.size()> atoms{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const UniqueReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookies[i], nullptr));
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

const Atoms& AtomsOf(xcb_connection_t* connection) {
  static const Atoms atoms = InternAll(connection);
  return atoms;
}

// A property's 32-bit values; nothing if the window has no such property of that type.
std::optional<std::vector<std::uint32_t>> Values(xcb_connection_t* connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type) {
  const UniqueReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
  if (reply == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint32_t>> values;
  if (reply->format == 32 && reply->type == type) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    values.emplace(data, data + xcb_get_property_value_length(reply.get()) / 4);
  }
  return values;
}

struct WindowManager {
  bool runs = false;      // its check window names itself
  bool restacks = false;  // it offers _NET_RESTACK_WINDOW
};

WindowManager AskWindowManager(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root) {
  const auto check = Values(connection, root, atoms.supportingCheck, XCB_ATOM_WINDOW);
  if (!check || check->empty()) return {};
  const auto self = Values(connection, (*check)[0], atoms.supportingCheck, XCB_ATOM_WINDOW);
  if (!self || self->empty() || (*self)[0] != (*check)[0]) return {};  // left by an ended one
  WindowManager manager{true, false};
  if (const auto supported = Values(connection, root, atoms.supported, XCB_ATOM_ATOM)) {
    for (const std::uint32_t atom : *supported) manager.restacks |= atom == atoms.restack;
  }
  return manager;
}

// Asked once: every raise and every first show would otherwise cost three round trips.
const WindowManager& TheWindowManager(xcb_connection_t* connection) {
  static const WindowManager manager =
      AskWindowManager(connection, AtomsOf(connection), Root(connection));
  return manager;
}

// The dynamic property that marks a window kept out of the task bar.
constexpr char kNoTaskBarEntry[] = "_ossio_no_task_bar_entry";

// Qt answers each change of a window's _NET_WM_STATE by reading the property back, a round trip:
// two per bone as it is first shown (the program's entries, then Qt's own rewrite of them). A
// bone has no state Qt would report from it (never maximised, full screen or modal; minimising
// is told by WM_STATE, which still reaches Qt), so those notifications are not passed on.
class StateChangeFilter final : public QAbstractNativeEventFilter {
 public:
  explicit StateChangeFilter(xcb_atom_t state) : state_(state) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom != state_) return false;
    const QWidget* window = QWidget::find(static_cast<WId>(change->window));
    return window != nullptr && window->property(kNoTaskBarEntry).toBool();
  }

 private:
  xcb_atom_t state_;
};

// WM_HINTS as 32-bit fields: flags, input, initial state, ...; the flags that make "input"
// and "initial state" count.
constexpr std::uint32_t kInputHint = 1;
constexpr std::uint32_t kStateHint = 2;
constexpr std::uint32_t kNormalState = 1;
constexpr std::size_t kWmHintsFields = 9;

}  // namespace

void KeepOutOfTaskBar(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& atoms = AtomsOf(connection);
  [[maybe_unused]] static StateChangeFilter* const filter = [&atoms] {
    auto* made = new StateChangeFilter(atoms.state);  // lives as long as the program
    qGuiApp->installNativeEventFilter(made);
    return made;
  }();
  window.setProperty(kNoTaskBarEntry, true);
  const auto id = static_cast<xcb_window_t>(window.winId());  // creates the native window
  const std::array<xcb_atom_t, 2> states = {atoms.skipTaskbar, atoms.skipPager};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atoms.state, XCB_ATOM_ATOM, 32,
                      states.size(), states.data());
}

void NeverTakeFocus(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& atoms = AtomsOf(connection);
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Input false and no WM_TAKE_FOCUS: the window manager never gives the window the focus, so a
  // press on a bone leaves it with the window the user is typing in. Both written whole, not
  // read and changed: no round trip per bone.
  std::array<std::uint32_t, kWmHintsFields> hints{};
  hints[0] = kInputHint | kStateHint;
  hints[1] = 0;             // input
  hints[2] = kNormalState;  // initial state
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                      32, static_cast<std::uint32_t>(hints.size()), hints.data());
  const std::array<xcb_atom_t, 2> protocols = {atoms.deleteWindow, atoms.ping};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.protocols, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(protocols.size()), protocols.data());
}

void RaiseWindow(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
    window.raise();
    return;
  }
  const Atoms& atoms = AtomsOf(connection);
  const xcb_window_t root = Root(connection);
  if (!TheWindowManager(connection).restacks) {
    window.raise();
    return;
  }
  // Source indication 2: a pager's request, which window managers carry out as the user's.
  constexpr std::uint32_t kFromPager = 2;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atoms.restack;
  message.data.data32[0] = kFromPager;
  message.data.data32[1] = XCB_WINDOW_NONE;  // no sibling: to the top of its layer
  message.data.data32[2] = XCB_STACK_MODE_ABOVE;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

unsigned long FocusedWindow() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return 0;
  const UniqueReply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (reply == nullptr) return 0;
  const xcb_window_t focus = reply->focus;
  // None and PointerRoot are no window to give the focus back to.
  return focus == XCB_INPUT_FOCUS_POINTER_ROOT ? 0 : focus;
}

void GiveFocusBack(unsigned long window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window == 0) return;
  const unsigned long now = FocusedWindow();
  // Taken meanwhile by another window (the window manager's choice, say): left there.
  if (now != 0 && now != Root(connection) && QWidget::find(static_cast<WId>(now)) == nullptr) {
    return;
  }
  // Fails harmlessly (an error event Qt ignores) if the window has gone meanwhile.
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window),
                      XCB_CURRENT_TIME);
  xcb_flush(connection);
}

bool WindowManagerRuns() {
  xcb_connection_t* connection = Connection();
  return connection != nullptr && TheWindowManager(connection).runs;
}

void FlushX11() {
  if (xcb_connection_t* connection = Connection()) xcb_flush(connection);
}

}  // namespace toolkit::qt
