"""The native Linux programs (Qt 6 on X11) as a target of the scenarios: ossio and ossia from
the linux build, each copied into its scenario's folder, where it keeps its settings file as
the Windows program does. With no window manager (the default), or under openbox."""

import os
import shutil
import signal
import subprocess

import dpi_scenarios
import linux_scenarios
import monitor_scenarios
from harness import BACKGROUND
import scenarios
import shell_scenarios
import x11
from scenarios import chosen, without
from target import Target, button_barrier
from waiting import STEP_TIMEOUT, wait_until
from window_manager import (CompositorHung, NestedCompositor, SystemBus, RecordingTerminal, WindowManager,
                            call_bus, end_session, kwin_wayland_copy, session_bus)

PROGRAM_NAMES = ("ossio", "ossia")
# The user's terminal's background, of no other window: to find it by on the screen.
TERMINAL_BACKGROUND = (0x2A, 0x3B, 0x4C)


def hex_colour(rgb):
    """The colour as terminals' options write it: rrggbb."""
    return "".join(f"{c:02x}" for c in rgb)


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

    # The version dialog's OK button in its client area.
    ok_button = OK_BUTTON
    # The keys that show the next workspace and the first one again.
    workspace_keys = ("super+Next", "super+Prior")

    def users_window(self, stage):
        """The window of another program that the user types in, with the keyboard."""
        width, height = stage.screen.width, stage.screen.height
        return TypingWindow(stage, (width // 2 - 250, height // 2 - 150, 500, 300))

    def panel_item(self, stage):
        """A point on an item of the shell's panel, and the key that closes what a click there
        opens; None where the program cannot know of such a click."""
        return None

    def keyboard_owner(self):
        """Who has the keyboard, as far as X tells."""
        focused = self.x.focused()
        owner = next((w for w in self.x.top_levels() if w.id == focused), None)
        return f"{focused:#x}" + (f" ({owner})" if owner else "")

    def current_workspace(self):
        return self.x.current_desktop()

    def dialog_barrier(self, stage, instance, dialog):
        """Without a window manager the dialog has no title bar to drag: its OK button instead."""
        x, y, w, h = OK_BUTTON
        return button_barrier(stage, instance, dialog, (dialog.x + x, dialog.y + y, w, h))


class TypingWindow:
    """An X window of the tests' own that the user types in; typed() counts the keys that
    reached it."""

    def __init__(self, stage, rect):
        self.rect = rect
        self._x = stage.target.x
        self._wid = stage.typing_window(rect)
        self._count = 0

    def typed(self):
        self._count += self._x.key_presses(self._wid)
        return self._count


class TerminalWindow:
    """A native Wayland terminal that the user types in, found on the screen by its background
    colour; typed() counts the bytes it received (one for a letter)."""

    def __init__(self, stage, terminal, env):
        self.terminal = terminal
        # The terminal of the scenario before may still be fading out.
        wait_until(lambda: self._area(stage.screenshot()) is None, STEP_TIMEOUT, "no terminal on the screen")
        terminal.start(env)
        stage.closing.append(terminal.stop)
        self.rect = wait_until(lambda: self._appeared(stage), 60, "the user's terminal on the screen")
        # Clicked into, as the user would before typing.
        x, y, w, h = self.rect
        x11.xdotool("mousemove", x + w // 2, y + h // 2)
        x11.xdotool("click", 1)

    def _area(self, shot, step=4):
        """The rectangle of the terminal's background colour on the screen, or None."""
        points = [(x, y) for y in range(0, shot.height, step) for x in range(0, shot.width, step)
                  if shot.at(x, y) == self.terminal.background]
        if len(points) < 100:
            return None
        xs, ys = [x for x, _ in points], [y for _, y in points]
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def _appeared(self, stage):
        if self.terminal.ended():
            raise RuntimeError(f"{self.terminal.command[0]} ended at start; see {self.terminal.log}")
        rect = self._area(stage.screenshot())
        last = getattr(self, "_last", None)
        self._last = rect
        return rect is not None and rect == last and rect

    def typed(self):
        return len(self.terminal.typed())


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
    desktop_seen = True  # a click beside the windows lands on the desktop

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.manager = WindowManager(self.manager_command, self.runtime, desktop=True)

    def begin(self):
        self.start_manager()
        self.show_desktop()

    def start_manager(self):
        self.manager.start(self.environment(), self.x)
        # Its compositor may take the screen a moment after the manager took the windows.
        wait_until(self.x.compositing, 60, f"{self.manager_command[0]}'s compositor to take the screen")

    def stop_manager(self):
        # Ended and waited for; its announcement on the root outlives it, naming a window
        # that is gone.
        self.manager.stop()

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
    scenarios = DesktopLinuxTarget.scenarios + linux_scenarios.BEFORE_THE_WINDOW_MANAGER


class MutterLinuxTarget(DesktopLinuxTarget):
    name = "linux-mutter"
    manager_command = ("mutter", "--x11", "--replace")
    scenarios = DesktopLinuxTarget.scenarios + linux_scenarios.BEFORE_THE_WINDOW_MANAGER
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
        # Once more if it hangs at its start: that is the compositor's own fault, not the
        # programs'.
        for attempt in (1, 2):
            self.manager = NestedCompositor(command, self.runtime)
            try:
                self.manager.start(dict(super().environment(), **env))
                break
            except CompositorHung as error:
                self.manager.stop()
                if attempt == 2:
                    raise
                print(f"{error}; {command[0]} started again", flush=True)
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


# What runs under the desktop shells: the desktop's own scenarios and the shells' own. Not the
# tests' own typing window, which a shell places where it likes (off its panels): its native
# terminal is the user's window instead.
SHELL_SCENARIOS = (without(DesktopLinuxTarget.scenarios, scenarios.a_focused_window_over_the_figure_ends_behind_it,
                           scenarios.the_users_window_keeps_the_keyboard)
                   + shell_scenarios.SCENARIOS)


def overview_active(bus):
    answer = call_bus(bus, "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
                      "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell", "OverviewActive")
    return "true" in answer


def leave_overview(bus):
    """GNOME Shell enters its overview once it has started, in front of every window; and its
    notification banners (no display manager, no screen lock) would come and go over the
    figure. A user would close the one and wait out the others."""
    subprocess.run(["gsettings", "set", "org.gnome.desktop.notifications", "show-banners", "false"],
                   check=True, env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus), timeout=30)
    wait_until(lambda: succeeds(overview_active, bus) is True and overview_active(bus), 60,
               "GNOME Shell to enter its overview")
    call_bus(bus, "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
             "org.freedesktop.DBus.Properties.Set", "org.gnome.Shell", "OverviewActive", "<false>")
    wait_until(lambda: not overview_active(bus), 60, "GNOME Shell to leave its overview")


def succeeds(action, *arguments):
    """True once action ran; else (False, why), for wait_until: a shell answers on its bus a
    moment after it shows."""
    try:
        action(*arguments)
        return True
    except subprocess.CalledProcessError as failure:
        return False, (failure.stderr or str(failure)).strip()


def gnome_top_bar(stage):
    return [(0, 0, stage.screen.width, 32)]


def gnome_top_bar_item(stage):
    # None: a click on GNOME Shell's top bar (its overview, its calendar) reaches no X client
    # and moves no X focus, so nothing tells the program of it: the menu stays open there.
    return None


class WaylandShellTarget(NestedWaylandLinuxTarget):
    """A desktop shell's Wayland session nested in the host display, with a native Wayland
    terminal as the user's window."""

    scenarios = SHELL_SCENARIOS

    def terminal(self, folder):
        raise NotImplementedError

    def users_window(self, stage):
        env = dict(os.environ, **self.manager.session_environment())
        env.pop("DISPLAY", None)  # a Wayland client, never an X one
        return TerminalWindow(stage, self.terminal(os.path.join(stage.folder, "terminal")), env)


class GnomeWaylandLinuxTarget(WaylandShellTarget):
    name = "linux-gnome-wayland"

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.system_bus = SystemBus(os.path.join(work, "system-bus"))

    def compositor(self, width, height):
        return ["gnome-shell", "--nested", "--wayland"], {
            "MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{width}x{height}",
            "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus.address}

    def begin(self):
        self.system_bus.start()
        super().begin()
        bus = wait_until(lambda: session_bus(self.manager.process.pid), 30, "GNOME Shell's session bus")
        leave_overview(bus)

    def end(self):
        super().end()
        self.system_bus.stop()

    def terminal(self, folder):
        # A background of its own, to find it by on the screen.
        return RecordingTerminal(["foot", "--window-size-pixels=500x300",
                                  f"--override=colors.background={hex_colour(TERMINAL_BACKGROUND)}"],
                                 folder, background=TERMINAL_BACKGROUND)

    panels = staticmethod(gnome_top_bar)
    panel_item = staticmethod(gnome_top_bar_item)


class PlasmaWaylandLinuxTarget(WaylandShellTarget):
    """Plasma's Wayland session: kwin_wayland with plasmashell (desktop and panel) as its
    Wayland clients."""

    name = "linux-plasma-wayland"
    workspace_keys = ("ctrl+F2", "ctrl+F1")

    def compositor(self, width, height):
        program = kwin_wayland_copy(os.path.join(self.work, "bin")) or "kwin_wayland"
        # The session script as a plain application: kwin has been seen to end mid-run with
        # --exit-with-session ("Session process has crashed").
        return [program, "--x11-display", self.display, "--width", str(width), "--height", str(height),
                "--xwayland"], {}

    def begin(self):
        super().begin()
        env = dict(os.environ, **self.manager.session_environment(), QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        log = open(os.path.join(self.runtime, "plasmashell.log"), "wb")
        self.shell = subprocess.Popen(["plasmashell", "--no-respawn"], env=env, stdin=subprocess.DEVNULL,
                                      stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        bus = env["DBUS_SESSION_BUS_ADDRESS"]
        # One virtual desktop by default: a second one to switch to.
        wait_until(lambda: succeeds(call_bus, bus, "--dest", "org.kde.KWin", "--object-path",
                                    "/VirtualDesktopManager", "--method",
                                    "org.kde.KWin.VirtualDesktopManager.createDesktop", "1", "Two"),
                   60, "kwin to add a virtual desktop")
        wait_until(lambda: self.x.current_desktop() is not None, 60, "kwin's workspaces")
        # plasmashell paints its wallpaper and panel a while after it starts, over kwin's black:
        # a backdrop taken before that is not the desktop the scenarios see.
        width, height = self.x.size()

        def painted():
            shot = x11.screenshot()
            return all(shot.at(x, y) != (0, 0, 0) for x, y in ((width // 2, height // 3), (4, height - 22)))
        wait_until(painted, 60, "plasmashell's wallpaper and panel on the screen")
        # The panel's items come one by one, the clock at its right end last; before it, a
        # click there meets a task button. Its text is dark on the light panel.
        def clock_shown():
            shot = x11.screenshot()
            dark = sum(1 for x in range(width - 200, width - 120) for y in range(height - 36, height - 8)
                       if sum(shot.at(x, y)) < 200)
            return dark > 50 or (False, f"{dark} dark pixels")
        wait_until(clock_shown, 60, "the clock at the right end of plasmashell's panel")

    def end(self):
        end_session(getattr(self, "shell", None))
        super().end()

    def terminal(self, folder):
        # foot does not map under a nested kwin; weston-terminal's text area is black.
        return RecordingTerminal(["weston-terminal", "--shell={script}"], folder, background=(0, 0, 0))

    def panels(self, stage):
        return [(0, stage.screen.height - 44, stage.screen.width, 44)]

    def panel_item(self, stage):
        # The clock, near the panel's right end (its last pixels show the desktop): its
        # calendar takes the keyboard.
        return (stage.screen.width - 160, stage.screen.height - 22), "Escape"


class GnomeX11LinuxTarget(DesktopLinuxTarget):
    """GNOME Shell as the X11 session's window manager and compositor."""

    name = "linux-gnome-x11"
    manager_command = ("gnome-shell", "--x11", "--replace")
    scenarios = SHELL_SCENARIOS

    def __init__(self, display, programs, work):
        super().__init__(display, programs, work)
        self.system_bus = SystemBus(os.path.join(work, "system-bus"))

    def environment(self):
        env = super().environment()
        if self.system_bus.address:
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus.address
        return env

    def begin(self):
        self.system_bus.start()
        super().begin()
        bus = wait_until(lambda: session_bus(self.manager.process.pid), 30, "GNOME Shell's session bus")
        leave_overview(bus)

    def show_desktop(self):
        # The shell paints the backdrop itself: a desktop window of the tests' own would take
        # the keyboard on an empty workspace and, being on every workspace, keep it.
        pass

    def end(self):
        super().end()
        self.system_bus.stop()

    panels = staticmethod(gnome_top_bar)

    def panel_item(self, stage):
        # The menu's grab takes the click: nothing of the bar's own opens.
        return (stage.screen.width * 3 // 10, 15), None


class XfceLinuxTarget(DesktopLinuxTarget):
    """An Xfce session: xfwm4 with its panel, desktop and settings daemon."""

    name = "linux-xfce"
    manager_command = ("xfce4-session",)
    scenarios = SHELL_SCENARIOS
    workspace_keys = ("ctrl+alt+Right", "ctrl+alt+Left")

    def begin(self):
        # The panel's stock layout, as its first start offers it: no question on the screen.
        home = os.path.join(self.runtime, "home")
        config = os.path.join(home, ".config", "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(config, exist_ok=True)
        shutil.copyfile("/etc/xdg/xfce4/panel/default.xml", os.path.join(config, "xfce4-panel.xml"))
        super().begin()

    def panels(self, stage):
        # The stock layout: a panel along the top and a launcher dock at the bottom's middle.
        return [(0, 0, stage.screen.width, 30), (stage.screen.width // 4, stage.screen.height - 60,
                                                 stage.screen.width // 2, 60)]

    def panel_item(self, stage):
        # The menu's grab takes the click: the panel's own menu does not open.
        return (40, 12), None


def tiled_terminal(folder):
    """xterm as the user's terminal: the first window of a workspace, so a tiling manager gives
    it the whole screen beside its bar. Its text is drawn in its background colour: what it
    shows of the keys stays out of the screenshots."""
    colour = "#" + hex_colour(TERMINAL_BACKGROUND)
    return RecordingTerminal(["xterm", "-bg", colour, "-fg", colour, "-cr", colour, "-e", "{script}"],
                             folder, background=TERMINAL_BACKGROUND)


class TiledTerminalWindow:
    """The terminal tiled over the screen, as the user's window of every scenario; typed()
    counts the bytes it received."""

    def __init__(self, terminal, rect):
        self.terminal = terminal
        self.rect = rect

    def typed(self):
        return len(self.terminal.typed())


def stock_i3_config(home):
    """i3's stock configuration in the user's home, as its first-start wizard writes it: no
    wizard window at start."""
    config = os.path.join(home, ".config", "i3")
    os.makedirs(config, exist_ok=True)
    shutil.copyfile("/etc/i3/config", os.path.join(config, "config"))


# i3's bar along the bottom, in its stock configuration.
I3_BAR_HEIGHT = 20


class I3LinuxTarget(DesktopLinuxTarget):
    """i3 with its stock configuration: a tiling window manager without a compositor, its bar
    along the bottom, a terminal tiled over the rest of the screen as the user's window. i3
    gives the keyboard to the window the pointer enters."""

    name = "linux-i3"
    manager_command = ("i3",)
    # Not a press that restacks the bones over another program's floating window: i3 keeps the
    # floating window with the keyboard in front, and a bone hands the keyboard back to it.
    scenarios = (without(SHELL_SCENARIOS, scenarios.press_without_motion_restacks)
                 + shell_scenarios.TILING_SCENARIOS)
    workspace_keys = ("alt+2", "alt+1")
    # The tiled terminal covers the screen but for the bar: no desktop to click on.
    desktop_seen = False

    def begin(self):
        home = os.path.join(self.runtime, "home")
        stock_i3_config(home)
        self.manager.start(self.environment(), self.x)
        self.terminal = tiled_terminal(os.path.join(self.runtime, "terminal"))
        self.terminal.start(dict(self.environment(), HOME=home))
        width, height = self.x.size()
        wait_until(lambda: self._tiled(width, height), 60, "the terminal tiled over the screen")

    def _tiled(self, width, height):
        if self.terminal.ended():
            raise RuntimeError(f"xterm ended at start; see {self.terminal.log}")
        shot = x11.screenshot()
        return all(shot.at(x, y) == TERMINAL_BACKGROUND for x, y in
                   ((10, 30), (width - 10, 30), (width // 2, height // 2), (10, height - I3_BAR_HEIGHT - 10)))

    def end(self):
        self.terminal.stop()
        super().end()

    def users_window(self, stage):
        # Below its title bar and above i3's bar.
        return TiledTerminalWindow(self.terminal, (0, 20, stage.screen.width, stage.screen.height - 20 - I3_BAR_HEIGHT))

    def panels(self, stage):
        # The bar: its status line changes by the second.
        return [(0, stage.screen.height - I3_BAR_HEIGHT, stage.screen.width, I3_BAR_HEIGHT)]

    def panel_item(self, stage):
        # The bar's button of workspace 1; the menu's grab takes the click.
        return (8, stage.screen.height - I3_BAR_HEIGHT // 2), None
