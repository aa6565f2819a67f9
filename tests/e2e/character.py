"""What the tests expect of a character, read from its data set in characters/NAME: the
pictures and outlines of the 20 bones and the shipped pose."""

import os

import bmp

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


def _section_end(line):
    """The index of the "]" that closes a section name; a Shift_JIS trail byte may be 0x5D."""
    i = 1
    while i < len(line):
        byte = line[i]
        if 0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC:
            i += 2
            continue
        if byte == 0x5D:
            return i
        i += 1
    return None


def read_settings(path):
    """A settings file as {section: {KEY: value}}, names in upper case for comparing as the
    program does (ASCII letters without regard to case); the bone names are Shift_JIS."""
    with open(path, "rb") as f:
        return read_settings_bytes(f.read())


def read_settings_bytes(data):
    sections = {}
    current = None
    for raw in data.split(b"\n"):
        line = raw.rstrip(b"\r").strip()
        end = _section_end(line) if line.startswith(b"[") else None
        if end is not None:
            current = sections.setdefault(line[1:end].decode("cp932").upper(), {})
        elif current is not None and b"=" in line:
            key, value = line.split(b"=", 1)
            current.setdefault(key.strip().decode("cp932").upper(), value.strip().decode("cp932"))
    return sections


def setting(sections, bone, key):
    """The integer stored for a bone, or None."""
    value = sections.get(bone_name(bone).upper(), {}).get(key.upper())
    return int(value) if value is not None and value.lstrip("-").isdigit() else None


def pose_positions(sections):
    """Where a start with these settings puts each bone, in pixels: the skull at its stored
    place, every other bone at the skull plus its offset (missing values are 0)."""
    def twips(bone, key):
        value = setting(sections, bone, key)
        return 0 if value is None else value

    skull = (twips(SKULL, "X"), twips(SKULL, "Y"))
    positions = {}
    for bone in range(1, 21):
        offset = (0, 0) if bone == SKULL else (twips(bone, "X"), twips(bone, "Y"))
        positions[bone] = (round((skull[0] + offset[0]) / TWIPS_PER_PIXEL),
                           round((skull[1] + offset[1]) / TWIPS_PER_PIXEL))
    return positions
