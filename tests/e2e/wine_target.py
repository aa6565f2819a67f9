"""OSSIO.exe and OSSIA.exe under Wine as a target of the scenarios: with the X11 driver's default
settings (no window manager, or openbox), or with no window handed to a window manager (and
Wine's own fonts). Each variant runs in a prefix of its own, made once and reused."""

import json
import os
import subprocess
import tempfile

import dpi_scenarios
import monitor_scenarios
import scenarios
import x11
from scenarios import chosen, without
from target import Target, button_barrier, title_bar_barrier
from waiting import STEP_TIMEOUT, wait_until
from window_manager import WindowManager

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_run.sh")


class WineTarget(Target):
    """Wine's X11 driver with its default settings, no window manager."""

    name = "wine"
    settings = ()  # wine_run.sh's choice of the prefix's settings
    # Not the version dialog, which Wine hands to a window manager for its frame and keyboard
    # focus (without one it gets no keys).
    scenarios = without(scenarios.SCENARIOS, scenarios.version_dialog)
    monitor_scenarios = monitor_scenarios.SCENARIOS

    def __init__(self, display, programs, prefix, probe):
        super().__init__(display, programs)
        self.prefix = prefix
        self.probe = probe

    def _wine(self, *arguments):
        return [WINE_RUN, *self.settings, self.prefix, *arguments]

    def _wineserver(self, *arguments, **options):
        subprocess.run(["wineserver", *arguments], env=dict(self.environment(), WINEPREFIX=self.prefix),
                       **options)

    def begin(self):
        subprocess.run(self._wine("--init"), check=True, env=self.environment())
        # No wineserver from another display, then one that stays for the whole suite.
        self._wineserver("-k", stderr=subprocess.DEVNULL)
        self._wineserver("-w")
        self._wineserver("-p", check=True)

    def _restart_with(self, key, value_name, kind, data):
        """A registry value that Wine reads when its server starts; the server started afresh."""
        subprocess.run(self._wine("reg", "add", key, "/v", value_name, "/t", kind, "/d", data, "/f"),
                       env=self.environment(), check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wineserver("-k", stderr=subprocess.DEVNULL)
        self._wineserver("-w")
        self._wineserver("-p", check=True)

    def use_dpi(self, dpi):
        self._restart_with(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi))

    def use_monitors(self, monitors):
        """Wine's X11 driver counts the monitors by RandR 1.4's CRTCs, which know one for the
        whole screen; told not to use XRandR it asks Xinerama, which an X server answers from
        the RandR 1.5 monitors. Windows puts the primary's corner at 0, 0, so every X place is
        the Windows one plus the distance from the virtual screen's corner to the primary's."""
        super().use_monitors(monitors)
        self._restart_with(r"HKCU\Software\Wine\X11 Driver", "UseXRandR", "REG_SZ", "N")
        # The first program after the restart starts Wine's own processes, which would hold a
        # pipe open past its end: its answer goes to a file.
        with tempfile.TemporaryFile() as answer:
            subprocess.run(self._wine(self.probe, "monitors"), env=self.environment(), stdout=answer,
                           stderr=subprocess.DEVNULL, timeout=60, check=True)
            answer.seek(0)
            seen = json.loads(answer.read().decode("utf-8"))
        self.origin = (-seen["virtual"][0], -seen["virtual"][1])
        as_windows = sorted(([m.x - self.origin[0], m.y - self.origin[1], m.width, m.height], m.primary)
                            for m in monitors)
        if sorted((m["rect"], m["primary"]) for m in seen["monitors"]) != as_windows:
            raise RuntimeError(f"Wine sees the monitors as {seen}, not as {as_windows}")

    def bone_places(self, running):
        # Wine makes no X window for a window wholly off the virtual screen: Windows is asked,
        # which lists the bones of every program in the prefix (one runs when this is asked).
        result = subprocess.run(self._wine(self.probe, "bones"), env=self.environment(),
                                capture_output=True, timeout=60, check=True)
        ox, oy = self.origin
        return [(x + ox, y + oy, w, h) for x, y, w, h in
                (bone["rect"] for bone in json.loads(result.stdout.decode("utf-8"))["bones"])]

    def end(self):
        self._wineserver("-k", stderr=subprocess.DEVNULL)
        self._wineserver("-w")
        super().end()

    def program_file(self, character):
        return f"{character}.exe"

    def command(self, program, args):
        # wine_run.sh execs Wine's loader, which stays the process that owns the windows.
        return self._wine(program, *args)

    def platform_ends(self, character):
        def run(*command):
            subprocess.run(self._wine(*command), env=self.environment(), check=True, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {
            # The user logs off: every program is asked to end the session (Wine ends the
            # processes afterwards in any case, so this shows only that nothing is saved).
            "session end": lambda running: run("wineboot", "--end-session"),
            # Another program asks it to close (taskkill without /f sends WM_CLOSE).
            "close request": lambda running: run("taskkill", "/im", f"{character}.exe"),
        }

    def dialog_details(self, running, caption):
        result = subprocess.run(self._wine(self.probe, "dialog", caption), env=self.environment(),
                                capture_output=True, timeout=60, check=True)
        details = json.loads(result.stdout.decode("utf-8"))
        return details if details.get("found") else None

    def dialog_barrier(self, stage, instance, dialog):
        """Wine hands the dialog to the window manager, which is to draw its frame: its OK button
        then."""
        details = wait_until(lambda: self.dialog_details(instance.running, dialog.name), STEP_TIMEOUT,
                             "the dialog's details")
        ok = next(c for c in details["controls"] if c["text"] == "OK")["rect"]
        return button_barrier(stage, instance, dialog, ok)


class UnmanagedWineTarget(WineTarget):
    """No window handed to a window manager (Managed=N): Wine draws every frame itself."""

    name = "wine-unmanaged"
    settings = ("--unmanaged",)
    dialog_frame_drawn = True
    # The dialog's frame as Wine draws it, its title bar dragged and its close button clicked;
    # the display scales with that frame.
    scenarios = chosen(scenarios.SCENARIOS, scenarios.version_dialog)
    dpi_scenarios = dpi_scenarios.SCENARIOS
    monitor_scenarios = ()

    def dialog_barrier(self, stage, instance, dialog):
        return title_bar_barrier(instance, dialog)


class SystemFontsWineTarget(UnmanagedWineTarget):
    """As wine-unmanaged, with Times New Roman left to Wine's own choice of a font, as a fresh
    prefix has it (a Japanese Windows substitutes it too): the dialog's texts must fit all the
    same."""

    name = "wine-system-fonts"
    settings = ("--unmanaged", "--system-fonts")


class OpenboxWineTarget(WineTarget):
    """Wine's default settings under openbox, which manages the windows Wine hands to it."""

    name = "wine-openbox"
    display_class = x11.FramedDisplay
    # The dialog with the manager's frame and focus, the user's focus, drags and the tooltip;
    # not the scenarios with another window in front of the figure (Wine's unmanaged bones stand
    # above every managed window) or keys for the menu (Wine cannot give the hidden window it
    # makes the foreground the X focus).
    scenarios = chosen(scenarios.SCENARIOS, scenarios.start_with_shipped_pose,
                       scenarios.modified_left_presses_drag, scenarios.version_dialog,
                       scenarios.tooltip_names_the_bone, scenarios.the_users_window_keeps_the_keyboard,
                       scenarios.a_focused_window_over_the_figure_ends_behind_it,
                       scenarios.a_drag_lands_exactly_where_it_is_released)
    monitor_scenarios = ()

    def __init__(self, display, programs, prefix, probe):
        super().__init__(display, programs, prefix, probe)
        self.manager = WindowManager.openbox(os.path.dirname(prefix))

    def begin(self):
        self.manager.start(self.environment(), self.x, 30)
        super().begin()

    def end(self):
        try:
            super().end()
        finally:
            self.manager.stop()
