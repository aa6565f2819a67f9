"""Scenarios of the Linux programs alone: the platform's own ending of the program, and an
installed program, whose folder the user cannot write, keeping its pose in the user's
configuration folder."""

import os
import shutil
import signal
import subprocess

import character as characters
import harness
import targets
from character import SKULL
from harness import STEP_TIMEOUT
from session import wait_until

NOBODY = 65534


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def platform_end_closes_everything_and_saves_nothing(stage):
    """The session's end or a signal runs the shutdown: every window goes, nothing is written."""
    settings_file = stage.target.settings_file(stage.character.name, stage.folder)
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        instance = stage.start()
        with open(settings_file, "rb") as f:
            before = f.read()
        home = instance.figure().positions()
        instance.drag(SKULL, -60, 30)
        instance.wait_figure(lambda f: f.positions()[SKULL] == (home[SKULL][0] - 60, home[SKULL][1] + 30),
                             "the skull dragged")
        os.kill(instance.running.pid, number)
        code = instance.running.wait_exit(STEP_TIMEOUT)
        expect(code == 0, f"signal {number}: the program ended with exit code {code}")
        expect(not instance.windows(), f"signal {number}: windows left: {instance.windows()}")
        with open(settings_file, "rb") as f:
            expect(f.read() == before, f"signal {number}: the settings file changed")


def installed_program_keeps_its_pose_in_the_users_folder(stage):
    """Installed in a folder the user cannot write: the settings file lives in
    ~/.config/<program>/, seeded once from the pose shipped in <prefix>/share/<program>/."""
    name = stage.character.name
    program_name = name.lower()
    prefix = os.path.join(stage.folder, "prefix")
    bin_folder = os.path.join(prefix, "bin")
    share = os.path.join(prefix, "share", program_name)
    os.makedirs(bin_folder)
    os.makedirs(share)
    program = os.path.join(bin_folder, program_name)
    shutil.copy2(stage.target.programs[name], program)
    shipped = os.path.join(share, f"{name}.ini")
    shutil.copyfile(stage.character.shipped_pose_file, shipped)
    with open(shipped, "rb") as f:
        shipped_bytes = f.read()

    home = os.path.join(stage.folder, "home")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    as_root = os.geteuid() == 0
    if as_root:
        # Root may write anywhere: the program runs as a user who may not write its folder.
        for folder in (home, runtime):
            os.chown(folder, NOBODY, NOBODY)
    else:
        os.chmod(bin_folder, 0o555)
    env = stage.target.environment()
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
    config = os.path.join(home, ".config", program_name, f"{name}.ini")

    def start():
        extra = {"user": NOBODY, "group": NOBODY, "extra_groups": []} if as_root else {}
        process = subprocess.Popen([program], cwd=home, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **extra)
        instance = harness.Instance(stage, targets.Running(process, process.pid, home), ())
        stage.instances.append(instance)
        return instance

    try:
        instance = start()
        instance.wait_started(characters.pose_positions(characters.read_settings_bytes(shipped_bytes)))
        with open(config, "rb") as f:
            expect(f.read() == shipped_bytes, "the configuration folder was not seeded with the shipped pose")
        home_positions = instance.figure().positions()
        dx, dy = 70, -20
        instance.drag(SKULL, dx, dy)
        skull = (home_positions[SKULL][0] + dx, home_positions[SKULL][1] + dy)
        instance.wait_figure(lambda f: f.positions()[SKULL] == skull, "the skull dragged")
        instance.exit()

        settings = characters.read_settings(config)
        expect((characters.setting(settings, SKULL, "X"), characters.setting(settings, SKULL, "Y")) ==
               (skull[0] * 15, skull[1] * 15), f"Exit did not store the skull in {config}")
        expect(not os.path.exists(os.path.join(bin_folder, f"{name}.ini")), "a settings file beside the program")
        with open(shipped, "rb") as f:
            expect(f.read() == shipped_bytes, "the shipped pose changed")

        again = start()  # the saved pose, not the shipped one: seeding never overwrites
        again.wait_started({b: (x + dx, y + dy) for b, (x, y) in home_positions.items()})
        again.exit()
    finally:
        if not as_root:
            os.chmod(bin_folder, 0o755)  # so the next run can clear the folder


SCENARIOS = [
    (platform_end_closes_everything_and_saves_nothing, ("OSSIO",)),
    (installed_program_keeps_its_pose_in_the_users_folder, ("OSSIO", "OSSIA")),
]
