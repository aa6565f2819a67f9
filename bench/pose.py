#!/usr/bin/env python3
"""Where the program stands each bone when it starts with its character's shipped pose, in
pixels: "X1 Y1 X2 Y2 ... X20 Y20" by bone, for the 20-window floors, which stand their windows
where the program stands its bones (the overlaps of the figure cost exposures and repaints).

  bench/pose.py OSSIO|OSSIA"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import character  # noqa: E402
import settings_file  # noqa: E402


def main(argv):
    if len(argv) != 1 or argv[0] not in ("OSSIO", "OSSIA"):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    name = argv[0]
    sections = settings_file.read(os.path.join(character.SOURCE_DIR, "characters", name, f"{name}.ini"))
    places = character.pose_positions(sections)
    print(" ".join(f"{places[bone][0]} {places[bone][1]}" for bone in range(1, 21)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
