"""Targets: how the programs under test are started and seen. A scenario talks only to this
interface, so the same scenarios drive the Windows program under Wine and the native Linux
program, both in an X display:

  prepare(character, folder)      put the program where it can run from folder
  settings_file(character, folder) where the program keeps its settings file
  start(character, folder, args)  start it; a Running program (pid, exit)
  windows(running)                its viewable top-level windows, bottom first
  shape(window)                   a window's shape as rectangles in window pixels
  dialog_details(running, caption) optional: what the platform tells of a dialog
  platform_ends(character)         the ways the platform itself ends a program: name -> action
"""

import json
import os
import shutil
import subprocess

import session


class Running:
    def __init__(self, process, pid, folder):
        self.process = process
        self.pid = pid
        self.folder = folder

    def exited(self):
        return self.process.poll() is not None

    def wait_exit(self, timeout):
        return self.process.wait(timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Target:
    name = "?"
    # Whether a dragged bone's place can be watched step by step while the button is held.
    drag_seen_while_held = True

    def __init__(self, display, xserver):
        self.display = display  # the X display's name, ":N"
        self.x = xserver        # an x11.Display

    def environment(self):
        return session.environment_with_display(self.display)

    def windows(self, running):
        return [w for w in self.x.top_levels() if w.pid == running.pid]

    def shape(self, window):
        return self.x.shape(window.id)

    def dialog_details(self, running, caption):
        return None

    def platform_ends(self, character):
        return {"SIGTERM": lambda running: running.process.terminate()}

    def begin(self):
        pass

    def end(self):
        pass


class WineTarget(Target):
    """OSSIO.exe and OSSIA.exe under Wine, all runs in one prefix made once per build."""

    name = "wine"

    def __init__(self, display, xserver, programs, prefix, probe):
        super().__init__(display, xserver)
        self.programs = programs  # {character: path of NAME.exe}
        self.prefix = prefix
        self.probe = probe
        self.wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_run.sh")

    def _command(self, *arguments):
        return [self.wine_run, self.prefix, *arguments]

    def begin(self):
        subprocess.run(self._command("--init"), check=True, env=self.environment())
        env = self._wine_environment()
        # No wineserver from another display, then one that stays for the whole suite.
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env)
        subprocess.run(["wineserver", "-p"], env=env, check=True)

    def end(self):
        env = self._wine_environment()
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env)

    def _wine_environment(self):
        env = self.environment()
        env["WINEPREFIX"] = self.prefix
        return env

    def prepare(self, character, folder):
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(self.programs[character], os.path.join(folder, f"{character}.exe"))

    def settings_file(self, character, folder):
        return os.path.join(folder, f"{character}.ini")

    def start(self, character, folder, args=()):
        program = os.path.join(folder, f"{character}.exe")
        # wine_run.sh execs Wine's loader, which stays the process that owns the windows.
        process = subprocess.Popen(self._command(program, *args), cwd=folder, env=self.environment(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Running(process, process.pid, folder)

    def platform_ends(self, character):
        def run(*command):
            subprocess.run(self._command(*command), env=self.environment(), check=True, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {
            # The user logs off: every program is asked to end the session (Wine ends the
            # processes afterwards in any case, so this shows only that nothing is saved).
            "session end": lambda running: run("wineboot", "--end-session"),
            # Another program asks it to close (taskkill without /f sends WM_CLOSE).
            "close request": lambda running: run("taskkill", "/im", f"{character}.exe"),
        }

    def dialog_details(self, running, caption):
        result = subprocess.run(self._command(self.probe, "dialog", caption), env=self.environment(),
                                capture_output=True, timeout=60, check=True)
        details = json.loads(result.stdout.decode("utf-8"))
        return details if details.get("found") else None
