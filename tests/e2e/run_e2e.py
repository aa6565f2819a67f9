#!/usr/bin/env python3
"""Runs the end-to-end scenarios against the real programs in a virtual X display of its own.

  run_e2e.py --target wine --program OSSIO=OSSIO.exe --program OSSIA=OSSIA.exe \
             --probe probe.exe --work DIR [--only NAME]... [--repeat N]
  run_e2e.py --target linux|linux-openbox --program OSSIO=ossio --program OSSIA=ossia --work DIR

DIR receives the Wine prefix (made once, then reused), the programs' folders and the
screenshots (DIR/shots). Exit code 0 when every scenario passed."""

import argparse
import os
import signal
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import character as characters  # noqa: E402
import harness  # noqa: E402
import scenarios  # noqa: E402
import session  # noqa: E402
import targets  # noqa: E402
import x11  # noqa: E402


def make_target(options, display, xserver):
    programs = dict(p.split("=", 1) for p in options.program)
    if options.target == "wine":
        prefix = options.prefix or os.path.join(options.work, "prefix")
        return targets.WineTarget(display, xserver, programs, prefix, options.probe)
    if options.target in ("linux", "linux-openbox"):
        import linux_target
        return linux_target.make(options.target, display, xserver, programs, options.work)
    raise SystemExit(f"unknown target {options.target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--target", required=True)
    parser.add_argument("--program", action="append", default=[], help="CHARACTER=path")
    parser.add_argument("--probe")
    parser.add_argument("--work", required=True)
    parser.add_argument("--prefix", help="the Wine prefix (default: WORK/prefix)")
    parser.add_argument("--shots", help="where screenshots go (default: WORK/shots)")
    parser.add_argument("--characters", help="the character data the programs were built from "
                        "(default: the source tree's characters folder)")
    parser.add_argument("--only", action="append", default=[], help="run only scenarios with this name")
    parser.add_argument("--repeat", type=int, default=1)
    options = parser.parse_args()
    # The programs run from folders of their own: every path given here must hold from there.
    options.work = os.path.abspath(options.work)
    for name in ("probe", "prefix", "shots", "characters"):
        if getattr(options, name):
            setattr(options, name, os.path.abspath(getattr(options, name)))
    options.program = [f"{c}={os.path.abspath(p)}" for c, p in (p.split("=", 1) for p in options.program)]

    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not any(os.access(os.path.join(d, tool), os.X_OK) for d in os.environ.get("PATH", "").split(os.pathsep)):
            raise SystemExit(f"{tool} is missing (packages xvfb, xdotool, imagemagick)")

    # Ended from outside (a test driver's time limit): clean up as after the last scenario.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(f"ended by signal {number}"))
    display = session.Xvfb()
    name = display.start()
    os.environ["DISPLAY"] = name  # xdotool and ImageMagick follow it
    xserver = x11.Display(name)
    xserver.set_root_colour(harness.BACKGROUND)
    shots = options.shots or os.path.join(options.work, "shots")
    os.makedirs(shots, exist_ok=True)
    for old in os.listdir(shots):  # only this run's pictures
        if old.endswith(".png"):
            os.remove(os.path.join(shots, old))
    screen = harness.Screen(display.width, display.height, shots)
    runs = os.path.join(options.work, "runs")
    target = make_target(options, name, xserver)
    table = scenarios.SCENARIOS + list(getattr(target, "scenarios", []))  # and the target's own
    chosen = [(f, chars) for f, chars in table if not options.only or f.__name__ in options.only]
    loaded = {}
    failures = []
    total = 0
    began = time.monotonic()
    try:
        target.begin()
        for round_ in range(options.repeat):
            for scenario, chars in chosen:
                for character_name in chars:
                    if character_name not in target.programs:
                        continue
                    character = loaded.setdefault(character_name, characters.Character(character_name, options.characters))
                    label = f"{scenario.__name__} [{character_name}]"
                    stage = harness.Stage(target, character, runs, screen, scenario.__name__)
                    start = time.monotonic()
                    total += 1
                    try:
                        scenario(stage)
                        print(f"PASS {label} ({time.monotonic() - start:.1f} s)", flush=True)
                    except Exception as failure:  # a failed scenario is reported, the others still run
                        failures.append(label)
                        print(f"FAIL {label}: {failure}", flush=True)
                        traceback.print_exc()
                        try:
                            stage.screenshot(f"FAILED-{scenario.__name__}")
                        except Exception:
                            pass
                    finally:
                        stage.close()
    finally:
        target.end()
        xserver.close()
        display.stop()
    print(f"{total - len(failures)} of {total} scenarios passed in {time.monotonic() - began:.0f} s")
    if failures:
        print("failed: " + ", ".join(failures))
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
