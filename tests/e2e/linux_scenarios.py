"""Scenarios of the Linux programs alone: an installed program, whose folder the user cannot
write, keeps its pose in the user's configuration folder."""

import os
import shutil
import subprocess

import character as characters
import settings_file
from character import SKULL
from harness import expect
from target import Running

NOBODY = 65534


def installed_program_keeps_its_pose_in_the_users_folder(stage):
    """Installed in a folder the user cannot write: the settings file lives in
    ~/.config/<program>/, seeded once from the pose shipped in <prefix>/share/<program>/."""
    name = stage.character.name
    program_name = stage.target.program_file(name)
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
        return stage.adopt(Running(process, home))

    try:
        instance = start()
        instance.wait_started(characters.pose_positions(settings_file.parse(shipped_bytes)))
        with open(config, "rb") as f:
            expect(f.read() == shipped_bytes, "the configuration folder was not seeded with the shipped pose")
        home_positions = instance.figure().positions()
        dx, dy = 70, -20
        skull = instance.drag_and_follow(SKULL, dx, dy)
        instance.exit()

        settings = settings_file.read(config)
        expect(characters.stored_place(settings, SKULL) == characters.twips(skull),
               f"Exit did not store the skull in {config}")
        expect(not os.path.exists(os.path.join(bin_folder, f"{name}.ini")), "a settings file beside the program")
        with open(shipped, "rb") as f:
            expect(f.read() == shipped_bytes, "the shipped pose changed")

        again = start()  # the saved pose, not the shipped one: seeding never overwrites
        again.wait_started({b: (x + dx, y + dy) for b, (x, y) in home_positions.items()})
        again.exit()
    finally:
        if not as_root:
            os.chmod(bin_folder, 0o755)  # so the next run can clear the folder


def bones_stay_out_of_the_task_bar_and_never_take_the_keyboard(stage):
    """Every bone, as the window manager (if any) has it after the start: no task-bar or pager
    entry, on every workspace, and the "no input" focus model (input hint false, no
    WM_TAKE_FOCUS)."""
    instance = stage.start()
    figure = instance.wait_figure(lambda f: f.complete, "all 20 bones")
    x = stage.target.x
    for bone, window in sorted(figure.bones.items()):
        states = x.has_atoms(window.id, "_NET_WM_STATE", ("_NET_WM_STATE_SKIP_TASKBAR",
                                                          "_NET_WM_STATE_SKIP_PAGER",
                                                          "_NET_WM_STATE_STICKY"))
        expect(all(states.values()), f"bone {bone}'s _NET_WM_STATE: {states}")
        expect(x.input_hint(window.id) == 0, f"bone {bone}'s input hint is {x.input_hint(window.id)}")
        protocols = x.has_atoms(window.id, "WM_PROTOCOLS", ("WM_TAKE_FOCUS", "WM_DELETE_WINDOW"))
        expect(protocols == {"WM_TAKE_FOCUS": False, "WM_DELETE_WINDOW": True},
               f"bone {bone}'s WM_PROTOCOLS: {protocols}")


SCENARIOS = [
    (installed_program_keeps_its_pose_in_the_users_folder, ("OSSIO", "OSSIA")),
    (bones_stay_out_of_the_task_bar_and_never_take_the_keyboard, ("OSSIA",)),
]

# Under each desktop's window manager, which may rewrite what a window asked for.
EVERY_DESKTOP = [
    (bones_stay_out_of_the_task_bar_and_never_take_the_keyboard, ("OSSIO",)),
]
