"""What the tests expect of a character, read from its data set in characters/NAME: the
pictures and outlines of the 20 bones and the shipped pose; and where a settings file puts
the bones."""

import os

import bmp
import settings_file

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

SKULL = 20
TWIPS_PER_PIXEL = 15


def _bone_names():
    """The bone names by slot, also the settings file's section names: the sections of a
    shipped pose, which names every bone in slot order (a unit test holds each shipped pose to
    the programs' own table)."""
    folder = os.path.join(SOURCE_DIR, "characters")
    for name in sorted(os.listdir(folder)):
        pose = os.path.join(folder, name, f"{name}.ini")
        if os.path.isfile(pose):
            with open(pose, "rb") as f:
                return settings_file.section_names(f.read())
    raise FileNotFoundError(f"no shipped pose in {folder}")


# Position k names bone k + 1.
BONE_NAMES = _bone_names()


def bone_name(bone):
    return BONE_NAMES[bone - 1]


def half_even(numerator, denominator):
    """numerator / denominator as the nearest integer, halves to the even one: the programs'
    rule for every conversion."""
    quotient, remainder = divmod(numerator, denominator)
    if 2 * remainder > denominator or (2 * remainder == denominator and quotient % 2):
        quotient += 1
    return quotient


def to_pixels(twips_value, scale=1):
    """Device pixels of twips at a bone scale: twips x scale / 15, halves to even."""
    return half_even(twips_value * scale, TWIPS_PER_PIXEL)


def to_twips(pixels, scale=1):
    """Twips of device pixels at a bone scale: pixels x 15 / scale, halves to even."""
    return half_even(pixels * TWIPS_PER_PIXEL, scale)


def scale_of_dpi(dpi):
    """The bones' scale at a display's DPI: DPI / 96 rounded, halves up, at least 1."""
    return max(1, (2 * dpi + 96) // 192)


def scaled_image(image, scale):
    """The picture with every pixel an s x s block: nearest neighbour."""
    rows = [[colour for colour in row for _ in range(scale)] for row in image.rows for _ in range(scale)]
    return bmp.Image(image.width * scale, image.height * scale, rows)


class Character:
    """The character as its windows show it at a bone scale: every picture and outline scaled."""

    def __init__(self, name, characters_dir=None, scale=1):
        self.name = name
        self.scale = scale
        self.characters_dir = characters_dir
        self.folder = os.path.join(characters_dir or os.path.join(SOURCE_DIR, "characters"), name)
        self.pictures = {}
        self.outlines = {}
        for bone in range(1, 21):
            picture = bmp.read_bmp(os.path.join(self.folder, f"bone{bone - 1:02d}.bmp"))
            if scale != 1:
                picture = scaled_image(picture, scale)
            self.pictures[bone] = picture
            self.outlines[bone] = frozenset(bmp.outline_pixels(picture))

    def at_scale(self, scale):
        return self if scale == self.scale else Character(self.name, self.characters_dir, scale)

    def twips(self, point):
        """A place in pixels as the settings file stores it."""
        return twips(point, self.scale)

    def pose_positions(self, sections):
        """Where a start with these settings puts each bone, in pixels."""
        return pose_positions(sections, self.scale)

    def size(self, bone):
        picture = self.pictures[bone]
        return picture.width, picture.height

    @property
    def shipped_pose_file(self):
        return os.path.join(self.folder, f"{self.name}.ini")

    def icon(self, size):
        """The program's icon as drawn for size x size pixels, None where it has no such image."""
        return bmp.read_icon_image(os.path.join(self.folder, f"{self.name}.ico"), size)


def setting(sections, bone, key):
    """The integer stored for a bone, or None."""
    return settings_file.number(sections, bone_name(bone), key)


def stored_place(sections, bone):
    """The bone's stored X and Y, in twips (None where missing)."""
    return setting(sections, bone, "X"), setting(sections, bone, "Y")


def twips(point, scale=1):
    """A place in pixels as the settings file stores it."""
    return to_twips(point[0], scale), to_twips(point[1], scale)


def pose_positions(sections, scale=1):
    """Where a start with these settings puts each bone, in pixels: the skull at its stored
    place, every other bone at the skull plus its offset (missing values are 0), each place
    in twips at round(twips x scale / 15)."""
    def stored(bone, key):
        value = setting(sections, bone, key)
        return 0 if value is None else value

    skull = (stored(SKULL, "X"), stored(SKULL, "Y"))
    positions = {}
    for bone in range(1, 21):
        offset = (0, 0) if bone == SKULL else (stored(bone, "X"), stored(bone, "Y"))
        positions[bone] = (to_pixels(skull[0] + offset[0], scale), to_pixels(skull[1] + offset[1], scale))
    return positions
