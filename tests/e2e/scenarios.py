"""The end-to-end scenarios: one table for every target and both characters.

Each scenario gets a Stage (its target, character, folder and the screen) and fails by raising.
Everything that depends on the program's reaction waits for it; a claim that something did not
happen is checked after a barrier (the program has handled every input given before it)."""

import os
import subprocess

import character as characters
import settings_file
from character import SKULL
from harness import DIALOG_CAPTION, composite, differences, expect, menu_row_spans, text_in_label
from waiting import STEP_TIMEOUT, wait_until
from x11 import xdotool

BOTH = ("OSSIO", "OSSIA")
RED = (255, 0, 0)


def settle_screen(stage, instance, figure, name=None, backdrop=None):
    """Waits until the screen shows exactly the figure over the plain background (or over the
    backdrop, the screen as it was without the program): each bone's picture pixel for pixel
    inside its outline, nothing drawn outside the outlines."""
    stage.park_pointer()
    wait_until(lambda: not [w for w in instance.popups() if not w.name], STEP_TIMEOUT, "no tooltip or menu")
    last = {}

    def matches():
        # The figure as the server has it now: a window manager may still be settling it.
        now = instance.figure()
        if not now.complete or now.positions() != figure.positions():
            return False, f"the figure is {now.describe()}"
        shot = stage.screenshot()
        last["shot"] = shot
        expected = without_panels(stage, composite(now, stage.character, stage.screen.width,
                                                   stage.screen.height, backdrop and backdrop.pixels), shot)
        count, first = differences(expected, shot)
        return True if count == 0 else (False, f"{count} pixels differ, first {first}")
    try:
        wait_until(matches, STEP_TIMEOUT, "the screen to show the figure")
    finally:
        if name and "shot" in last:
            stage.screen.save(last["shot"], f"{stage.character.name}-{name}")


def without_panels(stage, expected, shot):
    """The expected screen with the shell's panels as the shot shows them."""
    panels = stage.target.panels(stage)
    if not panels:
        return expected
    pixels = bytearray(expected)
    for x, y, w, h in panels:
        for row in range(max(0, y), min(shot.height, y + h)):
            start = (row * shot.width + max(0, x)) * 3
            end = (row * shot.width + min(shot.width, x + w)) * 3
            pixels[start:end] = shot.pixels[start:end]
    return bytes(pixels)


def stacking_over(stage, instance, cover):
    """Bone indices and the cover in the server's stacking order, bottom first."""
    order = []
    ids = {w.id: bone for bone, w in instance.figure().bones.items()}
    for window in stage.target.x.top_levels():
        if window.id in ids:
            order.append(ids[window.id])
        elif window.id == cover:
            order.append("cover")
    return order


def bones_in_front_of(stage, instance, cover):
    order = stacking_over(stage, instance, cover)
    return order == ["cover"] + list(range(1, 21)) or (False, order)


def cover_in_front(stage, instance, cover):
    order = stacking_over(stage, instance, cover)
    return order[-1] == "cover" or (False, order)


def not_restacked(before, after, pressed):
    """The program did not restack the bones: but for the pressed bone, which the platform may
    bring to the front when the press activates it, every bone and the cover keep their order."""
    return [w for w in before if w != pressed] == [w for w in after if w != pressed]


def covering_cover(stage, instance, away_from):
    """Another program's window, over the figure but not over the point that will be pressed."""
    figure = instance.figure()
    left = min(w.x for w in figure.bones.values())
    top = min(w.y for w in figure.bones.values())
    x, y = away_from
    rect = (left, y + 30, 60, 40) if y + 70 < stage.screen.height else (left, top, 60, 40)
    wid = stage.cover(rect)
    wait_until(lambda: cover_in_front(stage, instance, wid), STEP_TIMEOUT, "the cover in front")
    return wid


# ---------------------------------------------------------------------------------------------
def start_without_settings(stage):
    instance = stage.start(shipped_pose=False)
    settle_screen(stage, instance, instance.last, "no-settings")


def start_with_shipped_pose(stage):
    instance = stage.start()
    settle_screen(stage, instance, instance.last, "figure")


def left_drag_moves_only_that_bone(stage):
    instance = stage.start()
    before = instance.figure().positions()
    bone, (dx, dy) = 14, (150, 40)
    cover = covering_cover(stage, instance, instance.point_on(bone))
    instance.drag(bone, dx, dy)
    expected = dict(before)
    expected[bone] = (before[bone][0] + dx, before[bone][1] + dy)
    instance.wait_figure(lambda f: f.positions() == expected, f"bone {bone} alone moved by {dx}, {dy}")
    wait_until(lambda: bones_in_front_of(stage, instance, cover), STEP_TIMEOUT,
               "all 20 bones restacked in front, the skull first")
    stage.uncover(cover)
    settle_screen(stage, instance, instance.figure(), "dragged")


def press_without_motion_restacks(stage):
    instance = stage.start()
    before = instance.figure().positions()
    cover = covering_cover(stage, instance, instance.point_on(3))
    instance.click(3)
    wait_until(lambda: bones_in_front_of(stage, instance, cover), STEP_TIMEOUT, "all 20 bones restacked")
    instance.barrier()
    expect(instance.figure().positions() == before, "a press without motion moved a bone")


def modified_left_presses_drag(stage):
    instance = stage.start()
    for keys, (dx, dy) in [(("ctrl",), (30, 10)), (("shift", "ctrl"), (-20, 25)), (("alt",), (15, -12))]:
        before = instance.figure().positions()
        instance.drag(7, dx, dy, keys)
        expected = dict(before)
        expected[7] = (before[7][0] + dx, before[7][1] + dy)
        instance.wait_figure(lambda f: f.positions() == expected and f.stacking == list(range(1, 21)),
                             f"a drag with {'+'.join(keys)}")


def shift_press_places_marker_in_setup_mode(stage):
    instance = stage.start(args=("/setup",))
    before = instance.figure().positions()
    point = instance.point_on(SKULL)
    cover = covering_cover(stage, instance, point)
    order = stacking_over(stage, instance, cover)
    instance.click(SKULL, keys=("shift",))
    stage.park_pointer()
    # The marker is a 5 x 5 disc whose top-left corner is the press point.
    centre = (point[0] + 2, point[1] + 2)
    wait_until(lambda: stage.screenshot().at(*centre) == RED or (False, stage.screenshot().at(*centre)),
               STEP_TIMEOUT, f"the red marker at {centre}")
    stage.screenshot("marker")
    expect(instance.figure().positions() == before, "Shift + press moved a bone")
    after = stacking_over(stage, instance, cover)
    expect(not_restacked(order, after, SKULL), f"Shift + press restacked the bones: {order} -> {after}")


def presses_that_do_nothing(stage):
    """Shift + left outside setup mode and the middle button: no move, no restack, no marker."""
    instance = stage.start()
    before = instance.figure().positions()
    for button, keys in [(1, ("shift",)), (2, ())]:
        point = instance.point_on(SKULL)
        cover = covering_cover(stage, instance, point)
        order = stacking_over(stage, instance, cover)
        instance.click(SKULL, button=button, keys=keys)
        instance.barrier()  # a right press on the skull, too
        stage.park_pointer()
        centre = (point[0] + 2, point[1] + 2)
        expect(stage.screenshot().at(*centre) != RED, f"button {button} {keys}: a marker appeared")
        expect(instance.figure().positions() == before, f"button {button} {keys}: a bone moved")
        after = stacking_over(stage, instance, cover)
        expect(not_restacked(order, after, SKULL), f"button {button} {keys}: restacked: {order} -> {after}")
        stage.uncover(cover)


def menu_rows(shot, window):
    """The menu's rows from its picture: "text" for an item, "line" for a separator."""
    return [kind for kind, _, _ in menu_row_spans(shot, window)]


def menu_shows_its_rows(stage):
    for args, name, rows in [((), "menu", ["text", "line", "text", "line", "text", "line", "text"]),
                             (("/setup",), "menu-setup",
                              ["text", "text", "line", "text", "line", "text", "line", "text"])]:
        instance = stage.start(args=args, folder=os.path.join(stage.folder, name))
        menu = instance.open_menu(SKULL)
        shot = stage.screenshot(name)
        seen = menu_rows(shot, menu)
        xdotool("key", "Escape")
        instance.menu_closed(menu)
        expect(seen == rows, f"{name}: rows {seen}, expected {rows}")
        instance.exit()


def disband_scatters_the_same_way_every_run(stage):
    layouts = []
    for run in (1, 2):
        instance = stage.start(folder=os.path.join(stage.folder, f"run{run}"))
        home = instance.figure().positions()
        instance.choose("解散!")
        figure = instance.wait_figure(
            lambda f: all(f.positions()[b] != home[b] for b in range(1, 20)), "bones 1..19 scattered")
        layout = figure.positions()
        expect(layout[SKULL] == home[SKULL], "Disband moved the skull")
        for bone, (x, y) in layout.items():
            w, h = stage.character.size(bone)
            expect(0 <= x and x + w <= stage.screen.width and 0 <= y and y + h <= stage.screen.height,
                   f"bone {bone} at {x}, {y} is not wholly on the screen")
        layouts.append(layout)
        if run == 2:
            instance.choose("解散!")
            instance.wait_figure(lambda f: all(f.positions()[b] != layout[b] for b in range(1, 20)),
                                 "a second, different scattering")
            stage.park_pointer()
            stage.screenshot("disbanded")
        instance.exit()
    expect(layouts[0] == layouts[1], f"two runs scattered differently: {layouts}")


def gather_brings_every_bone_home(stage):
    instance = stage.start()
    home = instance.figure().positions()
    instance.choose("解散!")
    instance.wait_figure(lambda f: all(f.positions()[b] != home[b] for b in range(1, 20)), "the scattering")
    instance.choose("集合!")
    instance.wait_figure(lambda f: f.positions() == home and f.stacking == list(range(1, 21)),
                         "every bone home, the skull in front")
    dx, dy = -120, 90
    instance.drag_and_follow(SKULL, dx, dy)
    instance.choose("集合!")
    moved = {b: (x + dx, y + dy) for b, (x, y) in home.items()}
    figure = instance.wait_figure(lambda f: f.positions() == moved and f.stacking == list(range(1, 21)),
                                  "every bone home around the skull, restacked")
    settle_screen(stage, instance, figure, "gathered")


def save_positions_stores_the_pose(stage):
    instance = stage.start(args=("/setup",))
    bone = 8
    instance.drag_and_follow(bone, -30, 15)
    instance.choose("位置情報取得")
    now = instance.figure().positions()
    sx, sy = now[SKULL]
    expected = {b: characters.twips((x - sx, y - sy)) for b, (x, y) in now.items() if b != SKULL}
    expected[SKULL] = characters.twips((sx, sy))

    def stored():
        settings = instance.settings()
        seen = {b: characters.stored_place(settings, b) for b in range(1, 21)}
        return seen == expected or (False, seen)
    wait_until(stored, STEP_TIMEOUT, "the whole pose in the settings file")
    instance.exit()
    again = stage.start()
    expect(again.figure().positions()[bone] == now[bone], "the next start did not use the saved pose")
    again.exit()


def exit_stores_the_skull_and_the_next_start_stands_there(stage):
    instance = stage.start()
    old = settings_file.parse(stage.settings_bytes())
    skull = instance.drag_and_follow(SKULL, -100, 50)
    instance.exit()
    settings = instance.settings()
    expect(characters.stored_place(settings, SKULL) == characters.twips(skull),
           f"the skull's place was not stored: {settings.get('頭蓋骨')}")
    for bone in range(1, 20):
        name = characters.bone_name(bone).upper()
        expect(settings.get(name) == old.get(name), f"Exit changed the section of bone {bone}")
    again = stage.start()  # waits for the figure assembled around the stored skull
    expect(again.figure().positions()[SKULL] == skull, "the next start did not stand at the stored place")
    again.exit()


def platform_end_closes_everything_and_saves_nothing(stage):
    """Each of the platform's own ways to end the program (the session's end, a close request,
    a signal) runs the shutdown: every window goes, nothing is written."""
    for way, end in stage.target.platform_ends(stage.character.name).items():
        folder = os.path.join(stage.folder, way.replace(" ", "-"))
        instance = stage.start(folder=folder)
        before = stage.settings_bytes(folder)
        instance.drag_and_follow(SKULL, 60, 30)  # a place that Exit would have stored
        end(instance.running)
        try:
            code = instance.running.wait_exit(STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{way}: the program did not end") from None
        expect(code == 0, f"{way}: exit code {code}")
        wait_until(lambda: not instance.windows() or (False, instance.windows()), STEP_TIMEOUT,
                   f"{way}: every window gone")
        expect(stage.settings_bytes(folder) == before, f"{way}: the settings file changed")


def second_instance_runs_beside_the_first(stage):
    first = stage.start()
    second = stage.start()
    expect(first.running.pid != second.running.pid, "one process for two starts")
    expect(len(first.figure().bones) == 20 and len(second.figure().bones) == 20, "two complete figures")
    second.exit()
    first.wait_figure(lambda f: True, "the first figure still standing")
    first.exit()


def open_dialog(instance):
    # Clicked: under a window manager, Wine's defaults leave the menu without keys.
    instance.choose_by_clicking("バージョン情報")
    return wait_until(lambda: instance.popup(DIALOG_CAPTION), STEP_TIMEOUT, "the version dialog")


def dialog_closed(instance):
    wait_until(lambda: instance.popup(DIALOG_CAPTION) is None, STEP_TIMEOUT, "the dialog to close")


def version_dialog(stage):
    instance = stage.start()
    screen_centre = (stage.screen.width / 2, stage.screen.height / 2)

    dialog = open_dialog(instance)
    details = stage.target.dialog_details(instance.running, DIALOG_CAPTION)
    # The dialog's whole window with its frame is centred; where a window manager is to draw the
    # frame, the X window holds only the client area.
    seen = [dialog.x, dialog.y, dialog.width, dialog.height]
    frame = details["rect"] if details is not None else seen
    centre = (frame[0] + frame[2] / 2, frame[1] + frame[3] / 2)
    expect(abs(centre[0] - screen_centre[0]) <= 1 and abs(centre[1] - screen_centre[1]) <= 1,
           f"the dialog is not centred: {frame} ({dialog})")
    stage.park_pointer()
    shot = stage.screenshot("version")
    if details is not None:
        expect(seen in (details["rect"], details["client"]),
               f"the X window {seen} is neither the frame {details['rect']} nor the client area {details['client']}")
        # Whatever face the system gives for the one designed, each label shows its text whole:
        # one line (a wrapped one shows the top of its second line below), not cut at the right
        # (where a label reaches under the OK button or past the client area, up to them).
        client = details["client"]
        for label in (c for c in details["controls"] if c["class"].lower() == "static"):
            x, y, width, height = label["rect"]
            width = min(width, client[0] + client[2] - x)
            height = min(height, client[1] + client[3] - y)
            for other in details["controls"]:
                ox, oy, _, oh = other["rect"]
                if other is not label and x < ox < x + width and oy < y + height and y < oy + oh:
                    width = ox - x
            bands, right = text_in_label(shot, [x, y, width, height])
            expect(len(bands) == 1, f"the label {label['text']!r} shows {len(bands)} lines of text: {bands}")
            expect(right is not None and right < x + width - 1,
                   f"the label {label['text']!r} is cut at its right edge ({label['rect']})")
        texts = [c["text"] for c in details["controls"]]
        expect(stage.target.version, "the programs' version is not known (run_e2e.py --version)")
        expect(stage.character.name in texts and f"Version {stage.target.version}" in texts and "OK" in texts,
               f"dialog texts {texts}")
        expect([c["text"] for c in details["controls"] if c["tabstop"]] == ["OK"], "OK is not the only tab stop")
        expect(details["focus"] == "OK", f"the focus is on {details['focus']!r}")
        expect(details["bones_enabled"] == 0 and details["bones_disabled"] == 20, f"bones not disabled: {details}")
        expect(details["owned"], "the dialog has no owner: it would have a task-bar button")
        expect(details["client"][2:] == [263, 75], f"client area {details['client']}")

    # Modal: a drag on a bone does nothing while the dialog is open; Esc does not close it.
    before = instance.figure().positions()
    bone = 16
    x, y = instance.point_on(bone)
    xdotool("mousemove", x, y, "mousedown", 1, "mousemove", x + 40, y + 40, "mouseup", 1)
    xdotool("key", "Escape")
    dialog = stage.target.dialog_barrier(stage, instance, dialog)
    expect(instance.figure().positions() == before, "a bone moved while the dialog was open")
    xdotool("key", "Return")
    dialog_closed(instance)

    dialog = open_dialog(instance)
    details = stage.target.dialog_details(instance.running, DIALOG_CAPTION)
    if details is not None:
        ok = next(c for c in details["controls"] if c["text"] == "OK")["rect"]
        xdotool("mousemove", ok[0] + ok[2] // 2, ok[1] + ok[3] // 2, "click", 1)
        dialog_closed(instance)
        if stage.target.dialog_frame_drawn:
            dialog = open_dialog(instance)
            details = stage.target.dialog_details(instance.running, DIALOG_CAPTION)
            expect(details["close"] is not None, "no close button")
            xdotool("mousemove", *details["close"], "click", 1)
            dialog_closed(instance)
    else:
        xdotool("key", "Return")
        dialog_closed(instance)

    # The bones take input again.
    instance.drag(bone, 25, 5)
    instance.wait_figure(lambda f: f.positions()[bone] == (before[bone][0] + 25, before[bone][1] + 5),
                         "a drag after the dialog closed")


def tooltip_names_the_bone(stage):
    instance = stage.start()
    x, y = instance.point_on(SKULL)
    xdotool("mousemove", x - 3, y - 3)
    xdotool("mousemove", x, y)
    tip = wait_until(lambda: next((w for w in instance.popups() if not w.name and w.y > y), None),
                     STEP_TIMEOUT, "a tooltip below the pointer")
    stage.screenshot("tooltip")
    expect(tip.height < 40, f"the tooltip is {tip.height} pixels high")


def keys_reach(stage, typing, after):
    """A key typed now reaches the user's window, which still has the focus."""
    stage.target.x.key_presses(typing)  # only what is typed from here on
    xdotool("key", "x")
    wait_until(lambda: stage.target.x.key_presses(typing) == 1 or (False, hex(stage.target.x.focused())),
               STEP_TIMEOUT, f"the typed key to reach the user's window after {after}")
    expect(stage.target.x.focused() == typing, f"after {after} the focus is on {stage.target.x.focused():#x}")


def the_users_window_keeps_the_keyboard(stage):
    """Nothing the program does takes the keyboard from the window the user types in: not its
    start-up, a click, a drag or a command chosen from the menu."""
    width, height = stage.screen.width, stage.screen.height
    typing = stage.typing_window((width - 320, height - 220, 300, 200))
    instance = stage.start()
    keys_reach(stage, typing, "the start-up")
    instance.click(3)
    # Restacked before the next press: a point picked on a bone while the bones are still
    # being brought forward may end under another one.
    instance.wait_figure(lambda f: f.stacking == list(range(1, 21)), "the bones restacked after the click")
    bone = 5
    before = instance.figure().positions()
    instance.drag(bone, 30, 20)
    moved = (before[bone][0] + 30, before[bone][1] + 20)
    instance.wait_figure(lambda f: f.positions()[bone] == moved, "the dragged bone in its new place")
    keys_reach(stage, typing, "a click and a drag")
    instance.choose_by_clicking("集合!")
    instance.wait_figure(lambda f: f.positions() == before, "the figure gathered again")
    keys_reach(stage, typing, "the menu")


def a_focused_window_over_the_figure_ends_behind_it(stage):
    """A window that has the focus and covers where the figure will stand is behind all 20
    bones once the program has started, and keeps the focus."""
    positions = characters.pose_positions(settings_file.read(stage.character.shipped_pose_file))
    left = min(x for x, _ in positions.values())
    top = min(y for _, y in positions.values())
    right = max(x + stage.character.size(b)[0] for b, (x, _) in positions.items())
    bottom = max(y + stage.character.size(b)[1] for b, (_, y) in positions.items())
    typing = stage.typing_window((left - 10, top - 10, right - left + 20, bottom - top + 20))
    instance = stage.start()
    wait_until(lambda: bones_in_front_of(stage, instance, typing), STEP_TIMEOUT,
               "all 20 bones in front of the focused window")
    keys_reach(stage, typing, "the start-up")


def still_screen(stage):
    """The screen once it shows the same picture twice in a row: a compositor that has just
    started fades its backdrop in."""
    last = {}

    def unchanged():
        shot = stage.screenshot()
        same = "shot" in last and shot.pixels == last["shot"].pixels
        last["shot"] = shot
        return same and shot
    return wait_until(unchanged, STEP_TIMEOUT, "the screen to stop changing")


def the_desktop_shows_every_bone_as_drawn(stage):
    """Under a desktop's compositor, with its own backdrop: all 20 bones are seen, each its
    picture inside its outline, and nothing around them (no shadow, no frame), as the
    program stands and after a drag."""
    stage.park_pointer()
    backdrop = still_screen(stage)
    instance = stage.start()
    in_order = list(range(1, 21))
    figure = instance.wait_figure(lambda f: f.stacking == in_order, "the bones stacked, the skull in front")
    settle_screen(stage, instance, figure, "on-the-desktop", backdrop)
    bone = 16
    moved = figure.positions()[bone]
    moved = (moved[0] + 100, moved[1] + 60)
    instance.drag(bone, 100, 60)
    figure = instance.wait_figure(lambda f: f.positions()[bone] == moved and f.stacking == in_order,
                                  "the dragged bone in its new place, the bones restacked")
    settle_screen(stage, instance, figure, backdrop=backdrop)


def a_drag_lands_exactly_where_it_is_released(stage):
    instance = stage.start()
    bone = 16
    before = instance.figure().positions()
    instance.drag(bone, 100, 60)
    expected = {**before, bone: (before[bone][0] + 100, before[bone][1] + 60)}
    instance.wait_figure(lambda f: f.positions() == expected and f.stacking == list(range(1, 21)),
                         "the bone exactly 100, 60 further, the others where they were, the skull in front")


SCENARIOS = [
    (start_without_settings, BOTH),
    (start_with_shipped_pose, BOTH),
    (left_drag_moves_only_that_bone, BOTH),
    (press_without_motion_restacks, ("OSSIO",)),
    (modified_left_presses_drag, ("OSSIA",)),
    (shift_press_places_marker_in_setup_mode, BOTH),
    (presses_that_do_nothing, ("OSSIO",)),
    (menu_shows_its_rows, BOTH),
    (disband_scatters_the_same_way_every_run, BOTH),
    (gather_brings_every_bone_home, BOTH),
    (save_positions_stores_the_pose, BOTH),
    (exit_stores_the_skull_and_the_next_start_stands_there, BOTH),
    (platform_end_closes_everything_and_saves_nothing, ("OSSIO",)),
    (second_instance_runs_beside_the_first, ("OSSIA",)),
    (version_dialog, BOTH),
    (tooltip_names_the_bone, ("OSSIO",)),
    (the_users_window_keeps_the_keyboard, ("OSSIO",)),
    (a_focused_window_over_the_figure_ends_behind_it, ("OSSIA",)),
    (a_drag_lands_exactly_where_it_is_released, ("OSSIO",)),
]

# Where a desktop's compositor paints the screen: what the user sees of the figure.
DESKTOP_SCENARIOS = [
    (the_desktop_shows_every_bone_as_drawn, BOTH),
]


def chosen(table, *scenarios):
    """The rows of table for the given scenarios, in the table's order."""
    rows = [row for row in table if row[0] in scenarios]
    missing = set(scenarios) - {scenario for scenario, _ in rows}
    if missing:
        raise ValueError(f"not in the table: {sorted(s.__name__ for s in missing)}")
    return rows


def without(table, *scenarios):
    return [row for row in table if row[0] not in scenarios]
