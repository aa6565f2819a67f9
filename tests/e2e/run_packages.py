#!/usr/bin/env python3
"""Tries the packages a user installs, as the user would, in a virtual X display of its own.

  run_packages.py --deb ossio_VERSION_amd64.deb --zip OSSIO-VERSION-windows.zip --work DIR
                  [--prefix WINEPREFIX]

The Debian package: lintian finds no error or warning, its desktop entries and AppStream
metainfo validate; installed with apt-get (as root), ossio and ossia start from /usr/bin at
the shipped pose and keep their settings in ~/.config/<program>/; removed, nothing of it is
left. The zip: unpacked into a fresh folder, OSSIO.exe and OSSIA.exe start there under Wine at
the pose that comes with them, and Exit writes the settings file beside them.
Exit code 0 when every check passed."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import character as characters  # noqa: E402
import harness  # noqa: E402
import linux_target  # noqa: E402
import scenarios  # noqa: E402
import settings_file  # noqa: E402
import target  # noqa: E402
import wine_target  # noqa: E402
import x11  # noqa: E402
import xvfb  # noqa: E402

BOTH = ("OSSIO", "OSSIA")
PACKAGE = "ossio"
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120"]


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def run(*command, **options):
    """Runs a command; a failure names it and shows what it printed."""
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with {result.returncode}:\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


# -- the programs as the packages put them ---------------------------------------------------
class InstalledTarget(linux_target.LinuxTarget):
    """ossio and ossia as the Debian package installs them, each run with a home of its own."""

    name = "installed"

    def __init__(self, display, work):
        super().__init__(display, {c: f"/usr/bin/{c.lower()}" for c in BOTH}, work)

    @staticmethod
    def home(folder):
        return os.path.join(folder, "home")

    def prepare(self, character, folder):
        os.makedirs(self.home(folder))

    def settings_file(self, character, folder):
        return os.path.join(self.home(folder), ".config", character.lower(), f"{character}.ini")

    def start(self, character, folder, args=()):
        env = self.environment()
        env["HOME"] = self.home(folder)
        process = subprocess.Popen([self.programs[character], *args], cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return target.Running(process, folder)

    def left_alone(self, character):
        """Files a run must not change: nothing beside the program (None), the installed pose as
        shipped."""
        name = character.name
        return {f"/usr/bin/{name}.ini": None,
                f"/usr/share/{name.lower()}/{name}.ini": character.shipped_pose_file}


class UnpackedZipTarget(wine_target.WineTarget):
    """OSSIO.exe and OSSIA.exe run where the zip was unpacked, a fresh folder for each stage."""

    name = "zip"

    def __init__(self, display, archive, prefix):
        super().__init__(display, {c: f"{c}.exe" for c in BOTH}, prefix, probe=None)
        self.archive = archive

    def prepare(self, character, folder):
        os.makedirs(folder)
        with zipfile.ZipFile(self.archive) as archive:
            archive.extractall(folder)

    def left_alone(self, character):
        return {}


# -- what both packages must do ---------------------------------------------------------------
def first_start_stands_at_the_shipped_pose(stage):
    """The first start stands the figure at the shipped pose, which is then the settings file
    (seeded from the installed pose, or unpacked beside the program)."""
    with open(stage.character.shipped_pose_file, "rb") as f:
        shipped = f.read()
    stage.prepare()
    instance = stage.adopt(stage.target.start(stage.character.name, stage.folder))
    instance.wait_started(stage.character.pose_positions(settings_file.parse(shipped)))
    scenarios.settle_screen(stage, instance, instance.last, f"{stage.target.name}-first-start")
    stored = stage.target.settings_file(stage.character.name, stage.folder)
    expect(os.path.isfile(stored), f"no settings file {stored} after the first start")
    with open(stored, "rb") as f:
        expect(f.read() == shipped, f"{stored} is not the shipped pose")
    instance.exit()


def exit_stores_the_skull(stage):
    """In the folder the first start used: the shared scenario, then nothing written elsewhere."""
    scenarios.exit_stores_the_skull_and_the_next_start_stands_there(stage)
    for path, shipped in stage.target.left_alone(stage.character).items():
        if shipped is None:
            expect(not os.path.exists(path), f"{path} was written")
        else:
            with open(path, "rb") as a, open(shipped, "rb") as b:
                expect(a.read() == b.read(), f"{path} changed")


def stands_and_keeps_its_pose(stage):
    first_start_stands_at_the_shipped_pose(stage)
    exit_stores_the_skull(stage)


class Report:
    """PASS or FAIL for each step; a failed step is reported and the next steps still run."""

    def __init__(self):
        self.failures = []

    def attempt(self, label, action, on_failure=None):
        try:
            action()
        except Exception as failure:
            self.failures.append(label)
            print(f"FAIL {label}: {failure}", flush=True)
            traceback.print_exc()
            if on_failure:
                try:
                    on_failure()
                except Exception:
                    pass
            return False
        print(f"PASS {label}", flush=True)
        return True


def try_programs(report, target, screen, work):
    """Both programs, each on a stage of its own: the first start, then Exit."""
    target.begin()
    try:
        for name in BOTH:
            stage = harness.Stage(target, characters.Character(name),
                                  os.path.join(work, f"runs-{target.name}"), screen, "package")
            try:
                report.attempt(f"{target.name} [{name}]", lambda: stands_and_keeps_its_pose(stage),
                               lambda: stage.screenshot(f"FAILED-{target.name}"))
            finally:
                stage.close()
    finally:
        target.end()


# -- the Debian package -----------------------------------------------------------------------
def check_deb_contents(deb, work):
    """lintian, the desktop entries, the metainfo and the dependencies, before installing."""
    # Warnings fail too: one that is kept needs a lintian override in the package, with its reason.
    run("lintian", "--fail-on", "error,warning", deb)
    contents = os.path.join(work, "deb-contents")
    shutil.rmtree(contents, ignore_errors=True)
    run("dpkg-deb", "-x", deb, contents)
    share = os.path.join(contents, "usr", "share")
    entries = sorted(os.path.join(share, "applications", f"{c.lower()}.desktop") for c in BOTH)
    run("desktop-file-validate", *entries)
    metainfo = sorted(os.path.join(share, "metainfo", f) for f in os.listdir(os.path.join(share, "metainfo")))
    expect(len(metainfo) == len(BOTH), f"metainfo files: {metainfo}")
    run("appstreamcli", "validate", "--no-net", *metainfo)
    package = run("dpkg-deb", "-f", deb, "Package").strip()
    expect(package == PACKAGE, f"not the package {PACKAGE}: {package}")
    depends = [alternatives.split("|") for alternatives in run("dpkg-deb", "-f", deb, "Depends").split(",")]
    names = [[name.split("(")[0].strip() for name in alternatives] for alternatives in depends]
    expect(any("libqt6widgets6" in alternatives for alternatives in names), f"no Qt 6 in Depends: {names}")
    # Without a Japanese font the menu shows empty boxes, so one is a dependency, not a
    # recommendation that installs without recommends leave out.
    expect(any("fonts-japanese-gothic" in alternatives for alternatives in names),
           f"no Japanese Gothic font in Depends: {names}")


def installed_status():
    result = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", PACKAGE], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else "unknown"


def paths_of(deb):
    """The package's files and folders, as absolute paths."""
    paths = []
    for line in run("dpkg-deb", "--contents", deb).splitlines():
        path = line.split(None, 5)[5].split(" -> ")[0]
        path = "/" + path.lstrip("./").rstrip("/")
        if path != "/":
            paths.append(path)
    return paths


def check_removed(paths):
    """Removed, the package leaves no file and no folder of its own; folders it shared with other
    packages (/usr/share/icons/hicolor/...) may stay."""
    expect(installed_status() in ("not-installed", "unknown"), f"dpkg still knows {PACKAGE}: {installed_status()}")
    files = [p for p in paths if os.path.lexists(p) and not os.path.isdir(p)]
    expect(not files, f"files left: {files}")
    folders = [p for p in paths if os.path.isdir(p)]
    if folders:
        owned = subprocess.run(["dpkg-query", "-S", *folders], capture_output=True, text=True).stdout
        shared = {line.split(": ", 1)[1] for line in owned.splitlines() if ": " in line}
        left = [p for p in folders if p not in shared]
        expect(not left, f"folders left that no other package holds: {left}")


def install(deb):
    run(*APT, "install", os.path.abspath(deb), env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    expect(installed_status() == "installed", f"after apt-get install: {installed_status()}")


def remove(paths):
    run(*APT, "remove", PACKAGE, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    check_removed(paths)


def try_deb(report, deb, display, screen, work):
    report.attempt("deb contents (lintian, desktop entries, metainfo, dependencies)",
                   lambda: check_deb_contents(deb, work))
    if os.geteuid() != 0:
        print("SKIP deb install: apt-get installs only as root (the test command runs as root)", flush=True)
        return
    before = installed_status()
    if before not in ("not-installed", "unknown"):
        # The test would replace that installation and remove it.
        report.attempt("deb install", lambda: expect(False, f"{PACKAGE} is installed already ({before})"))
        return
    paths = paths_of(deb)
    try:
        if report.attempt("deb install", lambda: install(deb)):
            try_programs(report, InstalledTarget(display, work), screen, work)
    finally:
        report.attempt("deb removal leaves nothing", lambda: remove(paths))


# -- the Windows zip --------------------------------------------------------------------------
def check_zip_contents(archive):
    with zipfile.ZipFile(archive) as z:
        names = sorted(z.namelist())
        expected = sorted([f"{c}.exe" for c in BOTH] + [f"{c}.ini" for c in BOTH] + ["README.txt", "LICENSE.txt"])
        expect(names == expected, f"the zip holds {names}, expected {expected}")
        for name in BOTH:
            with open(characters.Character(name).shipped_pose_file, "rb") as f:
                expect(z.read(f"{name}.ini") == f.read(), f"{name}.ini is not the shipped pose")
        for text in ("README.txt", "LICENSE.txt"):
            data = z.read(text)
            # As Notepad reads them on every Windows: UTF-8 with its mark, CRLF line ends.
            expect(data.startswith(b"\xef\xbb\xbf"), f"{text} has no UTF-8 mark")
            data.decode("utf-8")
            expect(b"\n" not in data.replace(b"\r\n", b""), f"{text} has lines without CR")


def try_zip(report, archive, display, screen, work, prefix):
    report.attempt("zip contents", lambda: check_zip_contents(archive))
    try_programs(report, UnpackedZipTarget(display, os.path.abspath(archive), prefix), screen, work)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--deb")
    parser.add_argument("--zip")
    parser.add_argument("--work", required=True)
    parser.add_argument("--prefix", help="the Wine prefix, made on first use (default: WORK/prefix)")
    options = parser.parse_args()
    if not options.deb and not options.zip:
        parser.error("nothing to try: give --deb, --zip or both")
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    prefix = os.path.abspath(options.prefix or os.path.join(work, "prefix"))

    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(f"ended by signal {number}"))
    display = xvfb.start()
    name = display.name
    os.environ["DISPLAY"] = name  # xdotool and ImageMagick follow it
    xserver = x11.Display(name)
    xserver.set_root_colour(harness.BACKGROUND)
    shots = os.path.join(work, "shots")
    shutil.rmtree(shots, ignore_errors=True)  # only this run's pictures
    screen = harness.Screen(display.width, display.height, shots)
    began = time.monotonic()
    report = Report()
    try:
        if options.deb:
            try_deb(report, options.deb, name, screen, work)
        if options.zip:
            try_zip(report, options.zip, name, screen, work, prefix)
    finally:
        xserver.close()
        display.stop()
    failed = f"; failed: {', '.join(report.failures)}" if report.failures else ""
    print(f"packages tried in {time.monotonic() - began:.0f} s{failed}")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
