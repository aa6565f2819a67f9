"""Waiting for conditions, and how long a wait may take at the most."""

import time

START_TIMEOUT = 60     # a cold Wine start in a fresh prefix takes a while
STEP_TIMEOUT = 20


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
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(interval)
