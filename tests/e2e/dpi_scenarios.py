"""The scenarios of a display scale: run at each DPI a target is given (Wine's LogPixels, the
X resource Xft.dpi), where the bones stand at a whole-number scale s of the DPI. The figure is
identified by windows s times their pictures and X shapes s times their outlines, and the screen
must show each picture scaled by nearest neighbour, pixel for pixel."""

import os

import settings_file
from character import SKULL, half_even, to_pixels, to_twips
from harness import DIALOG_CAPTION, expect, most_common_colour
from scenarios import BOTH, dialog_closed, open_dialog, settle_screen
from waiting import STEP_TIMEOUT, wait_until
from x11 import xdotool

# The version dialog's client area in twips, and its icon's place: left, top and side.
DIALOG_CLIENT = (3945, 1125)
ICON_PLACE = (180, 210, 480)


def the_figure_stands_at_the_displays_scale(stage):
    """Every bone s times its picture and outline, the skull at round(twips x s / 15), and the
    screen the pictures scaled by nearest neighbour."""
    instance = stage.start()  # waits for the figure at the scale's sizes, shapes and places
    sections = instance.settings()
    skull = instance.figure().positions()[SKULL]
    stored = (settings_file.number(sections, "頭蓋骨", "X"), settings_file.number(sections, "頭蓋骨", "Y"))
    scale = stage.character.scale
    expect(skull == (to_pixels(stored[0], scale), to_pixels(stored[1], scale)),
           f"the skull stands at {skull} for {stored} twips at scale {scale}")
    settle_screen(stage, instance, instance.last, f"figure-{stage.dpi}dpi")


def the_version_dialog_keeps_its_size_in_inches(stage):
    """The dialog's client area is its twips at the display's DPI: twice as many pixels at 192
    DPI as at 96; its icon is the program's drawn for that size, pixel for pixel (the drawing
    for 48 pixels at 144 DPI, not the 32 one stretched)."""
    instance = stage.start()
    dialog = open_dialog(instance)
    expected = tuple(half_even(t * stage.dpi, 1440) for t in DIALOG_CLIENT)
    details = stage.target.dialog_details(instance.running, DIALOG_CAPTION)
    client = details["client"] if details is not None else [dialog.x, dialog.y, dialog.width, dialog.height]
    stage.park_pointer()
    shot = stage.screenshot(f"version-{stage.dpi}dpi")
    expect(tuple(client[2:]) == expected,
           f"the dialog's client area is {client[2:]}, expected {expected} at {stage.dpi} DPI")
    left, top, side = (half_even(t * stage.dpi, 1440) for t in ICON_PLACE)
    icon = stage.character.icon(side)
    expect(icon is not None, f"the program's icon has no {side} px image")
    background = most_common_colour(shot, *client)
    wrong = [(x, y) for y in range(side) for x in range(side)
             if shot.at(client[0] + left + x, client[1] + top + y) != (icon.at(x, y) or background)]
    expect(not wrong, f"{len(wrong)} pixels of the dialog's {side} px icon are not the drawing's, "
                      f"the first at {wrong[:3]}")
    xdotool("key", "Return")
    dialog_closed(instance)


def a_pose_saved_at_scale_two_stands_at_the_same_twips_at_scale_one(stage):
    """Scale 2 fixed in the settings file, a bone dragged by an odd number of pixels and the pose
    saved; then at scale 1 every bone stands at its stored twips, rounded to whole pixels."""
    settings = stage.settings_path()
    with open(stage.character.shipped_pose_file, "rb") as f:
        pose = f.read()
    stage.prepare()
    with open(settings, "wb") as f:
        f.write(b"[Options]\r\nScale=2\r\n" + pose)
    twice = stage.character.at_scale(2)
    instance = stage.start(args=("/setup",), character=twice)
    bone = 8
    placed = instance.drag_and_follow(bone, -31, 17)
    instance.choose("位置情報取得")
    now = instance.figure().positions()
    skull = now[SKULL]

    def stored():
        seen = instance.settings()
        offset = (settings_file.number(seen, "腕L1", "X"), settings_file.number(seen, "腕L1", "Y"))
        want = tuple(to_twips(placed[i], 2) - to_twips(skull[i], 2) for i in (0, 1))
        return offset == want or (False, (offset, want))
    wait_until(stored, STEP_TIMEOUT, "the dragged bone's offset in twips at scale 2")
    saved = instance.settings()
    instance.exit()

    with open(settings, "rb") as f:
        data = f.read()
    with open(settings, "wb") as f:
        f.write(data.replace(b"Scale=2", b"Scale=1", 1))
    again = stage.start(character=stage.character.at_scale(1))  # waits for every bone at its twips
    positions = again.figure().positions()
    sx, sy = (settings_file.number(saved, "頭蓋骨", k) for k in ("X", "Y"))
    ox, oy = (settings_file.number(saved, "腕L1", k) for k in ("X", "Y"))
    expect(positions[bone] == (to_pixels(sx + ox), to_pixels(sy + oy)),
           f"bone {bone} at {positions[bone]} for {sx + ox}, {sy + oy} twips")
    again.exit()


SCENARIOS = [
    (the_figure_stands_at_the_displays_scale, BOTH),
    (the_version_dialog_keeps_its_size_in_inches, BOTH),
    (a_pose_saved_at_scale_two_stands_at_the_same_twips_at_scale_one, ("OSSIO",)),
]
