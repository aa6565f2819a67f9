#!/usr/bin/env python3
"""Runs the end-to-end scenarios against the real programs in a virtual X display of its own.

  run_e2e.py --target wine|wine-openbox|wine-unmanaged|wine-system-fonts --program OSSIO=OSSIO.exe \
             --program OSSIA=OSSIA.exe --probe probe.exe --version VERSION --work DIR \
             [--only NAME]... [--skip NAME]... [--repeat N]
  run_e2e.py --target linux|linux-openbox|linux-mutter|linux-xfwm4|linux-kwin| \
             linux-mutter-wayland|linux-kwin-wayland \
             --program OSSIO=ossio --program OSSIA=ossia --work DIR
  run_e2e.py ... --table dpi --dpi 96 --dpi 192   the display-scale scenarios at each DPI
  run_e2e.py ... --table monitors                  two monitors, the primary on the right

DIR receives the Wine prefix (made once, then reused), the programs' folders and the
screenshots (DIR/shots). Exit code 0 when every scenario passed."""

import argparse
import os
import signal
import sys
import time
import traceback

import character as characters
import harness
import monitor_scenarios
import xvfb
from linux_target import (GnomeWaylandLinuxTarget, GnomeX11LinuxTarget, I3LinuxTarget, XfceLinuxTarget, KwinLinuxTarget, KwinWaylandLinuxTarget, LinuxTarget,
                          MutterLinuxTarget, MutterWaylandLinuxTarget, OpenboxLinuxTarget, PlasmaWaylandLinuxTarget,
                          Xfwm4LinuxTarget)
from wine_target import OpenboxWineTarget, SystemFontsWineTarget, UnmanagedWineTarget, WineTarget

TARGETS = {cls.name: cls for cls in (WineTarget, UnmanagedWineTarget, SystemFontsWineTarget,
                                      OpenboxWineTarget, LinuxTarget, OpenboxLinuxTarget, Xfwm4LinuxTarget,
                                      MutterLinuxTarget, KwinLinuxTarget, MutterWaylandLinuxTarget,
                                      KwinWaylandLinuxTarget, GnomeWaylandLinuxTarget,
                                      PlasmaWaylandLinuxTarget, GnomeX11LinuxTarget, XfceLinuxTarget,
                                      I3LinuxTarget)}


def make_target(options, display):
    programs = dict(p.split("=", 1) for p in options.program)
    cls = TARGETS[options.target]
    if issubclass(cls, WineTarget):
        prefix = options.prefix or os.path.join(options.work, f"prefix-{cls.name}")
        return cls(display, programs, prefix, options.probe)
    return cls(display, programs, options.work)


def run_scenario(scenario, stage):
    """Runs one scenario and tells how it went; a failure leaves a screenshot."""
    label = f"{scenario.__name__} [{stage.character.name}{f' {stage.dpi} DPI' if stage.dpi else ''}]"
    start = time.monotonic()
    try:
        scenario(stage)
        print(f"PASS {label} ({time.monotonic() - start:.1f} s)", flush=True)
        return True
    except Exception as failure:  # a failed scenario is reported, the others still run
        print(f"FAIL {label}: {failure}", flush=True)
        traceback.print_exc()
        try:
            stage.screenshot(f"FAILED-{scenario.__name__}")
        except Exception:
            pass
        return False
    finally:
        stage.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--target", required=True, choices=sorted(TARGETS))
    parser.add_argument("--program", action="append", default=[], help="CHARACTER=path")
    parser.add_argument("--probe")
    parser.add_argument("--version", help="the programs' version, which the version dialog shows")
    parser.add_argument("--work", required=True)
    parser.add_argument("--prefix", help="the Wine prefix (default: WORK/prefix)")
    parser.add_argument("--shots", help="where screenshots go (default: WORK/shots)")
    parser.add_argument("--characters", help="the character data the programs were built from "
                        "(default: the source tree's characters folder)")
    parser.add_argument("--only", action="append", default=[], help="run only scenarios with this name")
    parser.add_argument("--skip", action="append", default=[], help="leave out scenarios with this name")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--table", choices=("all", "dpi", "monitors"), default="all",
                        help="all: the shared and the target's scenarios; dpi: the display-scale ones; "
                        "monitors: those of a display split into monitors")
    parser.add_argument("--dpi", type=int, action="append", default=[],
                        help="run the scenarios at this display DPI (repeatable)")
    options = parser.parse_args()
    # The programs run from folders of their own: every path given here must hold from there.
    options.work = os.path.abspath(options.work)
    for name in ("probe", "prefix", "shots", "characters"):
        if getattr(options, name):
            setattr(options, name, os.path.abspath(getattr(options, name)))
    options.program = [f"{c}={os.path.abspath(p)}" for c, p in (p.split("=", 1) for p in options.program)]

    cls = TARGETS[options.target]
    table = {"all": cls.scenarios, "dpi": cls.dpi_scenarios, "monitors": cls.monitor_scenarios}[options.table]
    names = {f.__name__ for f, _ in table}
    unknown = sorted(set(options.only + options.skip) - names)
    if unknown:
        parser.error(f"{', '.join(unknown)}: no such scenario in the {options.table} table of "
                     f"{options.target} ({', '.join(sorted(names)) or 'empty'})")
    chosen = [(f, chars) for f, chars in table
              if (not options.only or f.__name__ in options.only) and f.__name__ not in options.skip]
    if not chosen:
        parser.error(f"the {options.table} table of {options.target} has no scenario to run")

    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not any(os.access(os.path.join(d, tool), os.X_OK) for d in os.environ.get("PATH", "").split(os.pathsep)):
            raise SystemExit(f"{tool} is missing (packages xvfb, xdotool, imagemagick)")

    # Ended from outside (a test driver's time limit): clean up as after the last scenario.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(f"ended by signal {number}"))
    shots = options.shots or os.path.join(options.work, "shots")
    os.makedirs(shots, exist_ok=True)
    for old in os.listdir(shots):  # only this run's pictures
        if old.endswith(".png"):
            os.remove(os.path.join(shots, old))
    runs = os.path.join(options.work, "runs")
    failures = []
    total = 0
    began = time.monotonic()
    # The monitors' table brings its own display; the others take Xvfb's one screen.
    monitors = options.table == "monitors"
    with xvfb.start(*(monitor_scenarios.DISPLAY_SIZE if monitors else ())) as display:
        os.environ["DISPLAY"] = display.name  # xdotool and ImageMagick follow it
        screen = harness.Screen(display.width, display.height, shots)
        target = make_target(options, display.name)
        target.version = options.version
        target.x.set_root_colour(harness.BACKGROUND)
        loaded = {}
        try:
            target.begin()
            if monitors:
                target.use_monitors(monitor_scenarios.MONITORS)
            for dpi in options.dpi or [None]:
                if dpi is not None:
                    target.use_dpi(dpi)
                scale = characters.scale_of_dpi(dpi) if dpi else 1
                for _ in range(options.repeat):
                    for scenario, chars in chosen:
                        for character_name in chars:
                            if character_name not in target.programs:
                                continue
                            key = (character_name, scale)
                            if key not in loaded:
                                loaded[key] = characters.Character(character_name, options.characters, scale)
                            total += 1
                            stage = harness.Stage(target, loaded[key], runs, screen,
                                                  scenario.__name__ + (f"-{dpi}dpi" if dpi else ""))
                            stage.dpi = dpi
                            if not run_scenario(scenario, stage):
                                failures.append(f"{scenario.__name__} [{character_name}"
                                                f"{f' {dpi} DPI' if dpi else ''}]")
        finally:
            target.end()
    print(f"{total - len(failures)} of {total} scenarios passed in {time.monotonic() - began:.0f} s")
    if failures:
        print("failed: " + ", ".join(failures))
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
