"""The native Linux programs (Qt 6 on X11) as a target of the scenarios: ossio and ossia from
the linux build, each copied into its scenario's folder, where it keeps its settings file as
the Windows program does. With no window manager (the default), or under openbox."""

import os
import signal
import subprocess

import linux_scenarios
import x11
from target import Target
from waiting import STEP_TIMEOUT, wait_until

PROGRAM_NAMES = ("ossio", "ossia")
# The version dialog's OK button in its client area, in pixels (795 x 345 twips at 3075, 120).
OK_BUTTON = (205, 8, 53, 23)


class LinuxTarget(Target):
    name = "linux"
    scenarios = linux_scenarios.SCENARIOS

    def __init__(self, display, programs, work):
        super().__init__(display, programs)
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

    def use_dpi(self, dpi):
        # What GNOME and KDE set for a desktop's scale, and what Qt reads at its start.
        self.x.set_resource("Xft.dpi", str(dpi))

    def program_file(self, character):
        return character.lower()

    def command(self, program, args):
        return [program, *args]

    def platform_ends(self, character):
        # The session's end (SIGHUP, SIGTERM from the session manager) or Ctrl-C in a terminal.
        return {name: lambda running, number=number: os.kill(running.pid, number)
                for name, number in (("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP),
                                     ("SIGINT", signal.SIGINT))}

    def windows(self, running):
        result = super().windows(running)
        for window in result:
            # Qt gives a window without a title the program's name: it has no caption.
            if window.name in PROGRAM_NAMES:
                window.name = ""
        return result

    def dialog_barrier(self, stage, instance, dialog):
        """Without a window manager the dialog has no title bar to drag; its OK button shows
        that it is pressed instead, and a release away from the button does not click it."""
        x, y, w, h = OK_BUTTON
        left, top = dialog.x + x, dialog.y + y

        def face():
            shot = stage.screenshot()
            return [shot.at(left + i, top + j) for j in range(3, h - 3, 4) for i in range(3, w - 3, 2)]
        normal = face()
        x11.xdotool("mousemove", left + w // 2, top + h // 2, "mousedown", 1)
        wait_until(lambda: face() != normal, STEP_TIMEOUT, "the OK button to look pressed")
        stage.park_pointer()
        x11.xdotool("mouseup", 1)
        wait_until(lambda: face() == normal, STEP_TIMEOUT, "the OK button released without a click")
        return wait_until(lambda: instance.popup(dialog.name), STEP_TIMEOUT, "the dialog still open")


# Openbox as the tests want it: no resistance at other windows' edges (it would shift a dropped
# bone by a few pixels) and no bindings of its own (Alt + drag would be its move, not ours).
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
"""


class OpenboxLinuxTarget(LinuxTarget):
    """The same programs under openbox: the window manager moves a dragged bone."""

    name = "linux-openbox"
    display_class = x11.FramedDisplay
    scenarios = ()
    # Openbox starts its move only past a threshold and keeps the bone's own place until the
    # drop, so the drag is checked where it ends.
    drag_seen_while_held = False

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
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
            return self.x.window_manager_running()
        wait_until(managing, 30, "openbox to manage the display")

    def end(self):
        if self.openbox and self.openbox.poll() is None:
            self.openbox.terminate()
            self.openbox.wait(10)
        super().end()


class DesktopLinuxTarget(LinuxTarget):
    """The programs under a window manager of a desktop that users run, with its default
    settings, in a D-Bus session of its own. Its compositor paints its own backdrop, so the
    scenarios that compare the screen with the plain background are not run here."""

    display_class = x11.FramedDisplay
    scenarios = ()
    drag_seen_while_held = True
    manager = ()  # the window manager's command line

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.process = None

    def begin(self):
        env = self.environment()
        # A home of its own: the window manager writes its settings there.
        env["HOME"] = os.path.join(self.runtime, "home")
        os.makedirs(env["HOME"], exist_ok=True)
        self.process = subprocess.Popen(["dbus-run-session", "--", *self.manager], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)

        def managing():
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.manager[0]} ended at start")
            return self.x.window_manager_running()
        wait_until(managing, 60, f"{self.manager[0]} to manage the display")

    def end(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        super().end()


class Xfwm4LinuxTarget(DesktopLinuxTarget):
    name = "linux-xfwm4"
    manager = ("xfwm4", "--replace", "--compositor=on")


class MutterLinuxTarget(DesktopLinuxTarget):
    name = "linux-mutter"
    manager = ("mutter", "--x11", "--replace")
