"""A window manager run in a target's display for the whole suite: openbox as the tests want
it, or a desktop's own with its default settings in a D-Bus session and a home of its own; or
a Wayland compositor nested in the display, whose Xwayland is where the programs run."""

import os
import shlex
import shutil
import subprocess

import processes
from waiting import wait_until

# Openbox as the tests want it: no resistance at other windows' edges (it would shift a dropped
# bone by a few pixels) and no bindings of its own (Alt + drag would be its move, not ours).
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
"""


class WindowManager:
    """command: the manager's command line; desktop: run with its defaults in a D-Bus session
    of its own, its settings written to a home of its own under folder."""

    def __init__(self, command, folder, desktop=False):
        self.command = list(command)
        self.folder = folder
        self.desktop = desktop
        self.process = None

    @classmethod
    def openbox(cls, folder):
        config = os.path.join(folder, "openbox-rc.xml")
        return cls(["openbox", "--sm-disable", "--config-file", config], folder)

    def start(self, env, x, timeout=60):
        """Starts the manager with env in the display seen through x; returns once it manages."""
        os.makedirs(self.folder, exist_ok=True)
        env = dict(env)
        command = self.command
        if self.desktop:
            env["HOME"] = os.path.join(self.folder, "home")
            os.makedirs(env["HOME"], exist_ok=True)
            command = ["dbus-run-session", "--", *command]
        else:
            with open(os.path.join(self.folder, "openbox-rc.xml"), "w") as f:
                f.write(OPENBOX_CONFIG)
        # A session of its own: the manager and what it starts end together.
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)

        def managing():
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.command[0]} ended at start")
            return x.window_manager_running()
        wait_until(managing, timeout, f"{self.command[0]} to manage the display")

    def stop(self):
        end_session(self.process)


def end_session(process):
    """Ends a process started in a session of its own, and all it started."""
    processes.end(process, session=True)


SESSION_SCRIPT = """#!/bin/sh
printf '%s\\n%s\\n' "$DISPLAY" "$XAUTHORITY" > {report}.part && mv {report}.part {report} || exit 1
exec sleep 1000000
"""


class NestedCompositor:
    """A Wayland compositor in a window of the host display (its output, the size of the
    host's screen, at the host's origin), with Xwayland, in a D-Bus session and a home of its
    own. The programs are X clients of its Xwayland; the user's input and the screen are the
    host's, as the compositor takes and shows them.

    command: the compositor's command line; it runs the session command given after it with
    DISPLAY and XAUTHORITY set to its Xwayland."""

    def __init__(self, command, folder):
        self.command = list(command)
        self.folder = folder
        self.process = None
        self.display = None     # Xwayland's display name, once started
        self.authority = None   # the file that lets clients in

    def start(self, env, timeout=60):
        os.makedirs(self.folder, exist_ok=True)
        env = dict(env, HOME=os.path.join(self.folder, "home"))
        os.makedirs(env["HOME"], exist_ok=True)
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY"):
            env.pop(name, None)
        report = os.path.join(self.folder, "xwayland")
        if os.path.exists(report):
            os.remove(report)
        # The session: tells where Xwayland is, then stays until the compositor ends. A script
        # of its own: a compositor takes the session's command line as one program's name.
        session = os.path.join(self.folder, "session.sh")
        with open(session, "w") as f:
            f.write(SESSION_SCRIPT.format(report=shlex.quote(report)))
        os.chmod(session, 0o755)
        self.process = subprocess.Popen(["dbus-run-session", "--", *self.command, session], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)

        def reported():
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.command[0]} ended at start")
            if not os.path.exists(report):
                return False
            with open(report) as f:
                lines = f.read().split("\n")
            return lines[0].startswith(":") and lines
        lines = wait_until(reported, timeout, f"{self.command[0]} to start Xwayland")
        self.display, self.authority = lines[0], lines[1] or None

    def stop(self):
        end_session(self.process)


def kwin_wayland_copy(folder):
    """kwin_wayland as a file of our own: the installed one carries a file capability, which a
    container refuses to run."""
    installed = shutil.which("kwin_wayland")
    if installed is None:
        return None
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, "kwin_wayland")
    shutil.copyfile(installed, copy)
    os.chmod(copy, 0o755)
    return copy
