"""The X server as the tests see it and drive it; every X access of the harness is here.

Through libX11 and libXext by ctypes: top-level windows in stacking order with their geometry,
owner process, name and shape, seen directly or through a window manager's frames; the root
window's colour; windows of our own that stand in for other programs. Through xdotool and
ImageMagick, on the display that DISPLAY names: real input and screenshots."""

import ctypes
import ctypes.util
import subprocess
from ctypes import POINTER, Structure, byref, c_char_p, c_int, c_long, c_short, c_uint, c_ulong, c_ushort, c_void_p

from waiting import STEP_TIMEOUT, wait_until

Window = c_ulong
Atom = c_ulong


class XWindowAttributes(Structure):
    _fields_ = [
        ("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int), ("border_width", c_int),
        ("depth", c_int), ("visual", c_void_p), ("root", Window), ("c_class", c_int),
        ("bit_gravity", c_int), ("win_gravity", c_int), ("backing_store", c_int),
        ("backing_planes", c_ulong), ("backing_pixel", c_ulong), ("save_under", c_int),
        ("colormap", c_ulong), ("map_installed", c_int), ("map_state", c_int),
        ("all_event_masks", c_long), ("your_event_mask", c_long), ("do_not_propagate_mask", c_long),
        ("override_redirect", c_int), ("screen", c_void_p),
    ]


class XRectangle(Structure):
    _fields_ = [("x", c_short), ("y", c_short), ("width", c_ushort), ("height", c_ushort)]


class XSetWindowAttributes(Structure):
    _fields_ = [
        ("background_pixmap", c_ulong), ("background_pixel", c_ulong), ("border_pixmap", c_ulong),
        ("border_pixel", c_ulong), ("bit_gravity", c_int), ("win_gravity", c_int),
        ("backing_store", c_int), ("backing_planes", c_ulong), ("backing_pixel", c_ulong),
        ("save_under", c_int), ("event_mask", c_long), ("do_not_propagate_mask", c_long),
        ("override_redirect", c_int), ("colormap", c_ulong), ("cursor", c_ulong),
    ]


IS_VIEWABLE = 2
SHAPE_BOUNDING = 0
CW_BACK_PIXEL = 1 << 1
CW_OVERRIDE_REDIRECT = 1 << 9
PROP_MODE_REPLACE = 0
MOTIF_HINTS_DECORATIONS = 2  # _MOTIF_WM_HINTS flags: the decorations field is set (to none)
KEY_PRESS = 2
KEY_PRESS_MASK = 1 << 0
CLIENT_MESSAGE = 33
REVERT_TO_PARENT = 2
SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)


class XClientMessageEvent(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("window", Window), ("message_type", Atom), ("format", c_int), ("data", c_long * 5)]


def _load(name):
    path = ctypes.util.find_library(name)
    if not path:
        raise RuntimeError(f"lib{name} not found (package libx11-6 / libxext6)")
    return ctypes.CDLL(path)


_x = _load("X11")
_xext = _load("Xext")


def _declare(library, name, argtypes, restype=c_int):
    function = getattr(library, name)
    function.argtypes = argtypes
    function.restype = restype


_declare(_x, "XOpenDisplay", [c_char_p], c_void_p)
_declare(_x, "XCloseDisplay", [c_void_p])
_declare(_x, "XDefaultRootWindow", [c_void_p], Window)
_declare(_x, "XQueryTree", [c_void_p, Window, POINTER(Window), POINTER(Window), POINTER(POINTER(Window)),
                            POINTER(c_uint)])
_declare(_x, "XGetWindowAttributes", [c_void_p, Window, POINTER(XWindowAttributes)])
_declare(_x, "XInternAtom", [c_void_p, c_char_p, c_int], Atom)
_declare(_x, "XGetWindowProperty", [c_void_p, Window, Atom, c_long, c_long, c_int, Atom, POINTER(Atom),
                                    POINTER(c_int), POINTER(c_ulong), POINTER(c_ulong), POINTER(c_void_p)])
_declare(_x, "XChangeProperty", [c_void_p, Window, Atom, Atom, c_int, c_int, c_void_p, c_int])
_declare(_x, "XFree", [c_void_p])
_declare(_x, "XSync", [c_void_p, c_int])
_declare(_x, "XSetErrorHandler", [c_void_p], c_void_p)
_declare(_x, "XSetWindowBackground", [c_void_p, Window, c_ulong])
_declare(_x, "XClearWindow", [c_void_p, Window])
_declare(_x, "XCreateWindow", [c_void_p, Window, c_int, c_int, c_uint, c_uint, c_uint, c_int, c_uint, c_void_p,
                               c_ulong, POINTER(XSetWindowAttributes)], Window)
_declare(_x, "XStoreName", [c_void_p, Window, c_char_p])
_declare(_x, "XMapRaised", [c_void_p, Window])
_declare(_x, "XMapWindow", [c_void_p, Window])
_declare(_x, "XMoveWindow", [c_void_p, Window, c_int, c_int])
_declare(_x, "XDestroyWindow", [c_void_p, Window])
_declare(_x, "XSelectInput", [c_void_p, Window, c_long])
_declare(_x, "XSetInputFocus", [c_void_p, Window, c_int, c_ulong])
_declare(_x, "XQueryPointer", [c_void_p, Window, POINTER(Window), POINTER(Window), POINTER(c_int), POINTER(c_int),
                              POINTER(c_int), POINTER(c_int), POINTER(c_uint)])
_declare(_x, "XGetSelectionOwner", [c_void_p, Atom], Window)
_declare(_x, "XGetInputFocus", [c_void_p, POINTER(Window), POINTER(c_int)])
_declare(_x, "XCheckTypedWindowEvent", [c_void_p, Window, c_int, c_void_p])
_declare(_x, "XSendEvent", [c_void_p, Window, c_int, c_long, c_void_p])
_declare(_xext, "XShapeGetRectangles", [c_void_p, Window, c_int, POINTER(c_int), POINTER(c_int)],
         POINTER(XRectangle))

# Windows vanish between the listing and the questions about them: such errors are expected.
_ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda display, event: 0)
_x.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, c_void_p))


def _pixel(rgb):
    r, g, b = rgb
    return (r << 16) | (g << 8) | b


class TopLevel:
    """One viewable top-level window: where it is, whose it is, what it is called."""

    def __init__(self, wid, x, y, width, height, pid, name, override_redirect):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height
        self.pid = pid
        self.name = name
        self.override_redirect = override_redirect

    def __repr__(self):
        return f"<window 0x{self.id:x} pid {self.pid} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y}>"


class Display:
    """The server as it is: the root's children are the top-level windows."""

    def __init__(self, name):
        self._d = _x.XOpenDisplay(name.encode())
        if not self._d:
            raise RuntimeError(f"cannot open display {name}")
        self.root = _x.XDefaultRootWindow(self._d)
        self._atoms = {}

    def close(self):
        if self._d:
            _x.XCloseDisplay(self._d)
            self._d = None

    def _atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = _x.XInternAtom(self._d, name.encode(), 0)
        return self._atoms[name]

    def _property(self, wid, name, kind):
        actual_type, actual_format = Atom(), c_int()
        count, after, data = c_ulong(), c_ulong(), c_void_p()
        status = _x.XGetWindowProperty(self._d, wid, self._atom(name), 0, 4096, 0, 0, byref(actual_type),
                                       byref(actual_format), byref(count), byref(after), byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if kind == "cardinals":  # format 32 items arrive as C longs
                return list(ctypes.cast(data, POINTER(c_ulong))[:count.value])
            return ctypes.string_at(data, count.value)
        finally:
            _x.XFree(data)

    def has_atoms(self, wid, name, atoms):
        """Whether the window's atom-list property (_NET_WM_STATE, WM_PROTOCOLS) holds each of
        the atoms; each is asked for without creating it."""
        held = self._property(wid, name, "cardinals") or []
        return {atom: _x.XInternAtom(self._d, atom.encode(), 1) in held for atom in atoms}

    def input_hint(self, wid):
        """WM_HINTS' input field, or None when the hints leave it unset."""
        hints = self._property(wid, "WM_HINTS", "cardinals")
        input_hint_flag = 1
        return hints[1] if hints and len(hints) > 1 and hints[0] & input_hint_flag else None

    def _children(self, wid):
        """The window's children, bottom first (the server's stacking order)."""
        root_return, parent_return = Window(), Window()
        children, count = POINTER(Window)(), c_uint()
        if not _x.XQueryTree(self._d, wid, byref(root_return), byref(parent_return), byref(children),
                             byref(count)):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        return ids

    def _viewable(self, wid):
        """The window's attributes if it is viewable, else None."""
        attributes = XWindowAttributes()
        if not _x.XGetWindowAttributes(self._d, wid, byref(attributes)):
            return None
        return attributes if attributes.map_state == IS_VIEWABLE else None

    def _top_level(self, wid, x, y, attributes):
        pid = self._property(wid, "_NET_WM_PID", "cardinals")
        name = self._property(wid, "_NET_WM_NAME", "bytes")
        return TopLevel(wid, x, y, attributes.width, attributes.height, pid[0] if pid else None,
                        name.decode("utf-8", "replace") if name else "", bool(attributes.override_redirect))

    def top_levels(self):
        """Viewable top-level windows, bottom first."""
        _x.XSync(self._d, 0)
        result = []
        for wid in self._children(self.root):
            attributes = self._viewable(wid)
            if attributes is not None:
                result.append(self._top_level(wid, attributes.x, attributes.y, attributes))
        return result

    def shape(self, wid):
        """The window's bounding shape as (x, y, width, height) rectangles in window pixels."""
        count, ordering = c_int(), c_int()
        rects = _xext.XShapeGetRectangles(self._d, wid, SHAPE_BOUNDING, byref(count), byref(ordering))
        if not rects:
            return []
        try:
            return [(rects[i].x, rects[i].y, rects[i].width, rects[i].height) for i in range(count.value)]
        finally:
            _x.XFree(rects)

    def size(self):
        """The screen's width and height in pixels."""
        attributes = XWindowAttributes()
        _x.XGetWindowAttributes(self._d, self.root, byref(attributes))
        return attributes.width, attributes.height

    def pointer(self):
        """Where the pointer is on the screen, as the server has it."""
        root, child = Window(), Window()
        x, y, wx, wy, mask = c_int(), c_int(), c_int(), c_int(), c_uint()
        _x.XQueryPointer(self._d, self.root, byref(root), byref(child), byref(x), byref(y), byref(wx), byref(wy),
                         byref(mask))
        return x.value, y.value

    def window_at_pointer(self):
        """The top-level window the server finds under the pointer, 0 where none."""
        root, child = Window(), Window()
        x, y, wx, wy, mask = c_int(), c_int(), c_int(), c_int(), c_uint()
        _x.XQueryPointer(self._d, self.root, byref(root), byref(child), byref(x), byref(y), byref(wx), byref(wy),
                         byref(mask))
        return child.value

    def compositing(self):
        """Whether a compositing manager has taken the screen (EWMH's _NET_WM_CM_S0)."""
        return _x.XGetSelectionOwner(self._d, self._atom("_NET_WM_CM_S0")) != 0

    def window_manager_running(self):
        """Whether a window manager has announced itself on the root (EWMH)."""
        return self._property(self.root, "_NET_SUPPORTING_WM_CHECK", "cardinals") is not None

    def set_resource(self, name, value):
        """Sets an X resource in the root's RESOURCE_MANAGER, as xrdb -merge does; programs
        read it when they start."""
        current = (self._property(self.root, "RESOURCE_MANAGER", "bytes") or b"").decode("latin-1")
        lines = [line for line in current.split("\n") if line and not line.startswith(name + ":")]
        lines.append(f"{name}:\t{value}")
        data = ("\n".join(lines) + "\n").encode("latin-1")
        string_type = 31  # XA_STRING
        _x.XChangeProperty(self._d, self.root, self._atom("RESOURCE_MANAGER"), string_type, 8,
                           PROP_MODE_REPLACE, data, len(data))
        _x.XSync(self._d, 0)

    def set_root_colour(self, rgb):
        _x.XSetWindowBackground(self._d, self.root, _pixel(rgb))
        _x.XClearWindow(self._d, self.root)
        _x.XSync(self._d, 0)

    def _create_window(self, rect, rgb, override_redirect):
        x, y, w, h = rect
        attributes = XSetWindowAttributes()
        attributes.background_pixel = _pixel(rgb)
        attributes.override_redirect = int(override_redirect)
        wid = _x.XCreateWindow(self._d, self.root, x, y, w, h, 0, 0, 0, None,
                               CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, byref(attributes))
        _x.XStoreName(self._d, wid, b"cover")
        return wid

    def create_desktop(self, rgb):
        """The desktop's own window, the size of the screen in one colour, as a desktop's file
        manager shows it: what the compositor paints where no other window is."""
        wid = self._create_window((0, 0, *self.size()), rgb, override_redirect=False)
        kind = self._atom("_NET_WM_WINDOW_TYPE_DESKTOP")
        atom_type = 4  # XA_ATOM
        _x.XChangeProperty(self._d, wid, self._atom("_NET_WM_WINDOW_TYPE"), atom_type, 32, PROP_MODE_REPLACE,
                           byref(c_ulong(kind)), 1)
        _x.XStoreName(self._d, wid, b"desktop")
        _x.XMapWindow(self._d, wid)
        _x.XSync(self._d, 0)
        return wid

    def create_cover(self, rect, rgb):
        """A plain window of another program, raised over everything; returns its id."""
        wid = self._create_window(rect, rgb, override_redirect=True)
        _x.XMapRaised(self._d, wid)
        _x.XSync(self._d, 0)
        return wid

    def destroy(self, wid):
        _x.XDestroyWindow(self._d, wid)
        _x.XSync(self._d, 0)

    def create_typing_window(self, rect, rgb):
        """Another program's window that the user types in: it has the keyboard focus, and
        key_presses tells how many keys reached it."""
        wid = self.create_cover(rect, rgb)
        _x.XSelectInput(self._d, wid, KEY_PRESS_MASK)
        self.give_focus(wid)
        wait_until(lambda: self.focused() == wid or (False, hex(self.focused())), STEP_TIMEOUT,
                   "the typing window to have the focus")
        return wid

    def give_focus(self, wid):
        # As the user's click would: the window manager's way where one runs, and the server's.
        if self.window_manager_running():
            message = XClientMessageEvent(type=CLIENT_MESSAGE, window=wid,
                                          message_type=self._atom("_NET_ACTIVE_WINDOW"), format=32)
            message.data[0] = 2
            buffer = (c_long * 24)()
            ctypes.memmove(buffer, byref(message), ctypes.sizeof(message))
            _x.XSendEvent(self._d, self.root, 0, SUBSTRUCTURE_MASKS, buffer)
        _x.XSetInputFocus(self._d, wid, REVERT_TO_PARENT, 0)
        _x.XSync(self._d, 0)

    def focused(self):
        """The window that has the keyboard focus (0 for none)."""
        focus, revert = Window(), c_int()
        _x.XGetInputFocus(self._d, byref(focus), byref(revert))
        return focus.value or 0

    def current_desktop(self):
        """The workspace shown, as the window manager tells (_NET_CURRENT_DESKTOP), or None."""
        values = self._property(self.root, "_NET_CURRENT_DESKTOP", "cardinals")
        return values[0] if values else None

    def key_presses(self, wid):
        """The key presses that reached the window since the last call."""
        _x.XSync(self._d, 0)
        buffer = (c_long * 24)()
        count = 0
        while _x.XCheckTypedWindowEvent(self._d, wid, KEY_PRESS, buffer):
            count += 1
        return count


class FramedDisplay(Display):
    """The server as a window manager's display shows it: each managed window stands in a
    frame of the manager's, and the frame is what the stacking order holds. Seen here as the
    window inside, at its place on the screen, in the frames' order; the rest as it is."""

    def top_levels(self):
        result = []
        for frame in super().top_levels():
            # Unframed: a program's own window, or a managed window that the manager left
            # without a frame (mutter, for an undecorated one).
            if frame.pid is not None or self._property(frame.id, "WM_STATE", "bytes") is not None:
                result.append(frame)
                continue
            inside = self._managed_inside(frame.id, frame.x, frame.y)
            if inside is not None:
                result.append(self._top_level(*inside))
            elif frame.override_redirect:
                # A popup's or the tests' own; i3's frames are override-redirect windows too.
                result.append(frame)
        return result

    def _managed_inside(self, wid, x, y):
        """The managed window somewhere inside a frame at x, y (kwin puts a wrapper between):
        (its id, its place on the screen, its attributes) if it is viewable, else None."""
        for child in self._children(wid):
            attributes = self._viewable(child)
            if attributes is None:
                continue
            # The manager's own parts of the frame carry no WM_STATE; the window it manages does.
            if self._property(child, "WM_STATE", "bytes") is not None:
                return child, x + attributes.x, y + attributes.y, attributes
            found = self._managed_inside(child, x + attributes.x, y + attributes.y)
            if found is not None:
                return found
        return None

    def _managed_cover(self, rect, rgb):
        wid = self._create_window(rect, rgb, override_redirect=False)
        hints = (c_ulong * 5)(MOTIF_HINTS_DECORATIONS, 0, 0, 0, 0)
        motif = self._atom("_MOTIF_WM_HINTS")
        _x.XChangeProperty(self._d, wid, motif, motif, 32, PROP_MODE_REPLACE, hints, 5)
        _x.XMapRaised(self._d, wid)
        _x.XSync(self._d, 0)
        try:
            wait_until(lambda: any(w.id == wid for w in self.top_levels()), STEP_TIMEOUT, "the cover managed")
        except AssertionError:
            self.destroy(wid)
            raise
        return wid

    def create_cover(self, rect, rgb):
        """Another program's ordinary window, managed and undecorated, raised over everything."""
        x, y, _, _ = rect
        try:
            wid = self._managed_cover(rect, rgb)
        except AssertionError:
            # mutter as a Wayland compositor never manages a window whose id it remembers from
            # a client of its start-up: the same window again, under another id.
            wid = self._managed_cover(rect, rgb)
        # Placed by the manager on mapping; put where it was asked for.
        _x.XMoveWindow(self._d, wid, x, y)
        _x.XSync(self._d, 0)
        wait_until(lambda: any(w.id == wid and (w.x, w.y) == (x, y) for w in self.top_levels()),
                   STEP_TIMEOUT, "the cover in its place")
        return wid


def xdotool(*arguments):
    """Real input: an xdotool command line, its numbers given as numbers."""
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


def host_pointer():
    """Where the screen's own server has the pointer (the display input goes to, which under a
    nested compositor is not the programs' one)."""
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True, capture_output=True,
                         text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


class Shot:
    """A screenshot: raw RGB bytes, row by row from the top, and the PPM they came in."""

    def __init__(self, ppm):
        self.ppm = ppm
        image_start, self.width, self.height = _ppm_layout(ppm)
        self.pixels = ppm[image_start:image_start + self.width * self.height * 3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


def screenshot():
    """The whole screen as it stands."""
    return Shot(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                               capture_output=True).stdout)


def _ppm_layout(data):
    """Where the pixels of a binary PPM (P6, maxval 255) start, and its width and height."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("expected a P6 PPM with maxval 255")
    return pos + 1, int(fields[1]), int(fields[2])  # one blank after maxval


class Monitor:
    """A monitor as RandR 1.5 has it: a rectangle of the screen with a name, one of them the
    primary."""

    def __init__(self, name, x, y, width, height, primary=False):
        self.name = name
        self.x, self.y, self.width, self.height = x, y, width, height
        self.primary = primary

    @property
    def rect(self):
        return self.x, self.y, self.width, self.height

    def __eq__(self, other):
        return (self.name, self.rect, self.primary) == (other.name, other.rect, other.primary)

    def __repr__(self):
        return f"<monitor {'*' if self.primary else ''}{self.name} {self.width}x{self.height}+{self.x}+{self.y}>"


def _xrandr(display, *arguments):
    return subprocess.run(["xrandr", "-d", display, *arguments], check=True, capture_output=True,
                          text=True).stdout


def monitors(display, automatic=True):
    """The display's monitors as `xrandr --listmonitors` reports them; automatic: with those
    the server made for an output itself."""
    found = []
    # " 0: *RIGHT 1024/271x768/203+1024+0  screen": a leading * marks the primary, a + a
    # monitor the server made for an output.
    for line in _xrandr(display, "--listmonitors").splitlines()[1:]:
        _, name, geometry = line.split()[:3]
        if "+" in name and not automatic:
            continue
        size, x, y = geometry.split("+")
        width, height = (int(part.split("/")[0]) for part in size.split("x"))
        found.append(Monitor(name.lstrip("+*"), int(x), int(y), width, height, "*" in name))
    return found


def set_monitors(display, wanted):
    """Splits the screen into these monitors (RandR 1.5, `xrandr --setmonitor`); the primary
    takes the screen's output, which ends the monitor the server had made for it."""
    output = next(line.split()[0] for line in _xrandr(display, "--query").splitlines()
                  if " connected" in line)
    # The server refuses a monitor that is there already under its name.
    for monitor in monitors(display, automatic=False):
        _xrandr(display, "--delmonitor", monitor.name)
    for monitor in sorted(wanted, key=lambda m: m.primary):
        # Millimetres for 96 DPI, the display's own.
        geometry = (f"{monitor.width}/{round(monitor.width * 25.4 / 96)}x"
                    f"{monitor.height}/{round(monitor.height * 25.4 / 96)}+{monitor.x}+{monitor.y}")
        _xrandr(display, "--setmonitor", ("*" if monitor.primary else "") + monitor.name, geometry,
                output if monitor.primary else "none")
    expected = sorted(wanted, key=lambda m: m.name)
    wait_until(lambda: sorted(monitors(display), key=lambda m: m.name) == expected or
               (False, monitors(display)), STEP_TIMEOUT, f"the monitors {expected}")
