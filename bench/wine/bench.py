#!/usr/bin/env python3
"""The Windows programs under Wine paired with the toolkit's floors, built the same way, in a
virtual display of their own without a window manager:

  floor20  the program's inherent work in plain Win32: 20 shaped windows with their pictures
  floor    one empty Win32 window

Start-up until all windows are shown is timed in interleaved pairs (OSSIO, floor, OSSIO,
floor, ...; wineserver already running), so that a noisy machine slows both alike; printed as
the median of the per-pair ratios and the middle half of them. Then resident and private memory
after start-up, CPU used while idle for 10 s, and file sizes.

  bench/wine/bench.py [--build DIR] [--pairs N]
Builds the windows preset's programs and floors first unless --build names a finished build."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import xvfb  # noqa: E402
from wine_target import WineTarget  # noqa: E402

IDLE_SECONDS = 10


def build(options):
    """The build folder; the floors are built by the same compiler with the programs' flags."""
    if options.build:
        return options.build
    subprocess.run(["cmake", "--preset", "windows"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "windows", "--target", "OSSIO", "OSSIA", "floor",
                    "floor20"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(SOURCE, "build", "windows")


def paired(bench, program, floor, floor_windows, pairs):
    """(median ratio, first quartile, third quartile, program median ms, floor median ms)."""
    ratios, mine, theirs = [], [], []
    for _ in range(pairs):
        times = []
        for path, windows in ((program, 20), (floor, floor_windows)):
            process, seconds = bench.start(path, windows)
            bench.stop(process)
            times.append(seconds * 1000)
        mine.append(times[0])
        theirs.append(times[1])
        ratios.append(times[0] / times[1])
    quartiles = statistics.quantiles(ratios, n=4)
    return (statistics.median(ratios), quartiles[0], quartiles[2], statistics.median(mine),
            statistics.median(theirs))


class Bench:
    """The programs run as the end-to-end tests run them under Wine, in a prefix of the bench's."""

    def __init__(self, out, display):
        self.wine = WineTarget(display, {}, os.path.join(out, "prefix"), probe=None)

    def begin(self):
        self.wine.begin()

    def end(self):
        self.wine.end()

    def start(self, program, windows):
        """Starts the program; returns (process, seconds until `windows` of its windows were
        viewable), watching the display every millisecond or so."""
        began = time.monotonic()
        process = subprocess.Popen(self.wine.command(program, ()), cwd=os.path.dirname(program),
                                   env=self.wine.environment(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        while True:
            if sum(1 for w in self.wine.x.top_levels() if w.pid == process.pid and w.width > 1) >= windows:
                return process, time.monotonic() - began
            if process.poll() is not None:
                raise RuntimeError(f"{program} ended at start")
            time.sleep(0.001)

    @staticmethod
    def stop(process):
        process.kill()
        process.wait()


def proc_field(pid, name, fields):
    total = 0
    with open(f"/proc/{pid}/{name}") as f:
        for line in f:
            key = line.split(":")[0]
            if key in fields:
                total += int(line.split()[1])
    return total


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        parts = f.read().rsplit(")", 1)[1].split()
    ticks = int(parts[11]) + int(parts[12])  # utime, stime
    return ticks * 1000 / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", help="a windows build folder holding bin/OSSIO.exe and bin/OSSIA.exe")
    parser.add_argument("--pairs", type=int, default=int(os.environ.get("PAIRS", 31)))
    options = parser.parse_args()

    build_dir = build(options)
    out = os.path.join(SOURCE, "build", "bench-wine")
    os.makedirs(out, exist_ok=True)
    programs = {}
    for name in ("OSSIO", "OSSIA"):
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        programs[name] = shutil.copy2(os.path.join(build_dir, "bin", f"{name}.exe"), folder)
        shutil.copy2(os.path.join(SOURCE, "characters", name, f"{name}.ini"), folder)
    floors = {}
    for name in ("floor", "floor20"):
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        floors[name] = shutil.copy2(os.path.join(build_dir, "bench", f"{name}.exe"), folder)

    display = xvfb.start()
    bench = Bench(out, display.name)
    subjects = [(name, path, 20) for name, path in programs.items()] + [
        ("floor20", floors["floor20"], 20), ("floor", floors["floor"], 1)]
    rows = {label: {} for label, _, _ in subjects}
    starts = {}
    try:
        bench.begin()
        for label, path, windows in subjects:  # warm: the first start of a program loads Wine's DLLs
            process, _ = bench.start(path, windows)
            bench.stop(process)
        for floor, windows in (("floor20", 20), ("floor", 1)):
            starts[floor] = paired(bench, programs["OSSIO"], floors[floor], windows, options.pairs)
        # All three at once for the rest: memory after start-up, then the idle stretch.
        running = {label: bench.start(path, windows)[0] for label, path, windows in subjects}
        time.sleep(0.5)  # the pictures drawn; the programs are idle from here on
        cpu0 = {label: cpu_ms(p.pid) for label, p in running.items()}
        time.sleep(IDLE_SECONDS)  # the measured stretch itself
        for label, process in running.items():
            rows[label]["idle"] = cpu_ms(process.pid) - cpu0[label]
            rows[label]["rss"] = proc_field(process.pid, "status", {"VmRSS"})
            rows[label]["private"] = proc_field(process.pid, "smaps_rollup", {"Private_Clean", "Private_Dirty"})
            bench.stop(process)
        for label, path, _ in subjects:
            rows[label]["size"] = os.path.getsize(path)
    finally:
        bench.end()
        display.stop()

    print()
    print(f"start-up to all windows shown under Wine, {options.pairs} interleaved pairs each "
          "(median ratio, middle half):")
    for floor, what in (("floor20", "20 windows"), ("floor", "1 window")):
        ratio, q1, q3, mine, theirs = starts[floor]
        print(f"  OSSIO / {floor} ({what}): {ratio:.3f}  [{q1:.3f} .. {q3:.3f}]   "
              f"medians {mine:.1f} ms / {theirs:.1f} ms")
    print()
    labels = ("OSSIO", "OSSIA", "floor20", "floor")
    print(f"{'':38} " + " ".join(f"{label:>10}" for label in labels) + f" {'OSSIO/floor20':>14}")

    def row(title, key, fmt="{:.0f}"):
        values = [rows[label][key] for label in labels]
        ratio = f"{values[0] / values[2]:.2f}" if values[2] else "-"
        print(f"{title:38} " + " ".join(f"{fmt.format(v):>10}" for v in values) + f" {ratio:>14}")

    row("resident memory (RSS), KiB", "rss")
    row("private memory, KiB", "private")
    row(f"CPU while idle {IDLE_SECONDS} s, ms", "idle")
    row("program file, bytes", "size")


if __name__ == "__main__":
    main()
