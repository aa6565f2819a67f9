"""The native Linux programs (Qt 6 on X11) as a target of the scenarios: ossio and ossia from
the linux build, each copied into its scenario's folder, where it keeps its settings file as
the Windows program does. With no window manager (the default), or under openbox."""

import os
import signal

import dpi_scenarios
import linux_scenarios
import monitor_scenarios
from harness import BACKGROUND
import scenarios
import x11
from scenarios import chosen, without
from target import Target, button_barrier
from waiting import wait_until
from window_manager import NestedCompositor, WindowManager, kwin_wayland_copy

PROGRAM_NAMES = ("ossio", "ossia")
# The version dialog's OK button in its client area, in pixels (795 x 345 twips at 3075, 120).
OK_BUTTON = (205, 8, 53, 23)


class LinuxTarget(Target):
    name = "linux"
    scenarios = scenarios.SCENARIOS + linux_scenarios.SCENARIOS
    dpi_scenarios = dpi_scenarios.SCENARIOS
    monitor_scenarios = monitor_scenarios.SCENARIOS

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
        """Without a window manager the dialog has no title bar to drag: its OK button instead."""
        x, y, w, h = OK_BUTTON
        return button_barrier(stage, instance, dialog, (dialog.x + x, dialog.y + y, w, h))


class OpenboxLinuxTarget(LinuxTarget):
    """The same programs under openbox: the window manager moves a dragged bone."""

    name = "linux-openbox"
    display_class = x11.FramedDisplay
    # The drags once more, now that the window manager moves the bone.
    scenarios = chosen(scenarios.SCENARIOS, scenarios.left_drag_moves_only_that_bone,
                       scenarios.press_without_motion_restacks, scenarios.modified_left_presses_drag,
                       scenarios.gather_brings_every_bone_home,
                       scenarios.exit_stores_the_skull_and_the_next_start_stands_there)
    dpi_scenarios = ()
    monitor_scenarios = ()
    # Openbox starts its move only past a threshold and keeps the bone's own place until the
    # drop, so the drag is checked where it ends.
    drag_seen_while_held = False

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.manager = WindowManager.openbox(work)

    def begin(self):
        self.manager.start(self.environment(), self.x, 30)

    def end(self):
        self.manager.stop()
        super().end()


class DesktopLinuxTarget(LinuxTarget):
    """The programs under a window manager of a desktop that users run, with its default
    settings, in a D-Bus session of its own. Its compositor paints the screen: the desktop's
    own scenarios compare it with the backdrop seen before the program started."""

    display_class = x11.FramedDisplay
    # Where they push back (focus, stacking, the drag's end), what their compositors show of the
    # figure, and what every desktop must keep of a bone's hints.
    scenarios = (chosen(scenarios.SCENARIOS, scenarios.press_without_motion_restacks,
                        scenarios.the_users_window_keeps_the_keyboard,
                        scenarios.a_focused_window_over_the_figure_ends_behind_it,
                        scenarios.a_drag_lands_exactly_where_it_is_released)
                 + scenarios.DESKTOP_SCENARIOS + linux_scenarios.EVERY_DESKTOP)
    dpi_scenarios = ()
    monitor_scenarios = ()
    drag_seen_while_held = True
    manager_command = ()  # the window manager's command line

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.manager = WindowManager(self.manager_command, self.runtime, desktop=True)

    def begin(self):
        self.manager.start(self.environment(), self.x)
        # Its compositor may take the screen a moment after the manager took the windows.
        wait_until(self.x.compositing, 60, f"{self.manager_command[0]}'s compositor to take the screen")
        self.show_desktop()

    def show_desktop(self):
        """The desktop window a desktop session has, in the tests' background colour, painted."""
        self.x.create_desktop(BACKGROUND)
        width, height = self.x.size()
        corners = [(0, 0), (width - 1, 0), (0, height - 1), (width // 2, height // 2)]
        wait_until(lambda: all(x11.screenshot().at(*p) == BACKGROUND for p in corners), 60,
                   "the desktop window on the screen")

    def end(self):
        self.manager.stop()
        super().end()


class Xfwm4LinuxTarget(DesktopLinuxTarget):
    name = "linux-xfwm4"
    manager_command = ("xfwm4", "--replace", "--compositor=on")


class MutterLinuxTarget(DesktopLinuxTarget):
    name = "linux-mutter"
    manager_command = ("mutter", "--x11", "--replace")
    # Disband and the recovery of a figure stored off every monitor; not a figure stored partly
    # off them, which mutter moves back.
    monitor_scenarios = without(monitor_scenarios.SCENARIOS,
                                monitor_scenarios.a_skull_partly_on_a_monitor_stands_where_it_was_stored)


class KwinLinuxTarget(DesktopLinuxTarget):
    name = "linux-kwin"
    manager_command = ("kwin_x11", "--replace")


class NestedWaylandLinuxTarget(DesktopLinuxTarget):
    """The programs as X clients of a Wayland compositor's Xwayland, as on a Wayland desktop:
    the compositor runs nested in the host display, with its default settings. The windows are
    seen in Xwayland; input goes to the host display and reaches them through the compositor,
    and the screen is the host's, as the compositor shows it."""

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.work = work
        self.manager = None

    def compositor(self, width, height):
        """The compositor's command line and its own environment, for an output of this size."""
        raise NotImplementedError

    def begin(self):
        command, env = self.compositor(*self.x.size())
        self.manager = NestedCompositor(command, self.runtime)
        self.manager.start(dict(super().environment(), **env))
        # Xwayland takes clients that show its cookie: the harness's own view of it too.
        if self.manager.authority:
            os.environ["XAUTHORITY"] = self.manager.authority
        self.x.close()
        self.display = self.manager.display
        self.x = self.display_class(self.display)
        # No desktop window here: the compositor's own backdrop stands still, and mutter
        # leaves a desktop window of Xwayland's unshown.
        wait_until(self.x.window_manager_running, 60, "the compositor to manage Xwayland")

    def end(self):
        self.x.close()  # first: Xwayland ends with the compositor
        if self.manager is not None:
            self.manager.stop()

    def environment(self):
        env = super().environment()
        if self.manager is not None and self.manager.authority:
            env["XAUTHORITY"] = self.manager.authority
        return env


class MutterWaylandLinuxTarget(NestedWaylandLinuxTarget):
    name = "linux-mutter-wayland"

    def compositor(self, width, height):
        return ["mutter", "--wayland", "--nested", "--"], {"MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{width}x{height}"}


class KwinWaylandLinuxTarget(NestedWaylandLinuxTarget):
    name = "linux-kwin-wayland"

    def compositor(self, width, height):
        program = kwin_wayland_copy(os.path.join(self.work, "bin")) or "kwin_wayland"
        return [program, "--x11-display", self.display, "--width", str(width), "--height", str(height),
                "--xwayland", "--exit-with-session"], {}
