#!/usr/bin/env python3
"""A virtual X display of its own, for the end-to-end tests, the benchmarks and the run
script's headless start. Its display number is drawn from a high range: the Xwayland of a
compositor nested in it takes the lowest free number, and a display of a test run beside this
one must never be one of those. Xvfb reports the number (-displayfd) once it takes clients; a
start that fails (the number taken, too) or reports nothing in time is shown with Xvfb's own
output and made again, since a slow start on a loaded machine is no fault of the tests.

As a command, it runs another one in a display of its own and stops the display afterwards:

  xvfb.py [--size WIDTHxHEIGHT] -- COMMAND [ARGUMENT...]

COMMAND gets DISPLAY and OSSIO_VIRTUAL_DISPLAY set to the display's name (the second tells a
script that the display is the one made for it) and OSSIO_VIRTUAL_DISPLAY_PID to the server's
process id (the benchmarks count its CPU time); the exit code is COMMAND's."""

import argparse
import os
import random
import select
import signal
import subprocess
import sys
import tempfile
import time

import processes

ATTEMPTS = 3
NUMBERS = range(1000, 30000)  # below 1000 for the Xwaylands and the displays people use
REPORT_TIMEOUT = 30  # seconds for one attempt to report its display


class StartFailed(RuntimeError):
    pass


class Xvfb:
    """A running Xvfb: its display name (":N") and screen size."""

    def __init__(self, process, name, width, height):
        self._process = process
        self.name = name
        self.width, self.height = width, height

    @property
    def pid(self):
        return self._process.pid

    def stop(self):
        processes.end(self._process)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()


def start(width=1024, height=768, attempts=ATTEMPTS, timeout=REPORT_TIMEOUT):
    """Starts Xvfb, up to attempts times; each failed attempt is told on stderr."""
    for attempt in range(1, attempts + 1):
        try:
            return _start_once(width, height, timeout)
        except StartFailed as failure:
            print(f"Xvfb, attempt {attempt} of {attempts}: {failure}", file=sys.stderr, flush=True)
    raise StartFailed(f"Xvfb did not start in {attempts} attempts")


def _start_once(width, height, timeout):
    read_end, write_end = os.pipe()
    with tempfile.TemporaryFile() as output:
        try:
            process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-noreset",  # -noreset: no reset when the last client leaves
                 f":{random.choice(NUMBERS)}"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        finally:
            os.close(write_end)  # Xvfb holds the only write end: its exit ends the pipe
        try:
            number, problem = _read_number(read_end, timeout)
        finally:
            os.close(read_end)
        if number is not None:
            return Xvfb(process, f":{number}", width, height)
        processes.end(process)
        output.seek(0)
        text = output.read().decode("utf-8", "replace").strip() or "(nothing)"
        code = process.returncode
        raise StartFailed(f"{problem} (exit code {code}); its output:\n{text}")


def _read_number(pipe, timeout):
    """The display number Xvfb writes as a line once it takes clients; or None and why not."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([pipe], [], [], remaining)[0]:
            return None, f"no display reported within {timeout} s"
        chunk = os.read(pipe, 64)
        if not chunk:
            return None, "Xvfb ended before it reported a display"
        data += chunk
    text = data.split(b"\n", 1)[0].decode().strip()
    if not text.isdigit():
        return None, f"Xvfb reported {text!r} for its display"
    return text, None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--size", default="1024x768", help="the screen, WIDTHxHEIGHT")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args(argv)
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command given")
    width, height = (int(n) for n in options.size.split("x"))

    with start(width, height) as display:
        child = subprocess.Popen(command, env=dict(os.environ, DISPLAY=display.name,
                                                   OSSIO_VIRTUAL_DISPLAY=display.name,
                                                   OSSIO_VIRTUAL_DISPLAY_PID=str(display.pid)))
        # The command cleans up after itself when ended; the display goes once it has.
        for number in (signal.SIGTERM, signal.SIGHUP):
            signal.signal(number, lambda number, frame: child.send_signal(number))
        # Ctrl-C reaches the command from the terminal as it reaches us.
        signal.signal(signal.SIGINT, lambda number, frame: None)
        return child.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
