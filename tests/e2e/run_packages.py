#!/usr/bin/env python3
"""Tries the packages a user installs, as the user would, in a virtual X display of its own.

  run_packages.py --deb ossio_VERSION_amd64.deb --zip OSSIO-VERSION-windows.zip
                  --installer OSSIO-VERSION-setup.exe --work DIR [--prefix WINEPREFIX]

The Debian package: lintian finds no error or warning, its desktop entries and AppStream
metainfo validate; installed with apt-get (as root), ossio and ossia start from /usr/bin at
the shipped pose and keep their settings in ~/.config/<program>/; removed, nothing of it is
left. The zip: its files in one folder; unpacked into a fresh folder, OSSIO.exe and OSSIA.exe
start there under Wine at the pose that comes with them, and Exit writes the settings file
beside them. The installer, under Wine in a fresh prefix of its own (WORK/prefix-installer):
installed silently for the user, its files, shortcuts and installed-apps entry are there and
the programs keep their pose beside themselves; installed again, the saved poses stay and the
Startup shortcuts are those chosen; while a program runs, the installer and the uninstaller
change nothing; after the uninstaller only the poses are left.
Exit code 0 when every check passed."""

import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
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
from waiting import STEP_TIMEOUT, wait_until  # noqa: E402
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


def zip_folder(archive):
    """The one folder the zip holds its files in: named as the zip."""
    return os.path.splitext(os.path.basename(archive))[0]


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

    def program_file(self, character):
        return os.path.join(zip_folder(self.archive), f"{character}.exe")

    def settings_file(self, character, folder):
        return os.path.join(folder, zip_folder(self.archive), f"{character}.ini")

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
# What the zip and the installer bring: the programs, their shipped poses and two texts.
WINDOWS_FILES = sorted([f"{c}.exe" for c in BOTH] + [f"{c}.ini" for c in BOTH] + ["README.txt", "LICENSE.txt"])


def check_zip_contents(archive):
    folder = zip_folder(archive)
    with zipfile.ZipFile(archive) as z:
        names = sorted(name for name in z.namelist() if not name.endswith("/"))
        expected = [f"{folder}/{name}" for name in WINDOWS_FILES]
        expect(names == expected, f"the zip holds {names}, expected {expected}")
        for name in BOTH:
            with open(characters.Character(name).shipped_pose_file, "rb") as f:
                expect(z.read(f"{folder}/{name}.ini") == f.read(), f"{name}.ini is not the shipped pose")
        for text in ("README.txt", "LICENSE.txt"):
            data = z.read(f"{folder}/{text}")
            # As Notepad reads them on every Windows: UTF-8 with its mark, CRLF line ends.
            expect(data.startswith(b"\xef\xbb\xbf"), f"{text} has no UTF-8 mark")
            data.decode("utf-8")
            expect(b"\n" not in data.replace(b"\r\n", b""), f"{text} has lines without CR")


def try_zip(report, archive, display, screen, work, prefix):
    report.attempt("zip contents", lambda: check_zip_contents(archive))
    try_programs(report, UnpackedZipTarget(display, os.path.abspath(archive), prefix), screen, work)


# -- the Windows installer ---------------------------------------------------------------------
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OSSIO"


def shortcut_target(path):
    """Where a shell link (.lnk) points: the local path of its target (MS-SHLLINK's LinkInfo)."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76  # after the header
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        return None
    base = at + struct.unpack_from("<I", data, at + 16)[0]  # LocalBasePathOffset
    return data[base:data.index(b"\0", base)].decode("cp932")


def exported_key(target, key):
    """A registry key's values as `reg export` writes them ({name: str or int}); None if the key
    is missing."""
    exported = os.path.join(target.prefix, "drive_c", "key.reg")
    code, _ = target.call("reg", "export", key, target.windows_path(exported), "/y")
    if code != 0:
        return None
    with open(exported, "rb") as f:
        text = f.read().decode("utf-16")
    os.remove(exported)
    values = {}
    for line in text.splitlines():
        match = re.fullmatch(r'"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-fA-F]{8}))', line)
        if match:
            name, string, dword = match.groups()
            unescape = lambda v: re.sub(r"\\(.)", r"\1", v)  # noqa: E731
            values[unescape(name)] = unescape(string) if dword is None else int(dword, 16)
    return values


class InstalledWineTarget(wine_target.WineTarget):
    """OSSIO.exe and OSSIA.exe where the installer puts them, in a Wine prefix of their own."""

    name = "installer"

    def __init__(self, display, installer, prefix):
        super().__init__(display, {c: f"{c}.exe" for c in BOTH}, prefix, probe=None)
        self.installer = installer

    def call(self, *arguments, timeout=300):
        """Runs a Windows program to its end: (exit code, what it printed). The output goes
        through a file: the first program of a prefix starts Wine's own services, which keep
        a pipe open long after it ended."""
        with tempfile.TemporaryFile() as output:
            code = subprocess.run(self._wine(*arguments), env=self.environment(), stdout=output,
                                  stderr=subprocess.STDOUT, timeout=timeout).returncode
            output.seek(0)
            return code, output.read().decode("utf-8", "replace")

    def profile(self, *parts):
        """A folder of the user's profile, as a path here: Wine names the profile after the user."""
        users = os.path.join(self.prefix, "drive_c", "users")
        (user,) = [u for u in os.listdir(users) if u != "Public"]
        return os.path.join(users, user, *parts)

    @property
    def folder(self):
        return self.profile("AppData", "Local", "Programs", "OSSIO")

    def start_menu(self, *parts):
        return self.profile("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", *parts)

    def startup_shortcuts(self):
        """The shortcuts in the user's Startup folder (Wine spells it StartUp): {file name: path}."""
        menu = self.start_menu()
        found = [f for f in os.listdir(menu) if f.lower() == "startup"] if os.path.isdir(menu) else []
        folder = os.path.join(menu, found[0]) if found else None
        return {f: os.path.join(folder, f) for f in os.listdir(folder)} if folder else {}

    def windows_path(self, path):
        return "C:\\" + os.path.relpath(path, os.path.join(self.prefix, "drive_c")).replace("/", "\\")

    def program_path(self, name):
        return self.windows_path(os.path.join(self.folder, f"{name}.exe"))

    def run_installer(self, *arguments):
        return self.call(self.installer, "/S", *arguments)[0]

    def prepare(self, character, folder):
        os.makedirs(folder, exist_ok=True)  # the stage's own; the program is installed

    def settings_file(self, character, folder):
        return os.path.join(self.folder, f"{character}.ini")

    def start(self, character, folder, args=()):
        process = subprocess.Popen(self.command(os.path.join(self.folder, f"{character}.exe"), args),
                                   cwd=self.folder, env=self.environment(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return target.Running(process, self.folder)

    def left_alone(self, character):
        return {}

    def apps_list(self):
        """The installed apps as Wine's own list shows them: key|||name lines."""
        code, listed = self.call("uninstaller", "--list", timeout=120)
        expect(code == 0, f"uninstaller --list ended with {code}: {listed}")
        return listed.splitlines()


def points_to(link, program):
    to = shortcut_target(link)
    return to is not None and to.lower() == program.lower()


def check_installed(target, version, maker, homepage, archive, poses, startup):
    """The files (those of the zip, the poses as given), the Start-menu shortcuts, the
    installed-apps entry and, of the programs in startup, the Startup shortcuts."""
    files = sorted(os.listdir(target.folder))
    expect(files == sorted(WINDOWS_FILES + ["uninstall.exe"]), f"installed: {files}")
    with zipfile.ZipFile(archive) as z:
        for name in WINDOWS_FILES:
            with open(os.path.join(target.folder, name), "rb") as f:
                wanted = poses.get(name) or z.read(f"{zip_folder(archive)}/{name}")
                expect(f.read() == wanted, f"the installed {name} is not the one expected")
    for name in BOTH:
        link = target.start_menu(f"{name}.lnk")
        expect(os.path.isfile(link), f"no Start-menu shortcut {link}")
        expect(points_to(link, target.program_path(name)), f"{link} points to {shortcut_target(link)}")
    shortcuts = target.startup_shortcuts()
    expect(sorted(shortcuts) == sorted(f"{name}.lnk" for name in startup),
           f"Startup shortcuts {sorted(shortcuts)}, expected those of {startup}")
    for name in startup:
        link = shortcuts[f"{name}.lnk"]
        expect(points_to(link, target.program_path(name)), f"{link} points to {shortcut_target(link)}")

    entry = exported_key(target, UNINSTALL_KEY)
    expect(entry is not None, f"no installed-apps entry {UNINSTALL_KEY}")
    folder = target.windows_path(target.folder)
    expected = {"DisplayName": " / ".join(BOTH), "DisplayVersion": version, "Publisher": maker,
                "DisplayIcon": f"{target.program_path('OSSIO')},0", "InstallLocation": folder,
                "URLInfoAbout": homepage,
                "UninstallString": f'"{folder}\\uninstall.exe"',
                "QuietUninstallString": f'"{folder}\\uninstall.exe" /S'}
    differing = {k: (entry.get(k), v) for k, v in expected.items() if entry.get(k) != v}
    expect(not differing, f"the installed-apps entry differs (seen, expected): {differing}")
    size = sum(os.path.getsize(os.path.join(target.folder, f)) for f in files) // 1024
    expect(abs(entry.get("EstimatedSize", -9) - size) <= 1,
           f"the entry's size {entry.get('EstimatedSize')} KiB, the files' {size} KiB")
    listed = target.apps_list()
    expect(f"OSSIO|||{expected['DisplayName']}" in listed, f"the apps list: {listed}")


def saved_poses(target):
    """The settings files beside the installed programs: {file name: contents}."""
    poses = {}
    for name in BOTH:
        path = target.settings_file(name, None)
        with open(path, "rb") as f:
            poses[os.path.basename(path)] = f.read()
    return poses


def what_is_installed(target):
    """The installed files with their contents, the shortcuts and the entry."""
    folder = {}
    for name in os.listdir(target.folder):
        with open(os.path.join(target.folder, name), "rb") as f:
            folder[name] = f.read()
    shortcuts = sorted(n for n in BOTH if os.path.isfile(target.start_menu(f"{n}.lnk")))
    return folder, shortcuts, sorted(target.startup_shortcuts()), exported_key(target, UNINSTALL_KEY)


def a_running_program_stops_them(target, screen, work):
    """With OSSIA running, the installer and the uninstaller (run in place, so that it returns
    when done) fail and change nothing."""
    before = what_is_installed(target)
    stage = harness.Stage(target, characters.Character("OSSIA"), os.path.join(work, "runs-installer"), screen,
                          "running")
    try:
        stage.start(shipped_pose=False)
        code = target.run_installer("/STARTUP=OSSIA")
        expect(code != 0, "the installer reported success while OSSIA ran")
        expect(what_is_installed(target) == before, "the installer changed the installation while OSSIA ran")
        code, _ = target.call(os.path.join(target.folder, "uninstall.exe"), "/S",
                              f"_?={target.windows_path(target.folder)}")
        expect(code != 0, "the uninstaller reported success while OSSIA ran")
        expect(what_is_installed(target) == before, "the uninstaller changed the installation while OSSIA ran")
    finally:
        stage.close()


def uninstall_leaves_only_the_poses(target, poses):
    """The installed-apps entry's own quiet command, as the apps list runs it; the uninstaller
    goes on from a copy of itself, so its end is waited for: the folder down to the poses."""
    entry = exported_key(target, UNINSTALL_KEY)
    expect(entry is not None, "no installed-apps entry to uninstall by")
    command = entry["QuietUninstallString"]
    program, arguments = re.fullmatch(r'"([^"]+)"\s*(.*)', command).groups()
    code, output = target.call(program, *arguments.split())
    expect(code == 0, f"{command} ended with {code}: {output}")
    left = sorted(poses)
    wait_until(lambda: sorted(os.listdir(target.folder)) == left or (False, os.listdir(target.folder)),
               STEP_TIMEOUT, "the uninstaller to leave only the poses")
    wait_until(lambda: exported_key(target, UNINSTALL_KEY) is None, STEP_TIMEOUT, "the entry to go")
    expect(saved_poses(target) == poses, "a saved pose changed")
    for name in BOTH:
        expect(not os.path.lexists(target.start_menu(f"{name}.lnk")), f"{name}'s Start-menu shortcut is left")
    expect(not target.startup_shortcuts(), f"Startup shortcuts left: {sorted(target.startup_shortcuts())}")
    listed = target.apps_list()
    expect(not any(line.startswith("OSSIO|||") for line in listed), f"the apps list still has it: {listed}")


def licence_maker():
    """The maker as the licence's copyright line names it (the build takes it from there too)."""
    with open(os.path.join(characters.SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
        line = next(line for line in f if line.startswith("Copyright (c) "))
    return re.sub(r"^Copyright \(c\) [0-9, -]+ ", "", line).strip()


def project_homepage():
    """The home page project() names."""
    with open(os.path.join(characters.SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r'HOMEPAGE_URL "([^"]+)"', f.read()).group(1)


# Installs over the first, with the Startup shortcuts they ask for, and those there are after.
STARTUP_INSTALLS = [
    (("/STARTUP=OSSIO",), ("OSSIO",)),
    ((), ("OSSIO",)),  # an install that does not say keeps the choice
    (("/STARTUP=OSSIO,OSSIA",), BOTH),
    (("/STARTUP=",), ()),
    (("/STARTUP=OSSIA",), ("OSSIA",)),
]


def try_installer(report, installer, display, screen, work, archive):
    version = re.search(r"-([0-9][0-9.]*)-setup\.exe$", installer).group(1)
    details = (version, licence_maker(), project_homepage(), archive)
    prefix = os.path.join(work, "prefix-installer")
    shutil.rmtree(prefix, ignore_errors=True)  # fresh, so that all an install leaves is its own
    target = InstalledWineTarget(display, os.path.abspath(installer), prefix)
    target.begin()
    try:
        def install():
            code = target.run_installer()
            expect(code == 0, f"the silent install ended with {code}")
            check_installed(target, *details, poses={}, startup=())
        if not report.attempt("installer: a silent install for the user", install):
            return
        for name in BOTH:
            stage = harness.Stage(target, characters.Character(name), os.path.join(work, "runs-installer"),
                                  screen, "installed")
            try:
                report.attempt(f"installer [{name}]: starts at the shipped pose, keeps its pose beside itself",
                               lambda: stands_and_keeps_its_pose(stage),
                               lambda: stage.screenshot("FAILED-installer"))
            finally:
                stage.close()
        poses = saved_poses(target)

        def again_with_startup():
            with zipfile.ZipFile(archive) as z:
                expect(all(z.read(f"{zip_folder(archive)}/{name}") != pose for name, pose in poses.items()),
                       "a saved pose is the shipped one: nothing would show it kept")
            for arguments, startup in STARTUP_INSTALLS:
                code = target.run_installer(*arguments)
                expect(code == 0, f"the install {arguments} ended with {code}")
                check_installed(target, *details, poses=poses, startup=startup)
        report.attempt("installer: again, Startup shortcuts only as chosen, the saved poses kept",
                       again_with_startup)
        report.attempt("installer: a running program stops the installer and the uninstaller",
                       lambda: a_running_program_stops_them(target, screen, work))
        report.attempt("installer: the uninstaller leaves only the saved poses",
                       lambda: uninstall_leaves_only_the_poses(target, poses))
    finally:
        target.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--deb")
    parser.add_argument("--zip")
    parser.add_argument("--installer")
    parser.add_argument("--work", required=True)
    parser.add_argument("--prefix", help="the Wine prefix, made on first use (default: WORK/prefix)")
    options = parser.parse_args()
    if not options.deb and not options.zip and not options.installer:
        parser.error("nothing to try: give --deb, --zip, --installer or several")
    if options.installer and not options.zip:
        parser.error("--installer needs --zip: the installed files are checked against the zip's")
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
        if options.installer:
            try_installer(report, options.installer, name, screen, work, options.zip)
    finally:
        xserver.close()
        display.stop()
    failed = f"; failed: {', '.join(report.failures)}" if report.failures else ""
    print(f"packages tried in {time.monotonic() - began:.0f} s{failed}")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
