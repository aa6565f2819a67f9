"""Scenarios under the desktop shells people run (GNOME Shell, Plasma, Xfce), with a window of
another program that the user types in: on a Wayland session a native Wayland terminal, which
X never sees, so that what the user sees and types is told by the screen and by the keys the
terminal received. The menu takes the keys while it is open and closes on a click beside it;
the figure stands in front of the user's window after the dialog and after a switch of
workspace; the keyboard is the user's again afterwards."""

import os

import character as characters
import settings_file
from character import SKULL
from harness import composite, differences, expect
from scenarios import dialog_closed, open_dialog
from waiting import STEP_TIMEOUT, wait_until
from x11 import xdotool

BOTH = ("OSSIO", "OSSIA")


def figure_box(stage, positions):
    """The smallest rectangle around the figure at these places: x, y, width, height."""
    left = min(x for x, _ in positions.values())
    top = min(y for _, y in positions.values())
    right = max(x + stage.character.size(b)[0] for b, (x, _) in positions.items())
    bottom = max(y + stage.character.size(b)[1] for b, (_, y) in positions.items())
    return left, top, right - left, bottom - top


def start_over(stage, rect):
    """Starts the program with the shipped pose moved so that the figure stands over the middle
    of rect (as far as the screen allows)."""
    with open(stage.character.shipped_pose_file, "rb") as f:
        shipped = f.read()
    positions = stage.character.pose_positions(settings_file.parse(shipped))
    left, top, width, height = figure_box(stage, positions)
    x, y, w, h = rect
    dx = max(0, min(stage.screen.width - width, x + (w - width) // 2)) - left
    dy = max(0, min(stage.screen.height - height, y + (h - height) // 2)) - top
    skull = positions[SKULL]
    moved = settings_file.with_values(shipped, characters.bone_name(SKULL),
                                      dict(zip("XY", stage.character.twips((skull[0] + dx, skull[1] + dy)))))
    stage.target.prepare(stage.character.name, stage.folder)
    with open(stage.settings_path(stage.folder), "wb") as f:
        f.write(moved)
    open(os.path.join(stage.folder, ".prepared"), "w").close()
    return stage.start()


def hidden_pixels(stage, figure, shot):
    """How many of the figure's pixels the screen does not show, and the first few."""
    expected = composite(figure, stage.character, shot.width, shot.height, shot.pixels)
    return differences(expected, shot)


def figure_in_front(stage, instance, after):
    """Waits until the screen stands still with every pixel of the figure shown and the bones
    stacked, skull in front: a shell that puts another window over the figure does so at once,
    so a still screen that shows it whole has the figure in front."""
    stage.park_pointer()
    last = {}

    def whole():
        figure = instance.figure()
        if not figure.complete or figure.stacking != list(range(1, 21)):
            return False, f"the figure is {figure.describe()}"
        shot = stage.screenshot()
        still = "shot" in last and last["shot"].pixels == shot.pixels
        last["shot"] = shot
        if not still:
            return False, "the screen still changes"
        count, first = hidden_pixels(stage, figure, shot)
        return count == 0 or (False, f"{count} figure pixels hidden, first {first}")
    try:
        wait_until(whole, STEP_TIMEOUT, f"the whole figure in front after {after}")
    finally:
        if "shot" in last:
            stage.screen.save(last["shot"], f"{stage.character.name}-{after.replace(' ', '-')}")


def keys_come_back(stage, window, after):
    """A key typed now reaches the user's window: the keyboard is the user's again."""
    before = window.typed()
    xdotool("key", "x")
    wait_until(lambda: window.typed() == before + 1 or (False, f"{window.typed() - before} keys arrived, "
                                                               f"the keyboard at {stage.target.keyboard_owner()}"),
               STEP_TIMEOUT, f"the typed key to reach the user's window after {after}")


def activation_complaints(stage):
    """How often the window manager's log has called a request to activate a window one made
    without the user's time (mutter: "a timestamp of 0"); only the program asks while the
    scenario does nothing else."""
    log = getattr(getattr(stage.target, "manager", None), "log", None)
    if not log or not os.path.exists(log):
        return 0
    with open(log, "rb") as f:
        return f.read().count(b"_NET_ACTIVE_WINDOW message with a timestamp of 0")


def nothing_typed(window, since, what):
    arrived = window.typed() - since
    expect(arrived == 0, f"{arrived} key presses of {what} reached the user's window")


def changed_pixels(before, after, area, avoid):
    """How many pixels of area (x, y, width, height) differ between two screenshots, leaving
    out the avoided rectangles."""
    x0, y0, w, h = area
    count = 0
    for y in range(y0, y0 + h):
        row = slice((y * before.width + x0) * 3, (y * before.width + x0 + w) * 3)
        if before.pixels[row] == after.pixels[row]:
            continue
        for x in range(x0, x0 + w):
            if before.at(x, y) != after.at(x, y) and \
                    not any(ax <= x < ax + aw and ay <= y < ay + ah for ax, ay, aw, ah in avoid):
                count += 1
    return count


def close_panel_popup(stage, before, key, avoid):
    """What a click on the panel's item opened (a calendar above it) is closed with key once it
    is seen, and seen gone: pressed earlier, the key reaches what had the keyboard before."""
    panel_top = min((y for _, y, _, _ in stage.target.panels(stage)), default=stage.screen.height)
    width, height = stage.screen.width, stage.screen.height
    area = (width // 2, height // 3, width - width // 2, panel_top - height // 3)
    wait_until(lambda: changed_pixels(before, stage.screenshot(), area, avoid) > 0, STEP_TIMEOUT,
               "what the panel's item opens on the screen")
    xdotool("key", key)
    # Away from the item, whose tooltip would show in the same place.
    xdotool("mousemove", *point_outside((0, 0, width // 2, panel_top), avoid))
    shots = []

    def gone():
        shots[:] = [stage.screenshot()]
        return changed_pixels(before, shots[0], area, avoid) == 0
    try:
        wait_until(lambda: gone() or
                   (False, "the panel's popup still shown"), STEP_TIMEOUT, "what the panel's item opened to close")
    except AssertionError:
        stage.screen.save(shots[0], f"{stage.character.name}-panel-popup-left-open")
        raise


def point_outside(rect, avoid, step=16):
    """A point inside rect (x, y, width, height) in none of the avoided rectangles, away from
    their edges."""
    x0, y0, w, h = rect
    for y in range(y0 + step, y0 + h - step, step):
        for x in range(x0 + step, x0 + w - step, step):
            if not any(ax - 8 <= x < ax + aw + 8 and ay - 8 <= y < ay + ah + 8 for ax, ay, aw, ah in avoid):
                return x, y
    raise AssertionError(f"no free point in {rect} beside {avoid}")


def menu_keys_reach_the_menu_not_the_users_window(stage):
    """With the menu open the keys are the menu's: Escape closes it, Down and Return choose;
    none of them reaches the window the user types in, which has the keyboard again after.
    A click on an item chooses it as well."""
    window = stage.target.users_window(stage)
    instance = stage.start()
    keys_come_back(stage, window, "the start-up")
    since = window.typed()
    complaints = activation_complaints(stage)
    menu = instance.open_menu(SKULL)
    xdotool("key", "Escape")
    instance.menu_closed(menu)
    # The keyboard asked for with the time of the right click, as the user's own request.
    expect(activation_complaints(stage) == complaints,
           "the window manager found no user's time in the program's request for the keyboard")
    home = instance.figure().positions()
    instance.choose("解散!")  # Down and Return
    instance.wait_figure(lambda f: f.positions() != home, "the figure scattered")
    instance.choose_by_clicking("集合!")
    instance.wait_figure(lambda f: f.positions() == home, "the figure gathered again")
    nothing_typed(window, since, "Escape, Down and Return")
    keys_come_back(stage, window, "the menu")


def a_click_beside_the_menu_closes_it(stage):
    """A click on the desktop, on an item of the shell's panel or on the user's window closes
    the menu without choosing anything; the figure stays in front and the keyboard is the
    user's again."""
    window = stage.target.users_window(stage)
    instance = stage.start()
    home = instance.figure().positions()
    bones = [(w.x, w.y, w.width, w.height) for w in instance.figure().bones.values()]
    places = [place for place, there in (("desktop", stage.target.desktop_seen),
                                         ("panel", stage.target.panel_item(stage) is not None),
                                         ("users_window", True)) if there]
    for where in places:
        menu = instance.open_menu(SKULL)
        avoid = bones + [(menu.x, menu.y, menu.width, menu.height)] + list(stage.target.panels(stage))
        closing = None
        if where == "desktop":
            point = point_outside((0, 0, stage.screen.width, stage.screen.height), avoid + [window.rect])
        elif where == "panel":
            point, closing = stage.target.panel_item(stage)
        else:
            point = point_outside(window.rect, avoid)
        since = window.typed()
        before = stage.screenshot() if closing else None
        # Not through the programs' display, which may never see the pointer there (a shell's
        # panel, a Wayland window): the compositor takes the move and the click in order.
        xdotool("mousemove", *point)
        xdotool("click", 1)
        instance.menu_closed(menu, f"a click on the {where} at {point}")
        if closing:
            # The user's window with its frame and shadow, which change as it gets the keyboard.
            x, y, w, h = window.rect
            framed = (x - 48, y - 48, w + 96, h + 96)
            close_panel_popup(stage, before, closing, avoid + [framed])
        expect(instance.figure().positions() == home, f"a click on the {where} moved bones")
        expect(instance.running.process.poll() is None, f"a click on the {where} ended the program")
        figure_in_front(stage, instance, f"a click on the {where}")
        nothing_typed(window, since, f"the click on the {where}")
        keys_come_back(stage, window, f"a click on the {where}")


def the_figure_stays_in_front_after_the_dialog(stage):
    """The version dialog opened over the user's window and closed: all 20 bones stand in
    front of that window again, and it has the keyboard back."""
    window = stage.target.users_window(stage)
    instance = start_over(stage, window.rect)
    figure_in_front(stage, instance, "the start-up")
    dialog = open_dialog(instance)
    x, y, w, h = stage.target.ok_button
    instance.point_at(dialog.x + x + w // 2, dialog.y + y + h // 2)
    xdotool("click", 1)
    dialog_closed(instance)
    figure_in_front(stage, instance, "the dialog")
    keys_come_back(stage, window, "the dialog")


def the_figure_stays_on_every_workspace(stage):
    """The figure is seen on the next workspace too, and in front of the user's window again
    after coming back; the keyboard stays the user's."""
    window = stage.target.users_window(stage)
    instance = start_over(stage, window.rect)
    figure_in_front(stage, instance, "the start-up")
    there, back = stage.target.workspace_keys
    xdotool("key", there)
    wait_until(lambda: stage.target.current_workspace() == 1, STEP_TIMEOUT, "the next workspace")
    figure_in_front(stage, instance, "a switch to the next workspace")
    xdotool("key", back)
    wait_until(lambda: stage.target.current_workspace() == 0, STEP_TIMEOUT, "the first workspace again")
    figure_in_front(stage, instance, "a workspace round trip")
    keys_come_back(stage, window, "a workspace round trip")


def a_drag_leaves_the_keyboard_with_the_user(stage):
    """A drag of a bone, the pointer left on it, leaves the keyboard with the user's window:
    also under a window manager that gives the keyboard to the window pressed or entered."""
    window = stage.target.users_window(stage)
    instance = stage.start()
    keys_come_back(stage, window, "the start-up")
    bone = 5
    before = instance.figure().positions()
    instance.drag(bone, 30, 20)
    moved = (before[bone][0] + 30, before[bone][1] + 20)
    instance.wait_figure(lambda f: f.positions()[bone] == moved and f.stacking == list(range(1, 21)),
                         "the dragged bone in its new place, the bones restacked")
    keys_come_back(stage, window, "a drag")


SCENARIOS = [
    (menu_keys_reach_the_menu_not_the_users_window, ("OSSIO",)),
    (a_click_beside_the_menu_closes_it, ("OSSIA",)),
    (the_figure_stays_in_front_after_the_dialog, BOTH),
    (the_figure_stays_on_every_workspace, ("OSSIO",)),
]

# Where the window manager hands the keyboard to the window pressed or under the pointer.
TILING_SCENARIOS = [
    (a_drag_leaves_the_keyboard_with_the_user, ("OSSIO",)),
]
