"""The native Linux programs (Qt 6 on X11) as a target of the scenarios: ossio and ossia from
the linux build, each copied into its scenario's folder, where it keeps its settings file as
the Windows program does. With no window manager (the default), or under openbox."""

import os
import shutil
import subprocess
from ctypes import POINTER, byref, c_int, c_uint, c_ulong, c_void_p

import linux_scenarios
import targets
import x11
from harness import STEP_TIMEOUT, xdotool
from session import wait_until

PROGRAM_NAMES = ("ossio", "ossia")
# The version dialog's OK button in its client area, in pixels (795 x 345 twips at 3075, 120).
OK_BUTTON = (205, 8, 53, 23)


def program_name(character):
    return character.lower()


class LinuxTarget(targets.Target):
    name = "linux"
    scenarios = linux_scenarios.SCENARIOS  # besides the shared table

    def __init__(self, display, xserver, programs, work):
        super().__init__(display, xserver)
        self.programs = programs  # {character: path of ossio / ossia}
        self.runtime = os.path.join(work, "runtime")

    def environment(self):
        env = super().environment()
        # The program is tested as it starts on a plain X11 desktop.
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_STYLE_OVERRIDE", "XDG_CONFIG_HOME"):
            env.pop(name, None)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        env["XDG_RUNTIME_DIR"] = self.runtime
        return env

    def prepare(self, character, folder):
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(self.programs[character], os.path.join(folder, program_name(character)))

    def settings_file(self, character, folder):
        # The scenario's folder is writable, so the settings file is beside the program.
        return os.path.join(folder, f"{character}.ini")

    def start(self, character, folder, args=()):
        program = os.path.join(folder, program_name(character))
        process = subprocess.Popen([program, *args], cwd=folder, env=self.environment(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return targets.Running(process, process.pid, folder)

    def top_levels(self):
        return self.x.top_levels()

    def windows(self, running):
        result = []
        for window in self.top_levels():
            if window.pid != running.pid:
                continue
            # Qt gives a window without a title the program's name: it has no caption.
            if window.name in PROGRAM_NAMES:
                window.name = ""
            result.append(window)
        return result

    def dialog_barrier(self, stage, instance, dialog):
        """Every input so far handled, and the dialog still open. Without a window manager the
        dialog has no title bar to drag; its OK button shows that it is pressed instead, and a
        release away from the button does not click it."""
        x, y, w, h = OK_BUTTON
        left, top = dialog.x + x, dialog.y + y

        def face():
            shot = stage.screenshot()
            return [shot.at(left + i, top + j) for j in range(3, h - 3, 4) for i in range(3, w - 3, 2)]
        normal = face()
        xdotool("mousemove", left + w // 2, top + h // 2, "mousedown", 1)
        wait_until(lambda: face() != normal, STEP_TIMEOUT, "the OK button to look pressed")
        stage.park_pointer()
        xdotool("mouseup", 1)
        wait_until(lambda: face() == normal, STEP_TIMEOUT, "the OK button released without a click")
        return wait_until(lambda: next((w for w in instance.popups() if w.name == dialog.name), None),
                          STEP_TIMEOUT, "the dialog still open")


def _children(xserver, wid):
    root_return, parent_return = x11.Window(), x11.Window()
    children, count = POINTER(x11.Window)(), c_uint()
    if not x11._x.XQueryTree(xserver._d, wid, byref(root_return), byref(parent_return), byref(children),
                             byref(count)):
        return []
    ids = [children[i] for i in range(count.value)]
    if children:
        x11._x.XFree(children)
    return ids


# Openbox as the tests want it: no resistance at other windows' edges (it would shift a dropped
# bone by a few pixels) and no bindings of its own (Alt + drag would be its move, not ours).
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
"""

MOTIF_HINTS_DECORATIONS = 2


class ManagedView:
    """The X server as a window manager's display shows it: each managed window stands in a
    frame of the manager's, and the frame is what the stacking order holds. Seen here as the
    window inside, at its place on the screen, in the frames' order; the rest as it is."""

    def __init__(self, xserver):
        self._x = xserver

    def __getattr__(self, name):
        return getattr(self._x, name)

    def top_levels(self):
        result = []
        for frame in self._x.top_levels():
            if frame.override_redirect or frame.pid is not None:
                result.append(frame)
                continue
            for child in _children(self._x, frame.id):
                # The manager's own parts of the frame carry no WM_STATE; the window it manages does.
                if self._x._property(child, "WM_STATE", "bytes") is None:
                    continue
                attributes = x11.XWindowAttributes()
                if not x11._x.XGetWindowAttributes(self._x._d, child, byref(attributes)):
                    continue
                if attributes.map_state != x11.IS_VIEWABLE:
                    continue
                pid = self._x._property(child, "_NET_WM_PID", "cardinals")
                name = self._x._property(child, "_NET_WM_NAME", "bytes")
                types = self._x._property(child, "_NET_WM_WINDOW_TYPE", "cardinals") or []
                result.append(x11.TopLevel(child, frame.x + attributes.x, frame.y + attributes.y,
                                           attributes.width, attributes.height, pid[0] if pid else None,
                                           name.decode("utf-8", "replace") if name else "",
                                           [self._x._atom_name(t) for t in types], False))
                break
        return result

    def create_cover(self, rect, rgb):
        """Another program's ordinary window, managed and undecorated, raised over everything."""
        x, y, w, h = rect
        r, g, b = rgb
        attributes = x11.XSetWindowAttributes()
        attributes.background_pixel = (r << 16) | (g << 8) | b
        d = self._x._d
        wid = x11._x.XCreateWindow(d, self._x.root, x, y, w, h, 0, 0, 0, None, x11.CW_BACK_PIXEL,
                                   byref(attributes))
        x11._x.XStoreName(d, wid, b"cover")
        hints = (c_ulong * 5)(MOTIF_HINTS_DECORATIONS, 0, 0, 0, 0)
        motif = self._x.atom("_MOTIF_WM_HINTS")
        x11._x.XChangeProperty.argtypes = [c_void_p, x11.Window, x11.Atom, x11.Atom, c_int, c_int,
                                           c_void_p, c_int]
        x11._x.XChangeProperty(d, wid, motif, motif, 32, 0, hints, 5)
        x11._x.XMapRaised(d, wid)
        x11._x.XSync(d, 0)
        wait_until(lambda: any(w.id == wid for w in self.top_levels()), STEP_TIMEOUT, "the cover managed")
        # Placed by the manager on mapping; put where it was asked for.
        x11._x.XMoveWindow.argtypes = [c_void_p, x11.Window, c_int, c_int]
        x11._x.XMoveWindow(d, wid, x, y)
        x11._x.XSync(d, 0)
        wait_until(lambda: any(w.id == wid and (w.x, w.y) == (x, y) for w in self.top_levels()),
                   STEP_TIMEOUT, "the cover in its place")
        return wid


class OpenboxLinuxTarget(LinuxTarget):
    """The same programs under openbox: the window manager moves a dragged bone."""

    name = "linux-openbox"
    scenarios = []
    # Openbox starts its move only past a threshold and keeps the bone's own place until the
    # drop, so the drag is checked where it ends.
    drag_seen_while_held = False

    def __init__(self, display, xserver, programs, work):
        super().__init__(display, xserver, programs, work)
        self.x = ManagedView(xserver)
        self.config = os.path.join(work, "openbox-rc.xml")
        self.openbox = None

    def begin(self):
        os.makedirs(os.path.dirname(self.config), exist_ok=True)
        with open(self.config, "w") as f:
            f.write(OPENBOX_CONFIG)
        self.openbox = subprocess.Popen(["openbox", "--sm-disable", "--config-file", self.config],
                                        env=self.environment(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

        def managing():
            if self.openbox.poll() is not None:
                raise RuntimeError("openbox ended at start")
            return self.x._property(self.x.root, "_NET_SUPPORTING_WM_CHECK", "cardinals")
        wait_until(managing, 30, "openbox to manage the display")

    def end(self):
        if self.openbox and self.openbox.poll() is None:
            self.openbox.terminate()
            self.openbox.wait(10)


def make(kind, display, xserver, programs, work):
    cls = {"linux": LinuxTarget, "linux-openbox": OpenboxLinuxTarget}[kind]
    return cls(display, xserver, programs, work)
