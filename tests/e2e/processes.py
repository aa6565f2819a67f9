"""Ending a process the tests started, and waiting until it has gone."""

import os
import signal
import subprocess

GRACE = 10  # seconds a process has to end when asked before it is killed


def end(process, session=False, ask=True):
    """Ends process (a subprocess.Popen), or with session the whole session it leads and all
    that runs in it: asked with SIGTERM first, killed if it is still there after GRACE seconds;
    killed at once without ask. Nothing happens to a process that has ended already."""
    if process is None or process.poll() is not None:
        return

    def send(number):
        if session:
            os.killpg(process.pid, number)
        else:
            process.send_signal(number)
    if ask:
        send(signal.SIGTERM)
        try:
            process.wait(GRACE)
            return
        except subprocess.TimeoutExpired:
            pass
    send(signal.SIGKILL)
    process.wait()
