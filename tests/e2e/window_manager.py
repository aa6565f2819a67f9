"""A window manager run in a target's display for the whole suite: openbox as the tests want
it, or a desktop's own with its default settings in a D-Bus session and a home of its own."""

import os
import signal
import subprocess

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
        if self.process is None or self.process.poll() is not None:
            return
        os.killpg(self.process.pid, signal.SIGTERM)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
