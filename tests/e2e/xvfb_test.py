#!/usr/bin/env python3
"""The one Xvfb start-up (xvfb.py): a start that fails or hangs is shown and made again, and the
command form runs its command in a display that works. A stand-in Xvfb early on PATH plays the
failing starts and hands the others to the real one."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import textwrap
import unittest

import x11
import xvfb

HERE = os.path.dirname(os.path.abspath(__file__))
REAL_XVFB = shutil.which("Xvfb")

# What the stand-in does on its first starts (counted in the file "starts"); later starts run
# the real Xvfb. It notes each process id in "pids" (the real Xvfb keeps it: exec).
FAILURES = {
    "ends": 'echo "Fatal server error: stand-in cannot listen" >&2; exit 1',
    "hangs": 'echo "stand-in waits for ever" >&2; exec sleep 600',
    "reports nonsense": 'eval "echo nonsense >&$display_fd"; exec sleep 600',
}


class StandIn:
    """The stand-in Xvfb in a folder of its own, first on PATH while it is in use."""

    def __init__(self, failure, failing_starts):
        self.folder = tempfile.mkdtemp()
        script = os.path.join(self.folder, "Xvfb")
        with open(script, "w") as f:
            f.write(textwrap.dedent(f"""\
                #!/bin/sh
                cd "{self.folder}"
                echo $$ >> pids
                count=$(($(cat starts 2>/dev/null || echo 0) + 1))
                echo "$count" > starts
                display_fd=$2  # called as: Xvfb -displayfd FD ...
                if [ "$count" -le {failing_starts} ]; then
                  {FAILURES[failure]}
                fi
                exec "{REAL_XVFB}" "$@"
                """))
        os.chmod(script, 0o755)

    def __enter__(self):
        self._path = os.environ["PATH"]
        os.environ["PATH"] = self.folder + os.pathsep + self._path
        return self

    def __exit__(self, *exception):
        os.environ["PATH"] = self._path
        shutil.rmtree(self.folder)

    def pids(self):
        with open(os.path.join(self.folder, "pids")) as f:
            return [int(line) for line in f]


def gone(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    return False


def start_quietly(**arguments):
    """xvfb.start(...) and what it said on stderr; the exception it raised, if any, goes with it."""
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        try:
            return xvfb.start(**arguments), errors.getvalue()
        except xvfb.StartFailed as failure:
            failure.said = errors.getvalue()
            raise


@unittest.skipUnless(REAL_XVFB, "Xvfb is missing (package xvfb)")
class XvfbStartTest(unittest.TestCase):
    def test_a_failed_start_is_shown_and_made_again(self):
        for failure, reason, output in [
                ("ends", "Xvfb ended before it reported a display", "stand-in cannot listen"),
                ("reports nonsense", "Xvfb reported 'nonsense'", "(nothing)")]:
            with self.subTest(failure=failure), StandIn(failure, failing_starts=1) as stand_in:
                display, said = start_quietly(width=640, height=480, attempts=2)
                with display:
                    x11.Display(display.name).close()  # it takes clients
                    self.assertEqual((display.width, display.height), (640, 480))
                self.assertIn("attempt 1 of 2", said)
                self.assertIn(reason, said)
                self.assertIn(output, said)
                self.assertNotIn("attempt 2", said)
                failed, served = stand_in.pids()
                self.assertTrue(gone(failed), "the failed Xvfb was left running")
                self.assertTrue(gone(served), "stop() left Xvfb running")

    def test_a_start_that_reports_nothing_is_ended(self):
        # Only the stand-in ever starts here, so the short limit cannot catch a slow real Xvfb.
        with StandIn("hangs", failing_starts=2) as stand_in:
            with self.assertRaises(xvfb.StartFailed) as caught:
                start_quietly(attempts=2, timeout=1)
            said = caught.exception.said
            self.assertIn("attempt 2 of 2: no display reported within 1 s", said)
            self.assertIn("stand-in waits for ever", said)
            self.assertTrue(all(gone(pid) for pid in stand_in.pids()), "a hung Xvfb was left running")

    def test_command_runs_in_the_display_and_gives_its_exit_code(self):
        check = (f"import os, sys; sys.path.insert(0, {HERE!r}); import x11\n"
                 "assert os.environ['DISPLAY'] == os.environ['OSSIO_VIRTUAL_DISPLAY']\n"
                 "x11.Display(os.environ['DISPLAY']).close()\n"
                 "print(os.environ['OSSIO_VIRTUAL_DISPLAY_PID'], file=open('server', 'w'))\n"
                 "sys.exit(7)\n")
        with StandIn("ends", failing_starts=0) as stand_in:
            with contextlib.chdir(stand_in.folder):
                code = xvfb.main(["--size", "800x600", "--", sys.executable, "-c", check])
            self.assertEqual(code, 7)
            with open(os.path.join(stand_in.folder, "server")) as f:
                self.assertEqual([int(f.read())], stand_in.pids(), "the server's process id was not told")
            self.assertTrue(all(gone(pid) for pid in stand_in.pids()), "the display outlived its command")


if __name__ == "__main__":
    unittest.main()
