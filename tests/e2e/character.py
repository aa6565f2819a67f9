"""What the tests expect of a character, read from its data set in characters/NAME: the
pictures and outlines of the 20 bones and the shipped pose; and where a settings file puts
the bones."""

import os

import bmp
import settings_file

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Position k names bone k + 1; also the settings file's section names.
BONE_NAMES = ["肩甲骨L", "肩甲骨R", "肋骨1", "骨盤", "背骨", "肋骨2", "鎖骨", "腕L1", "腕L2", "腕L3",
              "腕R1", "腕R2", "腕R3", "脚L1", "脚L2", "脚L3", "脚R1", "脚R2", "脚R3", "頭蓋骨"]
SKULL = 20
TWIPS_PER_PIXEL = 15


def bone_name(bone):
    return BONE_NAMES[bone - 1]


class Character:
    def __init__(self, name, characters_dir=None):
        self.name = name
        self.folder = os.path.join(characters_dir or os.path.join(SOURCE_DIR, "characters"), name)
        self.pictures = {}
        self.outlines = {}
        for bone in range(1, 21):
            picture = bmp.read_bmp(os.path.join(self.folder, f"bone{bone - 1:02d}.bmp"))
            self.pictures[bone] = picture
            self.outlines[bone] = frozenset(bmp.outline_pixels(picture))

    def size(self, bone):
        picture = self.pictures[bone]
        return picture.width, picture.height

    @property
    def shipped_pose_file(self):
        return os.path.join(self.folder, f"{self.name}.ini")


def setting(sections, bone, key):
    """The integer stored for a bone, or None."""
    return settings_file.number(sections, bone_name(bone), key)


def stored_place(sections, bone):
    """The bone's stored X and Y, in twips (None where missing)."""
    return setting(sections, bone, "X"), setting(sections, bone, "Y")


def twips(point):
    """A place in pixels as the settings file stores it."""
    return point[0] * TWIPS_PER_PIXEL, point[1] * TWIPS_PER_PIXEL


def pose_positions(sections):
    """Where a start with these settings puts each bone, in pixels: the skull at its stored
    place, every other bone at the skull plus its offset (missing values are 0)."""
    def stored(bone, key):
        value = setting(sections, bone, key)
        return 0 if value is None else value

    skull = (stored(SKULL, "X"), stored(SKULL, "Y"))
    positions = {}
    for bone in range(1, 21):
        offset = (0, 0) if bone == SKULL else (stored(bone, "X"), stored(bone, "Y"))
        positions[bone] = (round((skull[0] + offset[0]) / TWIPS_PER_PIXEL),
                           round((skull[1] + offset[1]) / TWIPS_PER_PIXEL))
    return positions
