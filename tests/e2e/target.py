"""What a target offers the scenarios: how the programs under test are started, seen and ended.
A scenario talks only to this interface, so the same scenarios drive the Windows program under
Wine and the native Linux program, both in an X display."""

import abc
import os
import shutil
import subprocess

import processes
import x11
from waiting import STEP_TIMEOUT, wait_until


class Running:
    """A started program: its process and the folder it runs in."""

    def __init__(self, process, folder):
        self.process = process
        self.pid = process.pid
        self.folder = folder

    def exited(self):
        return self.process.poll() is not None

    def wait_exit(self, timeout):
        return self.process.wait(timeout)

    def stop(self):
        processes.end(self.process, ask=False)


class Target(abc.ABC):
    """A way to run the programs; `x` is the X display as the programs' windows stand in it."""

    name = None  # as --target names it
    # The kind of view of the X server: a window manager puts windows into frames.
    display_class = x11.Display
    # Whether a dragged bone's place can be watched step by step while the button is held.
    drag_seen_while_held = True
    # Whether the platform draws the dialog's frame (title bar, close button) where
    # dialog_details puts it.
    dialog_frame_drawn = False
    # Every scenario the target runs, by table (run_e2e.py's --table): rows of (scenario,
    # characters). The one place that says which scenarios run where.
    scenarios = ()
    dpi_scenarios = ()
    monitor_scenarios = ()

    def panels(self, stage):
        """Where a desktop shell's own panels stand, (x, y, width, height) each: they show a
        clock, so a picture of the screen is compared without them."""
        return ()

    # The programs' version as the build has it (project() in CMakeLists.txt), if given.
    version = None

    def __init__(self, display, programs):
        self.display = display  # the X display's name, ":N"
        self.programs = programs  # {character: the program's file}
        self.x = self.display_class(display)

    def environment(self):
        return dict(os.environ, DISPLAY=self.display)

    def begin(self):
        """Before the first scenario: the services the programs need."""

    def end(self):
        """After the last scenario."""
        self.x.close()

    def use_dpi(self, dpi):
        """Sets the display's DPI for the programs started from now on."""
        raise NotImplementedError(f"{self.name} cannot set the display's DPI")

    # Where the program's own 0, 0 stands on the X screen: the places it stores are the X
    # server's less this.
    origin = (0, 0)

    def use_monitors(self, monitors):
        """Splits the display into these monitors (x11.Monitor, in X's places) for the programs
        started from now on."""
        x11.set_monitors(self.display, monitors)

    @abc.abstractmethod
    def program_file(self, character):
        """The program's file name in its folder."""

    @abc.abstractmethod
    def command(self, program, args):
        """The command line that runs the program's file with these arguments."""

    @abc.abstractmethod
    def platform_ends(self, character):
        """The ways the platform itself ends a program: {name: action(running)}."""

    def prepare(self, character, folder):
        """Puts the program where it can run from folder."""
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(self.programs[character], os.path.join(folder, self.program_file(character)))

    def settings_file(self, character, folder):
        """Where the program keeps its settings file: beside itself, its folder being writable."""
        return os.path.join(folder, f"{character}.ini")

    def start(self, character, folder, args=()):
        program = os.path.join(folder, self.program_file(character))
        process = subprocess.Popen(self.command(program, args), cwd=folder, env=self.environment(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return Running(process, folder)

    def windows(self, running):
        """The program's viewable top-level windows, bottom first."""
        return [w for w in self.x.top_levels() if w.pid == running.pid]

    def bone_places(self, running):
        """Where the platform places the program's shown bone windows, those wholly off the
        screen too: (x, y, width, height) in X's places. Asked while nothing else is open."""
        return [(w.x, w.y, w.width, w.height) for w in self.windows(running)]

    def shape(self, window):
        """A window's shape as rectangles in window pixels."""
        return self.x.shape(window.id)

    def dialog_details(self, running, caption):
        """What the platform tells of a dialog beyond X (controls, focus, owner), or None."""
        return None

    def dialog_barrier(self, stage, instance, dialog):
        """Returns the dialog once every input so far is handled and it is still open: it
        follows a drag of its title bar."""
        return title_bar_barrier(instance, dialog)


def title_bar_barrier(instance, dialog):
    """The dialog, once it has followed a drag of the title bar it draws itself."""
    x, y = dialog.x + 30, dialog.y + 8
    x11.xdotool("mousemove", x, y, "mousedown", 1)
    x11.xdotool("mousemove", x + 10, y + 5)
    x11.xdotool("mousemove", x + 20, y + 10, "mouseup", 1)
    place = (dialog.x + 20, dialog.y + 10)
    return wait_until(lambda: (w := instance.popup(dialog.name)) and (w.x, w.y) == place and w,
                      STEP_TIMEOUT, "the dialog to follow a drag of its title bar")


def button_barrier(stage, instance, dialog, button):
    """The dialog, once its button at (left, top, width, height) on the screen has shown that it
    is pressed and then released away from it, which does not click it: for a dialog without a
    title bar of its own."""
    left, top, w, h = button

    def face():
        shot = stage.screenshot()
        return [shot.at(left + i, top + j) for j in range(3, h - 3, 4) for i in range(3, w - 3, 2)]
    normal = face()
    x11.xdotool("mousemove", left + w // 2, top + h // 2, "mousedown", 1)
    wait_until(lambda: face() != normal, STEP_TIMEOUT, "the button to look pressed")
    stage.park_pointer()
    x11.xdotool("mouseup", 1)
    wait_until(lambda: face() == normal, STEP_TIMEOUT, "the button released without a click")
    return wait_until(lambda: instance.popup(dialog.name), STEP_TIMEOUT, "the dialog still open")
