"""The scenarios of a desktop of two monitors whose primary is not at the desktop's corner: one
X screen split by RandR 1.5 into a lower left monitor and, right of it, the primary, which
leaves a corner above the left monitor that no monitor shows.

Disband scatters the bones onto the primary alone; a skull stored wholly off every monitor
(beyond the desktop, or in that corner) brings the whole figure onto the primary, at the
nearest place where it fits, every bone at its stored offset; a skull partly on a monitor
stands exactly where it was stored; the version dialog opens on the primary.

Places here are X's, as the figure is seen; the settings file holds the program's own, which
are X's less the target's origin (under Wine the primary's corner is Windows' 0, 0)."""

import os

import character as characters
import settings_file
from character import SKULL
from harness import DIALOG_CAPTION, expect
from scenarios import BOTH, dialog_closed, open_dialog
from waiting import START_TIMEOUT, wait_until
from x11 import Monitor, xdotool

DISPLAY_SIZE = (2048, 768)
LEFT = Monitor("LEFT", 0, 168, 1024, 600)
PRIMARY = Monitor("PRIMARY", 1024, 0, 1024, 768, primary=True)
MONITORS = (LEFT, PRIMARY)


def shipped_offsets(stage):
    """Each bone's place less the skull's in the shipped pose, in pixels."""
    positions = stage.character.pose_positions(settings_file.read(stage.character.shipped_pose_file))
    sx, sy = positions[SKULL]
    return {bone: (x - sx, y - sy) for bone, (x, y) in positions.items()}


def figure_at(stage, skull):
    """Where every bone of the shipped pose stands with the skull at this place."""
    return {bone: (skull[0] + dx, skull[1] + dy) for bone, (dx, dy) in shipped_offsets(stage).items()}


def box_of(stage, positions):
    """The box of every bone at these places: left, top, right, bottom (exclusive)."""
    return (min(x for x, _ in positions.values()), min(y for _, y in positions.values()),
            max(x + stage.character.size(b)[0] for b, (x, _) in positions.items()),
            max(y + stage.character.size(b)[1] for b, (_, y) in positions.items()))


def inside(stage, bone, place, monitor):
    x, y = place
    w, h = stage.character.size(bone)
    return monitor.x <= x and x + w <= monitor.x + monitor.width and \
        monitor.y <= y and y + h <= monitor.y + monitor.height


def start_with_skull_at(stage, name, skull):
    """Starts the program with the shipped pose but the skull stored at this X place."""
    folder = stage.prepare(os.path.join(stage.folder, name))
    sections = settings_file.read(stage.character.shipped_pose_file)
    ox, oy = stage.target.origin
    stored = {bone: characters.stored_place(sections, bone) for bone in range(1, 21)}
    stored[SKULL] = characters.twips((skull[0] - ox, skull[1] - oy))
    text = "".join(f"[{characters.bone_name(b)}]\r\nX={x}\r\nY={y}\r\n" for b, (x, y) in stored.items())
    with open(stage.settings_path(folder), "wb") as f:
        f.write(text.encode("cp932"))
    return stage.adopt(stage.target.start(stage.character.name, folder))


def standing(instance, expected, what):
    """Waits for every bone at its expected place and the skull in front."""
    return instance.wait_figure(lambda f: f.positions() == expected and f.stacking == list(range(1, 21)),
                                f"{what}: the figure at {expected}")


# ---------------------------------------------------------------------------------------------
def disband_scatters_onto_the_primary_only(stage):
    """The skull on the left monitor; every bone but the skull lands wholly on the primary,
    scattering after scattering, and Gather brings them home to the skull."""
    skull = (LEFT.x + 384, LEFT.y + 40)
    instance = start_with_skull_at(stage, "disband", skull)
    home = standing(instance, figure_at(stage, skull), "the start on the left monitor").positions()
    before = home
    for scattering in range(1, 5):
        instance.choose("解散!")
        layout = instance.wait_figure(lambda f: all(f.positions()[b] != before[b] for b in range(1, 20)),
                                      f"scattering {scattering}").positions()
        expect(layout[SKULL] == skull, f"scattering {scattering} moved the skull to {layout[SKULL]}")
        outside = {b: p for b, p in layout.items() if b != SKULL and not inside(stage, b, p, PRIMARY)}
        expect(not outside, f"scattering {scattering}: bones not wholly on the primary {PRIMARY}: {outside}")
        before = layout
    stage.park_pointer()
    stage.screenshot("monitors-disbanded")
    instance.choose("集合!")
    standing(instance, home, "gathered on the left monitor")


# The skull stored wholly off every monitor, and where the box of the whole figure then stands
# on the primary: at its edges ("low", "high") or, along an axis where it fits as it is, "kept".
OFF_EVERY_MONITOR = [
    ("beyond-the-top-left", (-5000, -3000), ("low", "low")),
    ("beyond-the-bottom-right", (DISPLAY_SIZE[0] + 3000, DISPLAY_SIZE[1] + 2000), ("high", "high")),
    ("in-the-corner-no-monitor-shows", (LEFT.x + 300, LEFT.y - 150), ("low", "kept")),
    ("below-the-left-monitor", (LEFT.x + 300, LEFT.y + LEFT.height + 40), ("low", "high")),
]


def a_skull_off_every_monitor_brings_the_figure_onto_the_primary(stage):
    for name, skull, (along_x, along_y) in OFF_EVERY_MONITOR:
        stored = figure_at(stage, skull)
        left, top, right, bottom = box_of(stage, stored)
        ends = {"low": (PRIMARY.x, PRIMARY.y), "high": (PRIMARY.x + PRIMARY.width - (right - left),
                                                        PRIMARY.y + PRIMARY.height - (bottom - top)),
                "kept": (left, top)}
        shift = (ends[along_x][0] - left, ends[along_y][1] - top)
        expected = {b: (x + shift[0], y + shift[1]) for b, (x, y) in stored.items()}
        instance = start_with_skull_at(stage, name, skull)
        figure = standing(instance, expected, name)
        cut = [b for b, p in figure.positions().items() if not inside(stage, b, p, PRIMARY)]
        expect(not cut, f"{name}: bones {cut} not wholly on the primary")
        recovered = figure.positions()[SKULL]
        instance.exit()
        ox, oy = stage.target.origin
        saved = characters.stored_place(instance.settings(), SKULL)
        expect(saved == characters.twips((recovered[0] - ox, recovered[1] - oy)),
               f"{name}: Exit stored the skull at {saved}, not where it stood ({recovered})")


# The skull stored partly (or wholly) on a monitor: it and every bone stand exactly there, even
# bones wholly off every monitor, which no one sees.
ON_A_MONITOR = [
    ("over-the-left-monitors-outer-corner", (LEFT.x - 10, LEFT.y - 20)),
    ("across-the-line-between-the-monitors", (PRIMARY.x - 16, 300)),
    ("at-the-left-monitors-bottom-edge", (LEFT.x + 500, LEFT.y + LEFT.height - 5)),
    ("at-the-primarys-top-right-corner", (PRIMARY.x + PRIMARY.width - 5, PRIMARY.y - 40)),
]


def a_skull_partly_on_a_monitor_stands_where_it_was_stored(stage):
    for name, skull in ON_A_MONITOR:
        expected = figure_at(stage, skull)
        places = sorted((x, y, *stage.character.size(b)) for b, (x, y) in expected.items())
        instance = start_with_skull_at(stage, name, skull)

        def stored():
            # Every bone window where the platform places it, and those on the screen seen there.
            seen = instance.figure().positions()
            placed = sorted(stage.target.bone_places(instance.running))
            return (placed == places and SKULL in seen and all(seen[b] == expected[b] for b in seen)) or \
                (False, (placed, seen))
        wait_until(stored, START_TIMEOUT, f"{name}: the figure at {expected}")
        instance.running.stop()


def the_version_dialog_opens_on_the_primary(stage):
    """Opened from a figure on the left monitor, the dialog stands centred on the primary."""
    instance = start_with_skull_at(stage, "dialog", (LEFT.x + 384, LEFT.y + 40))
    standing(instance, figure_at(stage, (LEFT.x + 384, LEFT.y + 40)), "the start on the left monitor")
    dialog = open_dialog(instance)
    details = stage.target.dialog_details(instance.running, DIALOG_CAPTION)
    # Where a window manager is to draw the frame, the X window holds only the client area:
    # the platform tells the whole window's place then.
    ox, oy = stage.target.origin
    x, y, w, h = ((details["rect"][0] + ox, details["rect"][1] + oy, *details["rect"][2:]) if details
                  else (dialog.x, dialog.y, dialog.width, dialog.height))
    centre = (PRIMARY.x + PRIMARY.width / 2, PRIMARY.y + PRIMARY.height / 2)
    stage.park_pointer()
    stage.screenshot("monitors-version")
    expect(abs(x + w / 2 - centre[0]) <= 1 and abs(y + h / 2 - centre[1]) <= 1,
           f"the dialog at {(x, y, w, h)} is not centred on the primary {PRIMARY}")
    if details:
        # Without a window manager Wine gives the dialog no keys: its OK button is clicked.
        ok = next(c for c in details["controls"] if c["text"] == "OK")["rect"]
        xdotool("mousemove", ok[0] + ox + ok[2] // 2, ok[1] + oy + ok[3] // 2, "click", 1)
    else:
        xdotool("key", "Return")
    dialog_closed(instance)


SCENARIOS = [
    (disband_scatters_onto_the_primary_only, BOTH),
    (a_skull_off_every_monitor_brings_the_figure_onto_the_primary, BOTH),
    (a_skull_partly_on_a_monitor_stands_where_it_was_stored, BOTH),
    (the_version_dialog_opens_on_the_primary, ("OSSIO",)),
]
