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
from x11 import xdotool
from waiting import STEP_TIMEOUT, wait_until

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


def hint_problems(x, figure):
    """What the bones' windows say against their hints, as the window manager (if any) has
    them: each bone out of the task bar and pager, on every workspace, and in the "no input"
    focus model (input hint false, no WM_TAKE_FOCUS)."""
    problems = []
    for bone, window in sorted(figure.bones.items()):
        states = x.has_atoms(window.id, "_NET_WM_STATE", ("_NET_WM_STATE_SKIP_TASKBAR",
                                                          "_NET_WM_STATE_SKIP_PAGER",
                                                          "_NET_WM_STATE_STICKY"))
        if not all(states.values()):
            problems.append(f"bone {bone}'s _NET_WM_STATE: {states}")
        if x.input_hint(window.id) != 0:
            problems.append(f"bone {bone}'s input hint is {x.input_hint(window.id)}")
        protocols = x.has_atoms(window.id, "WM_PROTOCOLS", ("WM_TAKE_FOCUS", "WM_DELETE_WINDOW"))
        if protocols != {"WM_TAKE_FOCUS": False, "WM_DELETE_WINDOW": True}:
            problems.append(f"bone {bone}'s WM_PROTOCOLS: {protocols}")
    return problems


def bones_stay_out_of_the_task_bar_and_never_take_the_keyboard(stage):
    """Every bone, as the window manager (if any) has it after the start: no task-bar or pager
    entry, on every workspace, and the "no input" focus model."""
    instance = stage.start()
    figure = instance.wait_figure(lambda f: f.complete, "all 20 bones")
    problems = hint_problems(stage.target.x, figure)
    expect(not problems, "; ".join(problems))


def nudged(instance, bone, by=(3, 2)):
    """Whether the bone followed a press and a small move of the pointer (released again)."""
    x, y = instance.point_on(bone)
    start = instance.figure().positions()[bone]
    instance.point_at(x, y)
    xdotool("mousedown", 1)
    try:
        xdotool("mousemove", x + by[0], y + by[1])
        wait_until(lambda: instance.figure().positions()[bone] != start, 2, f"bone {bone} to follow")
        return True
    except AssertionError:
        return False
    finally:
        xdotool("mouseup", 1)


def started_before_the_window_manager(stage):
    """Started at login before the window manager (an autostart does that): once the manager
    runs, the figure stands as if the program had started after it: at its pose, skull in
    front, the bones' hints kept, a drag restacks the bones, the menu works."""
    target = stage.target
    target.stop_manager()
    try:
        instance = stage.start()
    finally:
        target.start_manager()
    in_order = list(range(1, 21))
    pose = stage.character.pose_positions(settings_file.read(stage.settings_path(stage.folder)))
    instance.wait_figure(lambda f: f.positions() == pose and f.stacking == in_order,
                         "the figure at its pose, skull in front, under the window manager")

    def hints_kept():
        problems = hint_problems(target.x, instance.figure())
        return not problems or (False, "; ".join(problems))
    wait_until(hints_kept, STEP_TIMEOUT, "the bones' hints under the window manager")
    bone, (dx, dy) = 16, (40, 30)
    # The first press in the moment a window manager takes over the screen has been seen to go
    # nowhere (mutter, xfwm4; never once it runs): a hand whose bone stays put lets go and
    # presses again.
    expect(any(nudged(instance, bone) for _ in range(5)), f"bone {bone} never followed a press")
    start = instance.figure().positions()
    instance.drag(bone, dx, dy)
    moved = {**start, bone: (start[bone][0] + dx, start[bone][1] + dy)}
    instance.wait_figure(lambda f: f.positions() == moved and f.stacking == in_order,
                         f"bone {bone} at {moved[bone]}, the bones restacked")
    instance.choose("集合!")
    instance.wait_figure(lambda f: f.positions() == pose, "the figure gathered by the menu's keys")


SCENARIOS = [
    (installed_program_keeps_its_pose_in_the_users_folder, ("OSSIO", "OSSIA")),
    (bones_stay_out_of_the_task_bar_and_never_take_the_keyboard, ("OSSIA",)),
]

# Under an X11 window manager that is stopped and started again around the program's start.
BEFORE_THE_WINDOW_MANAGER = [
    (started_before_the_window_manager, ("OSSIO",)),
]

# Under each desktop's window manager, which may rewrite what a window asked for.
EVERY_DESKTOP = [
    (bones_stay_out_of_the_task_bar_and_never_take_the_keyboard, ("OSSIO",)),
]
