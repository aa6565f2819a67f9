"""The scenarios' vocabulary: a running skeleton seen as a figure of 20 bone windows, real
mouse and keyboard input, screenshots compared with the bone pictures."""

import os
import shutil
import subprocess

import character as characters
import settings_file
import x11
from waiting import START_TIMEOUT, STEP_TIMEOUT, wait_until
from x11 import host_pointer, xdotool

BACKGROUND = (0, 96, 96)   # the desktop: a colour no bone picture uses
COVER = (0, 0, 160)        # another program's window
MENU_COMMANDS = ["位置情報取得", "解散!", "集合!", "バージョン情報", "終了"]
DIALOG_CAPTION = "バージョン情報"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def pixels_of_rectangles(rectangles):
    """The union of (x, y, width, height) rectangles as a set of pixels."""
    return {(xx, yy) for x, y, w, h in rectangles for yy in range(y, y + h) for xx in range(x, x + w)}


class Figure:
    """The program's viewable windows, the bones among them identified by their shape: every
    bone's outline differs from every other's, so a window whose shape is exactly a bone's
    outline is that bone."""

    def __init__(self, windows, shape_of, character):
        self.bones = {}
        self.others = []
        self.unidentified = []
        self.stacking = []  # bones, bottom first
        for window in windows:
            bone = None
            for candidate in range(1, 21):
                if character.size(candidate) == (window.width, window.height):
                    if pixels_of_rectangles(shape_of(window)) == character.outlines[candidate]:
                        bone = candidate
                        break
            if bone is None or bone in self.bones:
                (self.unidentified if any(character.size(b) == (window.width, window.height)
                                          for b in range(1, 21)) else self.others).append(window)
                continue
            self.bones[bone] = window
            self.stacking.append(bone)

    @property
    def complete(self):
        return len(self.bones) == 20 and not self.unidentified

    def positions(self):
        return {bone: (w.x, w.y) for bone, w in self.bones.items()}

    def describe(self):
        return (f"bones {sorted(self.bones)}, stacking {self.stacking}, places {self.positions()}, "
                f"unidentified {self.unidentified}, others {self.others}")


class Screen:
    """The display's size, and the folder its saved pictures go to."""

    def __init__(self, width, height, shots):
        self.width, self.height = width, height
        self.shots = shots

    def save(self, shot, name):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["convert", "ppm:-", path], input=shot.ppm, check=True)
        return path


def composite(figure, character, width, height, backdrop=None):
    """What the screen must show: the background (or the backdrop's pixels, a screenshot of
    the same size), and each bone's picture inside its outline, painted bottom first; as raw
    RGB bytes."""
    pixels = bytearray(backdrop if backdrop is not None else bytes(BACKGROUND) * (width * height))
    for bone in figure.stacking:
        window = figure.bones[bone]
        picture = character.pictures[bone]
        for x, y in character.outlines[bone]:
            sx, sy = window.x + x, window.y + y
            if 0 <= sx < width and 0 <= sy < height:
                i = (sy * width + sx) * 3
                pixels[i:i + 3] = bytes(picture.at(x, y))
    return bytes(pixels)


def differences(expected, shot, limit=8):
    """How many pixels differ, and the first few as ((x, y), expected, seen)."""
    if expected == shot.pixels:
        return 0, []
    count, first = 0, []
    for i in range(0, len(expected), 3):
        if expected[i:i + 3] != shot.pixels[i:i + 3]:
            count += 1
            if len(first) < limit:
                p = i // 3
                first.append(((p % shot.width, p // shot.width), tuple(expected[i:i + 3]),
                              tuple(shot.pixels[i:i + 3])))
    return count, first


def most_common_colour(shot, x, y, width, height):
    """A rectangle's background: the colour most of its pixels have."""
    colours = {}
    for row in range(y, y + height):
        for column in range(x, x + width):
            colours[shot.at(column, row)] = colours.get(shot.at(column, row), 0) + 1
    return max(colours, key=colours.get)


def menu_row_spans(shot, window):
    """The menu's rows from its picture, top first: [kind, first y, last y], kind "text" for an
    item and "line" for a separator."""
    x0, x1 = window.x + 3, window.x + window.width - 3
    background = most_common_colour(shot, x0, window.y, x1 - x0, window.height)
    kinds = []
    for y in range(window.y + 2, window.y + window.height - 2):
        row = [shot.at(x, y) for x in range(x0, x1)]
        others = [c for c in row if c != background]
        if len(others) > 0.8 * len(row) and len(set(others)) <= 2:
            kind = "line"
        elif any(sum(c) < 3 * 110 for c in others):
            kind = "text"
        else:
            kind = None
        if kind and (not kinds or kinds[-1][0] != kind or y - kinds[-1][2] > 3):
            kinds.append([kind, y, y])
        elif kind:
            kinds[-1][2] = y
    return kinds


def text_in_label(shot, rect):
    """Where a label's text stands in its picture: the bands of rows holding ink (a colour
    other than the label's own background, its most common one), top first as
    [first y, last y], and the last column that holds ink (None without any)."""
    x, y, width, height = rect
    background = most_common_colour(shot, x, y, width, height)
    bands, right = [], None
    for row in range(y, y + height):
        inked = [column for column in range(x, x + width) if shot.at(column, row) != background]
        if not inked:
            continue
        right = max(inked[-1], right if right is not None else inked[-1])
        if bands and bands[-1][1] == row - 1:
            bands[-1][1] = row
        else:
            bands.append([row, row])
    return bands, right


class Instance:
    """One running program with its folder, driven by real input."""

    def __init__(self, stage, running, args, character=None):
        self.stage = stage
        self.running = running
        self.args = args
        # As its windows show it: the stage's character, or the same at another scale.
        self.character = character or stage.character
        self.last = None

    # -- seeing -----------------------------------------------------------------------------
    def windows(self):
        return self.stage.target.windows(self.running)

    def figure(self):
        self.last = Figure(self.windows(), self.stage.target.shape, self.character)
        return self.last

    def wait_figure(self, predicate, what, timeout=STEP_TIMEOUT):
        def check():
            if self.running.exited():
                raise AssertionError(f"the program ended while waiting for {what}")
            figure = self.figure()
            if figure.complete and predicate(figure):
                return figure
            return False, figure.describe()
        return wait_until(check, timeout, what)

    def wait_started(self, positions):
        """All 20 bones shown where expected, the skull in front and bone 1 at the back."""
        def ready(figure):
            return figure.stacking == list(range(1, 21)) and figure.positions() == positions
        return self.wait_figure(ready, f"the figure to stand at {positions}", START_TIMEOUT)

    def point_on(self, bone):
        """A screen point where this bone is the topmost window: a press there reaches it."""
        figure = self.last if self.last and bone in self.last.bones else self.figure()
        window = figure.bones[bone]
        above = figure.stacking[figure.stacking.index(bone) + 1:]
        covered = set()
        for other in above:
            w = figure.bones[other]
            covered |= {(w.x + x, w.y + y) for x, y in self.character.outlines[other]}
        inside = [(window.x + x, window.y + y) for x, y in self.character.outlines[bone]]
        # Away from the outline's edge, so that the marker and the menu's point stay inside.
        inner = [p for p in inside if p not in covered and
                 all((p[0] + dx - window.x, p[1] + dy - window.y) in self.character.outlines[bone]
                     for dx in (-2, 0, 2, 4) for dy in (-2, 0, 2, 4))]
        candidates = inner or [p for p in inside if p not in covered]
        if not candidates:
            raise AssertionError(f"bone {bone} is wholly covered: {figure.describe()}")
        cx, cy = window.x + window.width / 2, window.y + window.height / 2
        return min(candidates, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)

    # -- doing ------------------------------------------------------------------------------
    def point_at(self, x, y):
        """Moves the pointer to x, y and returns once the programs' display has it there: a
        compositor passes the pointer on to Xwayland in its own time, and a press before that
        goes to what was under the pointer before."""
        xdotool("mousemove", x, y)
        polls = 0
        screen = None

        def there():
            nonlocal polls, screen
            seen = self.stage.target.x.pointer()
            if seen == (x, y):
                return True
            polls += 1
            if polls % 20 == 0:
                # A nested compositor has been seen to drop a motion under load and then keep
                # its pointer where it was: a hand that sees that moves again.
                screen = host_pointer()
                xdotool("mousemove", x + 1, y)
                xdotool("mousemove", x, y)
            return False, f"{seen} on the programs' display" + (f", {screen} on the screen" if screen else "")
        wait_until(there, STEP_TIMEOUT, f"the pointer at {x}, {y}")

    def click(self, bone, button=1, keys=()):
        x, y = self.point_on(bone)
        self.point_at(x, y)
        for key in keys:
            xdotool("keydown", key)
        xdotool("click", button)
        for key in reversed(keys):
            xdotool("keyup", key)
        return x, y

    def drag(self, bone, dx, dy, keys=()):
        """Presses on the bone, moves the pointer by dx, dy in a few steps, each once the bone
        has followed the step before (as a hand does, and the button is never released over
        something else), then releases. Where the bone cannot be watched while the button is
        held, the steps follow each other and the scenario checks where the bone ends."""
        x, y = self.point_on(bone)
        start = self.figure().positions()[bone]
        self.point_at(x, y)
        for key in keys:
            xdotool("keydown", key)
        xdotool("mousedown", 1)
        steps = 4
        watched = self.stage.target.drag_seen_while_held
        try:
            for i in range(1, steps + 1):
                step = (dx * i // steps, dy * i // steps)
                xdotool("mousemove", x + step[0], y + step[1])
                if not watched:
                    continue
                target = (start[0] + step[0], start[1] + step[1])
                wait_until(lambda: self.figure().positions().get(bone) == target or
                           (False, self.last.positions().get(bone)), STEP_TIMEOUT,
                           f"bone {bone} to follow the pointer to {target}")
                if i == 1:
                    # The keys counted at the press; the hand lets go of them while it drags.
                    for key in reversed(keys):
                        xdotool("keyup", key)
                    keys = ()
        finally:
            if watched:
                for key in reversed(keys):
                    xdotool("keyup", key)
                xdotool("mouseup", 1)
            else:
                xdotool("mouseup", 1)
                for key in reversed(keys):
                    xdotool("keyup", key)
        return x, y

    def drag_and_follow(self, bone, dx, dy):
        """Drags the bone by dx, dy and waits until it stands there; returns its new place."""
        x, y = self.figure().positions()[bone]
        place = (x + dx, y + dy)
        self.drag(bone, dx, dy)
        self.wait_figure(lambda f: f.positions()[bone] == place, f"bone {bone} dragged to {place}")
        return place

    def popups(self):
        """The program's viewable windows that are not bones: menus, tooltips, dialogs."""
        figure = self.figure()
        return figure.others + figure.unidentified

    def popup(self, name):
        """The program's window of this name that is not a bone, or None."""
        return next((w for w in self.popups() if w.name == name), None)

    def open_menu(self, bone):
        x, y = self.click(bone, button=3)

        def menu():
            # The menu opens at the pointer; a tooltip stands below it. Under Xwayland a window
            # of the program as large as the desktop holds the keyboard for it: the smallest.
            around = [window for window in self.popups()
                      if not window.name and window.height > 30 and window.x <= x + 1 and window.y <= y + 1
                      and x < window.x + window.width and y < window.y + window.height]
            return min(around, key=lambda w: w.width * w.height, default=None)
        return wait_until(menu, STEP_TIMEOUT, f"the pop-up menu at {x}, {y}")

    def menu_closed(self, menu, after=None):
        wait_until(lambda: all(w.id != menu.id for w in self.windows()), STEP_TIMEOUT,
                   "the menu to close" + (f" after {after}" if after else ""))

    def commands(self):
        return MENU_COMMANDS if self.args else MENU_COMMANDS[1:]

    def choose(self, command, bone=characters.SKULL):
        """Pops the menu up from a bone and chooses the command with the keyboard."""
        menu = self.open_menu(bone)
        for _ in range(self.commands().index(command) + 1):
            xdotool("key", "Down")
        xdotool("key", "Return")
        self.menu_closed(menu)

    def choose_by_clicking(self, command, bone=characters.SKULL):
        """Pops the menu up from a bone and clicks the command's row: no key goes to the menu."""
        menu = self.open_menu(bone)
        visible = self.commands()

        def rows():
            nonlocal menu
            # Where the menu stands now: a compositor may place it again after it was mapped.
            menu = next((w for w in self.windows() if w.id == menu.id), menu)
            texts = [row for row in menu_row_spans(x11.screenshot(), menu) if row[0] == "text"]
            return len(texts) == len(visible) and texts or (False, f"{len(texts)} items in {menu}")
        # A compositor shows the mapped menu once it has painted it.
        texts = wait_until(rows, STEP_TIMEOUT, f"the menu to show its items {visible}")
        _, first, last = texts[visible.index(command)]
        self.point_at(menu.x + menu.width // 2, (first + last) // 2)
        xdotool("click", 1)
        self.menu_closed(menu)

    def barrier(self, bone=characters.SKULL):
        """Returns when every input given so far has been handled: the program shows its menu
        only after the presses before it, and closes it again on Esc."""
        menu = self.open_menu(bone)
        xdotool("key", "Escape")
        self.menu_closed(menu)

    def exit(self, bone=characters.SKULL):
        self.choose("終了", bone)
        code = self.running.wait_exit(STEP_TIMEOUT)
        if code != 0:
            raise AssertionError(f"the program ended with exit code {code}")

    def settings(self):
        return settings_file.read(self.stage.settings_path(self.running.folder))


class Stage:
    """One scenario's world: a target, a character, folders of its own, the screen."""

    def __init__(self, target, character, runs, screen, scenario):
        self.target = target
        self.character = character
        self.screen = screen
        self.dpi = None  # the display's DPI when the run sets one
        # A folder with Japanese characters in its name: the program must find its settings there.
        self.folder = os.path.join(runs, f"{scenario}-{character.name}-骨格")
        shutil.rmtree(self.folder, ignore_errors=True)
        self.instances = []
        self.covers = []
        self.closing = []  # what else the scenario started, each stopped by a call at the end

    def settings_path(self, folder=None):
        """Where the program that runs from folder (the stage's own by default) keeps its settings."""
        return self.target.settings_file(self.character.name, folder or self.folder)

    def settings_bytes(self, folder=None):
        with open(self.settings_path(folder), "rb") as f:
            return f.read()

    def prepare(self, folder=None):
        """Puts the program into folder (the stage's own by default), without a settings file,
        and marks it prepared, so that start() runs it as it then is; returns the folder."""
        folder = folder or self.folder
        self.target.prepare(self.character.name, folder)
        open(os.path.join(folder, ".prepared"), "w").close()
        return folder

    def start(self, shipped_pose=True, args=(), folder=None, character=None):
        """Starts the program from folder (prepared on its first start, with the shipped pose or
        without settings) and waits until its figure stands as the settings say; character: the
        stage's at the scale the program is expected to show it (the stage's own by default)."""
        character = character or self.character
        folder = folder or self.folder
        settings = self.settings_path(folder)
        if not os.path.exists(os.path.join(folder, ".prepared")):
            self.prepare(folder)
            if shipped_pose:
                shutil.copyfile(self.character.shipped_pose_file, settings)
        instance = self.adopt(self.target.start(self.character.name, folder, args), args, character)
        expected = character.pose_positions(settings_file.read(settings)) if os.path.exists(settings) \
            else {bone: (0, 0) for bone in range(1, 21)}
        instance.wait_started(expected)
        return instance

    def adopt(self, running, args=(), character=None):
        """A program started here, ended with the stage."""
        instance = Instance(self, running, args, character)
        self.instances.append(instance)
        return instance

    def park_pointer(self):
        """The pointer where no window is, and no tooltip left on the screen."""
        xdotool("mousemove", self.screen.width - 1, self.screen.height - 1)

    def screenshot(self, name=None):
        shot = x11.screenshot()
        if name:
            self.screen.save(shot, f"{self.character.name}-{name}")
        return shot

    def cover(self, rect):
        wid = self.target.x.create_cover(rect, COVER)
        self.covers.append(wid)
        return wid

    def typing_window(self, rect):
        """A window of another program that has the keyboard focus; closed with the stage."""
        wid = self.target.x.create_typing_window(rect, COVER)
        self.covers.append(wid)
        return wid

    def uncover(self, wid):
        self.target.x.destroy(wid)
        self.covers.remove(wid)

    def close(self):
        for instance in self.instances:
            instance.running.stop()
        for wid in list(self.covers):
            self.uncover(wid)
        for stop in reversed(self.closing):
            stop()
