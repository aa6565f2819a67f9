"""The X server as the tests see it, through libX11 and libXext by ctypes: top-level windows in
stacking order with their geometry, owner process, name, type and shape; the root window's
colour; windows of our own that stand in for other programs."""

import ctypes
import ctypes.util
from ctypes import POINTER, Structure, byref, c_char_p, c_int, c_long, c_short, c_uint, c_ulong, c_ushort, c_void_p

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


def _load(name):
    path = ctypes.util.find_library(name)
    if not path:
        raise RuntimeError(f"lib{name} not found (package libx11-6 / libxext6)")
    return ctypes.CDLL(path)


_x = _load("X11")
_xext = _load("Xext")

_x.XOpenDisplay.restype = c_void_p
_x.XOpenDisplay.argtypes = [c_char_p]
_x.XDefaultRootWindow.restype = Window
_x.XDefaultRootWindow.argtypes = [c_void_p]
_x.XQueryTree.argtypes = [c_void_p, Window, POINTER(Window), POINTER(Window), POINTER(POINTER(Window)), POINTER(c_uint)]
_x.XGetWindowAttributes.argtypes = [c_void_p, Window, POINTER(XWindowAttributes)]
_x.XInternAtom.restype = Atom
_x.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
_x.XGetWindowProperty.argtypes = [c_void_p, Window, Atom, c_long, c_long, c_int, Atom, POINTER(Atom),
                                  POINTER(c_int), POINTER(c_ulong), POINTER(c_ulong), POINTER(c_void_p)]
_x.XFree.argtypes = [c_void_p]
_x.XSync.argtypes = [c_void_p, c_int]
_x.XSetErrorHandler.restype = c_void_p
_x.XCloseDisplay.argtypes = [c_void_p]
_x.XSetWindowBackground.argtypes = [c_void_p, Window, c_ulong]
_x.XClearWindow.argtypes = [c_void_p, Window]
_x.XCreateWindow.restype = Window
_x.XCreateWindow.argtypes = [c_void_p, Window, c_int, c_int, c_uint, c_uint, c_uint, c_int, c_uint,
                             c_void_p, c_ulong, POINTER(XSetWindowAttributes)]
_x.XMapRaised.argtypes = [c_void_p, Window]
_x.XDestroyWindow.argtypes = [c_void_p, Window]
_x.XFlush.argtypes = [c_void_p]
_x.XStoreName.argtypes = [c_void_p, Window, c_char_p]
_xext.XShapeGetRectangles.restype = POINTER(XRectangle)
_xext.XShapeGetRectangles.argtypes = [c_void_p, Window, c_int, POINTER(c_int), POINTER(c_int)]

# Windows vanish between the listing and the questions about them: such errors are expected.
_ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda display, event: 0)
_x.XSetErrorHandler(_ERROR_HANDLER)


class TopLevel:
    """One viewable top-level window: where it is, whose it is, what it is."""

    def __init__(self, wid, x, y, width, height, pid, name, types, override_redirect):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height
        self.pid = pid
        self.name = name
        self.types = types  # _NET_WM_WINDOW_TYPE atom names, e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
        self.override_redirect = override_redirect

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)

    def __repr__(self):
        return f"<window 0x{self.id:x} pid {self.pid} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y}>"


class Display:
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

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = _x.XInternAtom(self._d, name.encode(), 0)
        return self._atoms[name]

    def _property(self, wid, name, kind):
        actual_type, actual_format = Atom(), c_int()
        count, after, data = c_ulong(), c_ulong(), c_void_p()
        status = _x.XGetWindowProperty(self._d, wid, self.atom(name), 0, 4096, 0, 0, byref(actual_type),
                                       byref(actual_format), byref(count), byref(after), byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if kind == "cardinals":  # format 32 items arrive as C longs
                return list(ctypes.cast(data, POINTER(c_ulong))[:count.value])
            return ctypes.string_at(data, count.value)
        finally:
            _x.XFree(data)

    def _atom_name(self, atom):
        _x.XGetAtomName.restype = c_void_p
        _x.XGetAtomName.argtypes = [c_void_p, Atom]
        pointer = _x.XGetAtomName(self._d, atom)
        if not pointer:
            return ""
        try:
            return ctypes.string_at(pointer).decode()
        finally:
            _x.XFree(pointer)

    def top_levels(self):
        """Viewable children of the root, bottom first (the server's stacking order)."""
        _x.XSync(self._d, 0)
        root_return, parent_return = Window(), Window()
        children, count = POINTER(Window)(), c_uint()
        if not _x.XQueryTree(self._d, self.root, byref(root_return), byref(parent_return), byref(children), byref(count)):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        result = []
        for wid in ids:
            attributes = XWindowAttributes()
            if not _x.XGetWindowAttributes(self._d, wid, byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE:
                continue
            pid = self._property(wid, "_NET_WM_PID", "cardinals")
            name = self._property(wid, "_NET_WM_NAME", "bytes")
            types = self._property(wid, "_NET_WM_WINDOW_TYPE", "cardinals") or []
            result.append(TopLevel(wid, attributes.x, attributes.y, attributes.width, attributes.height,
                                   pid[0] if pid else None, name.decode("utf-8", "replace") if name else "",
                                   [self._atom_name(t) for t in types], bool(attributes.override_redirect)))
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

    def set_root_colour(self, rgb):
        r, g, b = rgb
        _x.XSetWindowBackground(self._d, self.root, (r << 16) | (g << 8) | b)
        _x.XClearWindow(self._d, self.root)
        _x.XSync(self._d, 0)

    def create_cover(self, rect, rgb):
        """A plain window of another program, raised over everything; returns its id."""
        x, y, w, h = rect
        r, g, b = rgb
        attributes = XSetWindowAttributes()
        attributes.background_pixel = (r << 16) | (g << 8) | b
        attributes.override_redirect = 1
        wid = _x.XCreateWindow(self._d, self.root, x, y, w, h, 0, 0, 0, None,
                               CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, byref(attributes))
        _x.XStoreName(self._d, wid, b"cover")
        _x.XMapRaised(self._d, wid)
        _x.XSync(self._d, 0)
        return wid

    def destroy(self, wid):
        _x.XDestroyWindow(self._d, wid)
        _x.XSync(self._d, 0)
