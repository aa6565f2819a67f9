#include "toolkit/qt/x11.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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
  xcb_atom_t state, skipTaskbar, skipPager, sticky;
  xcb_atom_t protocols, deleteWindow, ping;
  xcb_atom_t supported, supportingCheck, restack;
  xcb_atom_t desktop, currentDesktop, activeWindow;
};

// All asked at once and the answers read afterwards: one round trip, not one per name.
Atoms InternAll(xcb_connection_t* connection) {
  static constexpr std::array<const char*, 13> kNames = {
      "_NET_WM_STATE",       "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
      "_NET_WM_STATE_STICKY", "WM_PROTOCOLS",              "WM_DELETE_WINDOW",
      "_NET_WM_PING",        "_NET_SUPPORTED",             "_NET_SUPPORTING_WM_CHECK",
      "_NET_RESTACK_WINDOW", "_NET_WM_DESKTOP",            "_NET_CURRENT_DESKTOP",
      "_NET_ACTIVE_WINDOW"};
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
  return {atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5], atoms[6],
          atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], atoms[12]};
}

const Atoms& AtomsOf(xcb_connection_t* connection) {
  static const Atoms atoms = InternAll(connection);
  return atoms;
}

// A property's 32-bit values, from the answer to a question already asked; nothing if the
// window has no such property of that type.
std::optional<std::vector<std::uint32_t>> ValuesOf(xcb_connection_t* connection,
                                                   xcb_get_property_cookie_t question,
                                                   xcb_atom_t type) {
  const UniqueReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, question, nullptr));
  if (reply == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint32_t>> values;
  if (reply->format == 32 && reply->type == type) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    values.emplace(data, data + xcb_get_property_value_length(reply.get()) / 4);
  }
  return values;
}

std::optional<std::vector<std::uint32_t>> Values(xcb_connection_t* connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type) {
  return ValuesOf(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024),
                  type);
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

// Asked once, and again only when the window manager announces itself anew (one started after
// the program, or replaced): every raise and every first show would otherwise cost three round
// trips.
std::optional<WindowManager>& KnownWindowManager() {
  static std::optional<WindowManager> manager;
  return manager;
}

const WindowManager& TheWindowManager(xcb_connection_t* connection) {
  std::optional<WindowManager>& manager = KnownWindowManager();
  if (!manager) manager = AskWindowManager(connection, AtomsOf(connection), Root(connection));
  return *manager;
}

// A request about window to the window manager, as EWMH has it sent: a client message to the
// root for the manager's redirection of its children.
void SendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, std::array<std::uint32_t, 3> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// The dynamic property that marks a window kept out of the task bar.
constexpr char kNoTaskBarEntry[] = "_ossio_no_task_bar_entry";
// The dynamic property that marks a window that never takes the keyboard (a bone).
constexpr char kNeverFocused[] = "_ossio_never_focused";
// Source indication 2 of a request to the window manager: a pager's, which window managers
// carry out as the user's own.
constexpr std::uint32_t kFromPager = 2;
// _NET_WM_DESKTOP's value for a window on every workspace.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
// How often a bone made active while the menu is open looks whether the menu has closed.
constexpr int kPopupPollMilliseconds = 100;

// What the program hears from the X server before Qt does.
// - Qt answers each change of a window's _NET_WM_STATE by reading the property back, a round
//   trip: two per bone as it is first shown (the program's entries, then Qt's own rewrite of
//   them). A bone has no state Qt would report from it (never maximised, full screen or modal;
//   minimising is told by WM_STATE, which still reaches Qt), so those notifications are not
//   passed on.
// - The time of the user's last press, for asking the window manager to activate a window as
//   the user's own request.
// - A window manager that announces itself after the program started, and a switch of
//   workspace: both may leave other windows in front of the bones.
// - A watched window losing the keyboard focus.
// - A window manager that makes a bone the active window, whatever its hints say.
class X11Events final : public QAbstractNativeEventFilter {
 public:
  // inputQuery: the question for the X Input extension's opcode, asked at the start and
  // answered when its first event comes, so that the start waits for no reply.
  X11Events(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
            xcb_query_extension_cookie_t inputQuery)
      : connection_(connection), atoms_(atoms), root_(root), inputQuery_(inputQuery) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY:
        return OnProperty(*static_cast<const xcb_property_notify_event_t*>(message));
      case XCB_BUTTON_PRESS:
      case XCB_BUTTON_RELEASE:
        userTime_ = static_cast<const xcb_button_press_event_t*>(message)->time;
        return false;
      case XCB_KEY_PRESS:
        userTime_ = static_cast<const xcb_key_press_event_t*>(message)->time;
        return false;
      case XCB_FOCUS_OUT:
        OnFocusOut(*static_cast<const xcb_focus_out_event_t*>(message));
        return false;
      case XCB_GE_GENERIC:
        OnGeneric(*static_cast<const xcb_ge_generic_event_t*>(message));
        return false;
      default:
        return false;
    }
  }

  xcb_timestamp_t UserTime() const { return userTime_; }
  // Asks which window is active, to know it once a bone is made active in its place.
  void AskActive() {
    if (!firstActive_) {
      firstActive_ =
          xcb_get_property(connection_, 0, root_, atoms_.activeWindow, XCB_ATOM_WINDOW, 0, 1024);
    }
  }
  void SetDesktopChanged(std::function<void()> handler) { desktopChanged_ = std::move(handler); }
  void WatchFocus(xcb_window_t window, std::function<void()> lost) {
    watched_ = window;
    focusLost_ = std::move(lost);
  }

 private:
  bool OnProperty(const xcb_property_notify_event_t& change) {
    if (change.window == root_) {
      if (change.atom == atoms_.supportingCheck || change.atom == atoms_.supported) {
        KnownWindowManager().reset();
        DesktopChanged();
      } else if (change.atom == atoms_.currentDesktop) {
        DesktopChanged();
      } else if (change.atom == atoms_.activeWindow) {
        ActiveChanged();
      }
      return false;
    }
    if (change.atom != atoms_.state) return false;
    const QWidget* window = QWidget::find(static_cast<WId>(change.window));
    return window != nullptr && window->property(kNoTaskBarEntry).toBool();
  }

  // i3 gives the keyboard to the window pressed or entered by the pointer, even to one whose
  // hints say it never takes it: a bone made active hands it straight back to the window that
  // was active before, the user's own or the program's dialog.
  void ActiveChanged() {
    if (firstActive_) {
      // The window active at the start, read only now: the start waits for no reply.
      const auto first = ValuesOf(connection_, *firstActive_, XCB_ATOM_WINDOW);
      firstActive_.reset();
      if (first && !first->empty() && !Made((*first)[0])) lastOther_ = (*first)[0];
    }
    const xcb_window_t active = ActiveWindow();
    const QWidget* own = OwnWindow(active);
    if (!Made(active)) {
      lastOther_ = active;
      lastOwn_ = nullptr;
    } else if (own == nullptr) {
      // One of the program's that is gone already (the dialog, as the window manager catches
      // up): never a window to hand the keyboard back to.
    } else if (!own->property(kNeverFocused).toBool()) {
      lastOwn_ = own;
    } else if (!handBackPending_) {
      // After the events already queued: a press that made the bone active comes right after
      // the change, and may open the menu.
      handBackPending_ = true;
      QTimer::singleShot(0, qGuiApp, [this] { HandBack(); });
    }
  }

  void HandBack() {
    // Not while the menu is open: its grab has the keyboard anyway, and Qt closes the menu as
    // the focus leaves the program. Once it has closed.
    if (QApplication::activePopupWidget() != nullptr) {
      QTimer::singleShot(kPopupPollMilliseconds, qGuiApp, [this] { HandBack(); });
      return;
    }
    handBackPending_ = false;
    const xcb_window_t active = ActiveWindow();
    const QWidget* own = OwnWindow(active);
    if (own == nullptr || !own->property(kNeverFocused).toBool()) return;  // taken meanwhile
    const xcb_window_t back = lastOwn_ && lastOwn_->isVisible()
                                  ? static_cast<xcb_window_t>(lastOwn_->winId())
                                  : lastOther_;
    // Not to a window on another workspace: activated, it would take the user back there from
    // the workspace just switched to, where the bones have come along.
    if (back == XCB_WINDOW_NONE || !OnCurrentDesktop(back)) return;
    SendToRoot(connection_, root_, back, atoms_.activeWindow, {kFromPager, userTime_, active});
  }

  // Whether the window is one this program made: its id is in the range the X server gave the
  // program's connection.
  bool Made(xcb_window_t window) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return window != XCB_WINDOW_NONE &&
           (window & ~setup->resource_id_mask) == setup->resource_id_base;
  }

  static const QWidget* OwnWindow(xcb_window_t window) {
    return window != XCB_WINDOW_NONE ? QWidget::find(static_cast<WId>(window)) : nullptr;
  }

  xcb_window_t ActiveWindow() {
    const auto values = Values(connection_, root_, atoms_.activeWindow, XCB_ATOM_WINDOW);
    return values && !values->empty() ? (*values)[0] : xcb_window_t{XCB_WINDOW_NONE};
  }

  bool OnCurrentDesktop(xcb_window_t window) {
    const auto current = Values(connection_, root_, atoms_.currentDesktop, XCB_ATOM_CARDINAL);
    const auto desktop = Values(connection_, window, atoms_.desktop, XCB_ATOM_CARDINAL);
    if (!current || current->empty() || !desktop || desktop->empty()) return true;  // not told
    return (*desktop)[0] == (*current)[0] || (*desktop)[0] == kAllDesktops;
  }

  // Once the window manager has done what it does on such a change, not inside it: after the
  // events already queued.
  void DesktopChanged() {
    if (!desktopChanged_ || pending_) return;
    pending_ = true;
    QTimer::singleShot(0, qGuiApp, [this] {
      pending_ = false;
      if (desktopChanged_) desktopChanged_();
    });
  }

  // Qt takes the pointer through the X Input extension: its presses come as that extension's
  // device events, which hold their time after the event type and the device (bytes 12-15).
  void OnGeneric(const xcb_ge_generic_event_t& event) {
    constexpr std::uint16_t kButtonPress = 4;
    constexpr std::uint16_t kButtonRelease = 5;
    constexpr std::size_t kTimeAt = 12;
    if (!inputOpcode_) {
      const UniqueReply<xcb_query_extension_reply_t> reply(
          xcb_query_extension_reply(connection_, inputQuery_, nullptr));
      inputOpcode_ = reply && reply->present ? reply->major_opcode : 0;
    }
    if (*inputOpcode_ == 0 || event.extension != *inputOpcode_) return;
    if (event.event_type != kButtonPress && event.event_type != kButtonRelease) return;
    std::uint32_t time = 0;
    std::memcpy(&time, reinterpret_cast<const char*>(&event) + kTimeAt, sizeof time);
    userTime_ = time;
  }

  void OnFocusOut(const xcb_focus_out_event_t& event) {
    if (event.event != watched_ || watched_ == XCB_WINDOW_NONE || !focusLost_) return;
    // The grab of a pop-up menu moves the focus for a while; only a real change counts.
    if (event.mode != XCB_NOTIFY_MODE_NORMAL && event.mode != XCB_NOTIFY_MODE_WHILE_GRABBED) return;
    if (event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_POINTER) {
      return;
    }
    QTimer::singleShot(0, qGuiApp, focusLost_);
  }

  xcb_connection_t* const connection_;
  const Atoms& atoms_;
  const xcb_window_t root_;
  const xcb_query_extension_cookie_t inputQuery_;
  std::optional<std::uint8_t> inputOpcode_;  // once answered; 0: no X Input extension
  xcb_timestamp_t userTime_ = XCB_CURRENT_TIME;
  std::function<void()> desktopChanged_;
  bool pending_ = false;
  xcb_window_t watched_ = XCB_WINDOW_NONE;
  std::function<void()> focusLost_;
  std::optional<xcb_get_property_cookie_t> firstActive_;
  xcb_window_t lastOther_ = XCB_WINDOW_NONE;  // the last active window of another program
  QPointer<const QWidget> lastOwn_;           // the program's, if it was active after that one
  bool handBackPending_ = false;              // a bone is active, the keyboard to be handed back
};

// Made with the first window that needs it; lives as long as the program.
X11Events* Events(xcb_connection_t* connection) {
  static X11Events* const events = [connection] {
    constexpr std::string_view kInput = "XInputExtension";
    auto* made = new X11Events(connection, AtomsOf(connection), Root(connection),
                               xcb_query_extension(connection, kInput.size(), kInput.data()));
    qGuiApp->installNativeEventFilter(made);
    return made;
  }();
  return events;
}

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
  Events(connection);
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
  window.setProperty(kNeverFocused, true);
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
  const WindowManager& manager = TheWindowManager(connection);
  if (!manager.runs) {
    window.raise();
    return;
  }
  if (!manager.restacks) {
    // i3 has no _NET_RESTACK_WINDOW and refuses a floating window's own raise; it raises the
    // window it is asked to activate, and keeps its own order of them, which it restacks by
    // whenever a window comes or goes. The bone it activates hands the keyboard straight back.
    SendToRoot(connection, root, static_cast<xcb_window_t>(window.winId()), atoms.activeWindow,
               {kFromPager, Events(connection)->UserTime(), XCB_WINDOW_NONE});
    return;
  }
  // No sibling: to the top of its layer.
  SendToRoot(connection, root, static_cast<xcb_window_t>(window.winId()), atoms.restack,
             {kFromPager, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE});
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
  // A bone had it from a window manager that gives it to them (i3): the bone hands it back.
  if (const QWidget* own = QWidget::find(static_cast<WId>(window));
      own != nullptr && own->property(kNeverFocused).toBool()) {
    return;
  }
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

namespace toolkit::qt {

void ShowOnEveryWorkspace(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& atoms = AtomsOf(connection);
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Both: window managers read one or the other when they take the window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, atoms.state, XCB_ATOM_ATOM, 32, 1,
                      &atoms.sticky);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32,
                      1, &kAllDesktops);
}

void WatchDesktop(std::function<void()> changed) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const xcb_window_t root = Root(connection);
  // The root's property changes, added to what Qt already asks of the root.
  std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  const UniqueReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, root), nullptr));
  if (attributes) mask |= attributes->your_event_mask;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  Events(connection)->SetDesktopChanged(std::move(changed));
  Events(connection)->AskActive();
}

bool IsXwayland() {
  // Xwayland names its outputs XWAYLAND0, XWAYLAND1, ... (it has no extension that says so in
  // every version); Qt's screens carry the output names.
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
  }
  return false;
}

void ActivateWindow(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& atoms = AtomsOf(connection);
  // Source indication 1, an application's request, made at the time of the user's press that
  // asked for it: window managers grant it as they would grant the user.
  constexpr std::uint32_t kFromApplication = 1;
  SendToRoot(connection, Root(connection), static_cast<xcb_window_t>(window.winId()),
             atoms.activeWindow,
             {kFromApplication, Events(connection)->UserTime(), XCB_WINDOW_NONE});
}

void WatchFocusLoss(QWidget& window, std::function<void()> lost) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  Events(connection)->WatchFocus(static_cast<xcb_window_t>(window.winId()), std::move(lost));
}

void StopWatchingFocus() {
  if (xcb_connection_t* connection = Connection()) Events(connection)->WatchFocus(XCB_WINDOW_NONE, {});
}

}  // namespace toolkit::qt
