#!/usr/bin/env python3
"""The Windows programs under Wine paired with the toolkit's floors, built the same way, in a
virtual display of their own without a window manager:

  floor20  the program's inherent work in plain Win32: 20 shaped windows with their pictures,
           standing where OSSIO stands its bones with the shipped pose (bench/pose.py)
  floor    one empty Win32 window

Start-up until all windows are mapped is timed in interleaved pairs (OSSIO, floor, OSSIO,
floor, ...; wineserver already running), so that a noisy machine slows both alike; printed as
the median of the per-pair ratios and the middle half of them, and the same for the CPU time
spent by then (the program's, Wine's own processes' and the X server's), which waiting for a
busy machine's CPU does not lengthen. Then resident and private memory after start-up, CPU used
and wake-ups while idle for 10 s, and file sizes.

  bench/wine/bench.py [--build DIR] [--pairs N]
Builds the windows preset's programs and floors first unless --build names a finished build,
and the Linux benchmark's watcher (startwatch), which needs the linux preset's packages."""

import argparse
import os
import shutil
import signal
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
START_TIMEOUT = 60


def build_startwatch():
    """The watcher of the Linux benchmark, a Linux program: startwatch's path."""
    subprocess.run(["cmake", "--preset", "linux"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "linux", "--target", "startwatch"], cwd=SOURCE,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(SOURCE, "build", "linux", "bench", "startwatch")


def build(options):
    """The build folder; the floors are built by the same compiler with the programs' flags."""
    if options.build:
        return options.build
    subprocess.run(["cmake", "--preset", "windows"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "windows", "--target", "OSSIO", "OSSIA", "floor",
                    "floor20"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(SOURCE, "build", "windows")


def summary(mine, theirs):
    """(median ratio, first quartile, third quartile, program median, floor median)."""
    ratios = [a / b for a, b in zip(mine, theirs)]
    quartiles = statistics.quantiles(ratios, n=4)
    return (statistics.median(ratios), quartiles[0], quartiles[2], statistics.median(mine),
            statistics.median(theirs))


def paired(bench, program, floor, floor_windows, floor_args, pairs):
    """The start-up's summary, and its CPU time's."""
    times = {program: [], floor: []}
    cpu = {program: [], floor: []}
    for _ in range(pairs):
        for path, windows, args in ((program, 20, ()), (floor, floor_windows, floor_args)):
            pid, ms, cpu_ms = bench.start(path, windows, args)
            bench.stop(pid)
            times[path].append(ms)
            cpu[path].append(cpu_ms)
    return summary(times[program], times[floor]), summary(cpu[program], cpu[floor])


class Bench:
    """The programs run as the end-to-end tests run them under Wine, in a prefix of the bench's."""

    def __init__(self, out, display, startwatch):
        self.wine = WineTarget(display.name, {}, os.path.join(out, "prefix"), probe=None)
        self.display_pid = display.pid
        self.startwatch = startwatch

    def begin(self):
        self.wine.begin()

    def end(self):
        self.wine.end()

    def start(self, program, windows, args=()):
        """Starts the program; returns (process id, milliseconds until `windows` of its windows
        were mapped, CPU milliseconds by then: the program's, Wine's own processes' in the
        prefix and the X server's). Watched by startwatch, as MapNotify events. A start that
        shows too few windows in START_TIMEOUT seconds (it happened once in a few hundred
        starts of a loaded machine) is told, ended and made again, once."""
        for attempt in (1, 2):
            before = set(self.wine_processes())
            env = dict(self.wine.environment(), OSSIO_VIRTUAL_DISPLAY_PID=str(self.display_pid),
                       STARTWATCH_SERVER_PIDS=" ".join(str(pid) for pid in before))
            try:
                result = subprocess.run([self.startwatch, str(windows), *self.wine.command(program, args)],
                                        cwd=os.path.dirname(program), env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, check=True, timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                print(f"{os.path.basename(program)} showed fewer than {windows} windows in "
                      f"{START_TIMEOUT} s (attempt {attempt} of 2)", file=sys.stderr, flush=True)
                for pid in set(self.wine_processes()) - before:  # the stuck start, nothing else
                    self.stop(pid)
                continue
            pid, ms, cpu, _ = result.stdout.split()
            return int(pid), float(ms), float(cpu)
        raise RuntimeError(f"{program} did not show its windows")

    def wine_processes(self):
        """Wine's server and the programs Wine runs for itself in the bench's prefix."""
        wanted = f"WINEPREFIX={self.wine.prefix}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue  # gone meanwhile, or not ours to read
        return found

    @staticmethod
    def stop(pid):
        """Ends the program and waits until it has gone (or only its zombie is left: startwatch,
        its parent, has ended, and whoever inherited it reaps it in its own time)."""
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            return
        while True:
            try:
                with open(f"/proc/{pid}/stat") as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                        return
            except (FileNotFoundError, ProcessLookupError):
                return
            time.sleep(0.005)


def proc_field(pid, name, fields):
    total = 0
    with open(f"/proc/{pid}/{name}") as f:
        for line in f:
            key = line.split(":")[0]
            if key in fields:
                total += int(line.split()[1])
    return total


def wakeups(pid):
    """Context switches of all the process's threads: each is a wake-up or a preemption."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        total += proc_field(f"{pid}/task/{task}", "status",
                            {"voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"})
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

    startwatch = build_startwatch()
    display = xvfb.start()
    bench = Bench(out, display, startwatch)
    # The 20-window floor stands its windows where OSSIO stands its bones with the shipped pose.
    places = tuple(subprocess.run([sys.executable, os.path.join(HERE, "..", "pose.py"), "OSSIO"],
                                  check=True, capture_output=True, text=True).stdout.split())
    floor_args = {"floor20": places, "floor": ()}
    subjects = [(name, path, 20, ()) for name, path in programs.items()] + [
        ("floor20", floors["floor20"], 20, places), ("floor", floors["floor"], 1, ())]
    rows = {label: {} for label, _, _, _ in subjects}
    starts = {}
    try:
        bench.begin()
        for label, path, windows, args in subjects:  # warm: the first start loads Wine's DLLs
            bench.stop(bench.start(path, windows, args)[0])
        for floor, windows in (("floor20", 20), ("floor", 1)):
            starts[floor] = paired(bench, programs["OSSIO"], floors[floor], windows, floor_args[floor],
                                   options.pairs)
        # All four at once for the rest: memory after start-up, then the idle stretch.
        running = {label: bench.start(path, windows, args)[0] for label, path, windows, args in subjects}
        time.sleep(0.5)  # the pictures drawn; the programs are idle from here on
        cpu0 = {label: cpu_ms(pid) for label, pid in running.items()}
        wake0 = {label: wakeups(pid) for label, pid in running.items()}
        time.sleep(IDLE_SECONDS)  # the measured stretch itself
        for label, pid in running.items():
            rows[label]["idle"] = cpu_ms(pid) - cpu0[label]
            rows[label]["wakeups"] = wakeups(pid) - wake0[label]
            rows[label]["rss"] = proc_field(pid, "status", {"VmRSS"})
            rows[label]["private"] = proc_field(pid, "smaps_rollup", {"Private_Clean", "Private_Dirty"})
            bench.stop(pid)
        for label, path, _, _ in subjects:
            rows[label]["size"] = os.path.getsize(path)
    finally:
        bench.end()
        display.stop()

    print()
    print(f"start-up to all windows shown under Wine, {options.pairs} interleaved pairs each "
          "(median ratio, middle half):")
    for kind, title in ((0, None), (1, "CPU time by then, the program's, Wine's own processes' and "
                                       "the X server's, same pairs:")):
        if title:
            print(title)
        for floor, what in (("floor20", "20 windows"), ("floor", "1 window")):
            ratio, q1, q3, mine, theirs = starts[floor][kind]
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
    row(f"wake-ups while idle {IDLE_SECONDS} s", "wakeups")
    row("program file, bytes", "size")


if __name__ == "__main__":
    main()
