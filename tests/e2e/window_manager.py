"""A window manager run in a target's display for the whole suite: openbox as the tests want
it, or a desktop's own with its default settings in a D-Bus session and a home of its own; or
a Wayland compositor nested in the display, whose Xwayland is where the programs run."""

import os
import shlex
import shutil
import subprocess
import tempfile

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


def fresh_home(folder):
    """The home a desktop keeps its settings in, emptied once for each run: every run starts
    from the desktop's stock settings, not from what an earlier run left (kwin adds a
    workspace each run)."""
    shutil.rmtree(os.path.join(folder, "home"), ignore_errors=True)


class WindowManager:
    """command: the manager's command line; desktop: run with its defaults in a D-Bus session
    of its own, its settings written to a home of its own under folder."""

    def __init__(self, command, folder, desktop=False):
        self.command = list(command)
        self.folder = folder
        self.desktop = desktop
        self.process = None
        if desktop:
            fresh_home(folder)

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
        self.log = os.path.join(self.folder, f"{os.path.basename(self.command[0])}.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT, start_new_session=True)

        def managing():
            if self.process.poll() is not None:
                raise RuntimeError(ended_at_start(self.command[0], self.log))
            return x.window_manager_running()
        wait_until(managing, timeout, f"{self.command[0]} to manage the display")

    def stop(self):
        end_session(self.process)


def ended_at_start(name, log):
    """Says that a program ended at start, with the end of what it printed."""
    try:
        with open(log, "rb") as f:
            text = f.read().decode("utf-8", "replace").strip().splitlines()[-40:]
    except OSError:
        text = []
    shown = "\n".join(text) or "(nothing)"
    return f"{name} ended at start; its output:\n{shown}"


def private_runtime():
    """A runtime folder of its own (XDG_RUNTIME_DIR) with a short path: a Wayland socket's path
    must stay under 108 bytes, which a checkout in a deep folder passes."""
    return tempfile.mkdtemp(prefix="ossio-")


def session_processes(session):
    """(pid, command line, environment) of every process of a session (its leader's pid)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.getsid(int(entry)) != session:
                continue
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                argv = [a.decode(errors="replace") for a in f.read().split(b"\0") if a]
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = dict(e.decode(errors="replace").split("=", 1)
                               for e in f.read().split(b"\0") if b"=" in e)
        except (OSError, ProcessLookupError):
            continue  # ended meanwhile
        yield int(entry), argv, environ


def session_bus(session):
    """The D-Bus session bus address that the processes of a session were given, or None."""
    for _, _, environ in session_processes(session):
        if "DBUS_SESSION_BUS_ADDRESS" in environ:
            return environ["DBUS_SESSION_BUS_ADDRESS"]
    return None


def call_bus(address, *arguments):
    """gdbus call on that session bus; its output."""
    return subprocess.run(["gdbus", "call", "--session", *arguments], check=True, capture_output=True,
                          text=True, env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address),
                          timeout=30).stdout


def end_session(process):
    """Ends a process started in a session of its own, and all it started."""
    processes.end(process, session=True)


SESSION_SCRIPT = """#!/bin/sh
printf '%s\\n%s\\n' "$DISPLAY" "$XAUTHORITY" > {report}.part && mv {report}.part {report} || exit 1
exec sleep 1000000
"""


class CompositorHung(RuntimeError):
    """The compositor started, but its Xwayland answers no client."""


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
        fresh_home(folder)
        self.display = None     # Xwayland's display name, once started
        self.authority = None   # the file that lets clients in
        self.runtime = None

    def start(self, env, timeout=60):
        os.makedirs(self.folder, exist_ok=True)
        self.runtime = private_runtime()
        env = dict(env, HOME=os.path.join(self.folder, "home"), XDG_RUNTIME_DIR=self.runtime)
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
        log_path = os.path.join(self.folder, f"{os.path.basename(self.command[0])}.log")
        self.log = log_path
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(["dbus-run-session", "--", *self.command, session], env=env,
                                            stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT, start_new_session=True)

        def reported():
            if self.process.poll() is not None:
                raise RuntimeError(ended_at_start(self.command[0], log_path))
            if os.path.exists(report):
                with open(report) as f:
                    lines = f.read().split("\n")
                if lines[0].startswith(":"):
                    return lines[0], lines[1] or None
            # GNOME Shell runs no session command: its Xwayland's own command line tells.
            return self._xwayland()
        self.display, self.authority = wait_until(reported, timeout, f"{self.command[0]} to start Xwayland")
        try:
            wait_until(lambda: self._answers(env), timeout, f"{self.command[0]}'s Xwayland to answer")
        except AssertionError as error:
            raise CompositorHung(str(error)) from None

    def _answers(self, env):
        """Whether Xwayland answers a client in a few seconds: GNOME Shell has been seen to hang
        at its start, in a child it forked to spawn a helper, and its Xwayland never answers
        then."""
        probe = dict(env, DISPLAY=self.display)
        if self.authority:
            probe["XAUTHORITY"] = self.authority
        try:
            return subprocess.run(["xdpyinfo"], env=probe, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=5).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _xwayland(self):
        """Xwayland's display and authority file once it takes clients, or False."""
        for _, argv, _ in session_processes(self.process.pid):
            if argv and os.path.basename(argv[0]) == "Xwayland":
                display = next((a for a in argv[1:] if a.startswith(":")), None)
                authority = argv[argv.index("-auth") + 1] if "-auth" in argv[:-1] else None
                number = display and display[1:]
                if number and os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return display, authority
        return False

    def session_environment(self):
        """What a native Wayland client of the compositor needs: its socket, runtime folder and
        D-Bus session."""
        env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.wayland_socket()}
        bus = session_bus(self.process.pid)
        if bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus
        return env

    def wayland_socket(self):
        names = sorted(n for n in os.listdir(self.runtime) if n.startswith("wayland-") and not n.endswith(".lock"))
        if not names:
            raise RuntimeError(f"{self.command[0]} made no Wayland socket")
        return names[0]

    def stop(self):
        end_session(self.process)
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)


SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SystemBus:
    """A system bus of the test's own, with nothing behind it: GNOME Shell quits at start
    without one, and the machine's own (if any) is no business of the tests."""

    def __init__(self, folder):
        self.folder = folder
        self.process = None
        self.address = None

    def start(self, timeout=30):
        os.makedirs(self.folder, exist_ok=True)
        socket = os.path.join(self.folder, "system_bus_socket")
        config = os.path.join(self.folder, "system-bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG.format(socket=socket))
        self.process = subprocess.Popen(["dbus-daemon", "--nofork", f"--config-file={config}"],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        wait_until(lambda: os.path.exists(socket) or self.process.poll() is not None, timeout,
                   "the system bus")
        if self.process.poll() is not None:
            raise RuntimeError("dbus-daemon ended at start")
        self.address = f"unix:path={socket}"

    def stop(self):
        end_session(self.process)


# A terminal that records every byte typed into it: raw, without echo, so that what it shows
# never changes and each key reaches the file as the terminal sends it.
RECORDER = "stty raw -echo; exec cat >> {record}"


class RecordingTerminal:
    """A terminal as the user's window (a native Wayland one of the compositor's session, or an
    X one); the keys it receives go to a file."""

    def __init__(self, command, folder, background):
        self.command = list(command)  # the terminal's command line
        self.folder = folder
        self.background = background  # the colour of its text area, as the screen shows it
        self.record = os.path.join(folder, "typed")
        self.process = None

    def start(self, env):
        os.makedirs(self.folder, exist_ok=True)
        open(self.record, "wb").close()
        script = os.path.join(self.folder, "recorder.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n" + RECORDER.format(record=shlex.quote(self.record)) + "\n")
        os.chmod(script, 0o755)
        log = os.path.join(self.folder, f"{os.path.basename(self.command[0])}.log")
        with open(log, "wb") as out:
            # The script runs as the terminal's command, or where the command names {script}.
            command = [a.format(script=script) for a in self.command]
            if command == self.command:
                command.append(script)
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        self.log = log

    def typed(self):
        """What reached the terminal so far."""
        with open(self.record, "rb") as f:
            return f.read()

    def ended(self):
        return self.process.poll() is not None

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
