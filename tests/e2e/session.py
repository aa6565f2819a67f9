"""The display the tests run in, and waiting for conditions."""

import os
import subprocess
import tempfile
import time


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition() until it gives something true and returns that; after timeout seconds
    fails with what, and with the last value seen when condition returns (False, detail)."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        value = condition()
        if isinstance(value, tuple) and len(value) == 2 and value[0] is False:
            last = value[1]
        elif value:
            return value
        if time.monotonic() > deadline:
            detail = f"; last seen: {last}" if last is not None else ""
            raise Timeout(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(interval)


class Xvfb:
    """A virtual display of its own: Xvfb picks a free display number and reports it."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self._process = None
        self.name = None

    def start(self):
        with tempfile.TemporaryFile() as number:
            self._process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0", f"{self.width}x{self.height}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(number.fileno(),), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def reported():
                number.seek(0)
                text = number.read().decode().strip()
                if self._process.poll() is not None:
                    raise RuntimeError("Xvfb ended at start")
                return text if text.endswith(("\n",)) or text.isdigit() else None

            self.name = ":" + wait_until(reported, 30, "Xvfb to report its display")
        return self.name

    def stop(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()


def environment_with_display(display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    return env
