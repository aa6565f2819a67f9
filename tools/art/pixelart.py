"""Small pixel-art toolkit for drawing a character's bone pictures 1:1, and what the two drawing
scripts share besides: the catalogue, the icon and pose files, and the checks.

A Canvas holds one palette index per pixel: KEY (magenta, outside the bone), WHITE, BLACK,
SILVER, GRAY: the only colours a bone picture may use. Pictures are written as 24-bit BMP
files, bottom-up rows padded to four bytes, which any paint program opens.

The bone names, the picture sizes and the mirror twins are not restated here: they come from
the character's outline tool (`outline_tool_NAME catalogue`), built from the same C++ sources
as the program, and the same tool checks the pictures once they are written.
"""

import functools
import json
import math
import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

KEY, WHITE, BLACK, SILVER, GRAY = 0, 1, 2, 3, 4
PALETTE = {
    KEY: (255, 0, 255),
    WHITE: (255, 255, 255),
    BLACK: (0, 0, 0),
    SILVER: (192, 192, 192),
    GRAY: (128, 128, 128),
}
# Text pixel maps: one character per pixel.
TEXT_CODES = {".": KEY, "W": WHITE, "K": BLACK, "S": SILVER, "G": GRAY}


class Canvas:
    def __init__(self, width, height, fill=KEY):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else KEY

    def set(self, x, y, colour):
        if self.inside(x, y):
            self.px[y][x] = colour

    def copy(self):
        c = Canvas(self.width, self.height)
        c.px = [row[:] for row in self.px]
        return c

    def mirrored(self):
        """The exact left-right mirror image (for a right-hand bone)."""
        c = Canvas(self.width, self.height)
        c.px = [row[::-1] for row in self.px]
        return c

    # --- shapes (all fill with one colour; coordinates are pixel centres) ---

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fills x0..x1-1, y0..y1-1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = colour

    def fill_ellipse(self, cx, cy, rx, ry, colour):
        for y in range(self.height):
            for x in range(self.width):
                if rx > 0 and ry > 0 and ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.px[y][x] = colour

    def fill_polygon(self, points, colour):
        """Even-odd fill of the polygon through the points, sampled at pixel centres."""
        n = len(points)
        for y in range(self.height):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.width):
                    if a <= x + 0.5 < b:
                        self.px[y][x] = colour

    def thick_line(self, x0, y0, x1, y1, radius, colour):
        """A capsule: every pixel whose centre lies within radius of the segment."""
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
                qx, qy = x0 + t * dx, y0 + t * dy
                if (px - qx) ** 2 + (py - qy) ** 2 <= radius * radius:
                    self.px[y][x] = colour

    def polyline(self, points, radius, colour):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            self.thick_line(xa, ya, xb, yb, radius, colour)

    # --- finishing ---

    def contour(self, colour=BLACK):
        """Turns every inside pixel that touches the outside (or the edge) into the contour."""
        src = [row[:] for row in self.px]
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        for y in range(self.height):
            for x in range(self.width):
                if src[y][x] == KEY:
                    continue
                for dx, dy in steps:
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.width and 0 <= ny < self.height) or src[ny][nx] == KEY:
                        self.px[y][x] = colour
                        break

    def clear_border(self):
        """Forces the one-pixel key border that every picture must have."""
        for x in range(self.width):
            self.px[0][x] = KEY
            self.px[self.height - 1][x] = KEY
        for y in range(self.height):
            self.px[y][0] = KEY
            self.px[y][self.width - 1] = KEY

    # --- files ---

    def save_bmp(self, path):
        row_bytes = self.width * 3
        pad = (4 - row_bytes % 4) % 4
        image = bytearray()
        for y in range(self.height - 1, -1, -1):  # bottom-up
            for x in range(self.width):
                r, g, b = PALETTE[self.px[y][x]]
                image += bytes((b, g, r))
            image += b"\0" * pad
        header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + image)

    @staticmethod
    def from_text(text):
        """A picture from a text map, one TEXT_CODES letter per pixel and one line per row."""
        rows = [line for line in text.splitlines() if line.strip()]
        c = Canvas(len(rows[0]), len(rows))
        for y, line in enumerate(rows):
            if len(line) != c.width:
                raise ValueError(f"row {y} has {len(line)} pixels, expected {c.width}")
            for x, ch in enumerate(line):
                c.px[y][x] = TEXT_CODES[ch]
        return c


def from_half(text):
    """A picture symmetric about its middle, from a text map of its left half: each row is
    completed by its mirror image. Leading and trailing blanks of a row are ignored."""
    rows = [r.strip() for r in text.splitlines() if r.strip()]
    return Canvas.from_text("\n".join(r + r[::-1] for r in rows))


# --- painting helpers: coordinates are pixels, ranges inclusive unless said otherwise ---

def paint(c, points, colour):
    """Hand-placed pixels: a list of (x, y)."""
    for x, y in points:
        c.set(x, y, colour)


def hline(c, x0, x1, y, colour, only=None):
    """Pixels x0..x1 of row y; with `only`, just those that have one of its colours."""
    for x in range(x0, x1 + 1):
        if only is None or c.get(x, y) in only:
            c.set(x, y, colour)


def vline(c, x, y0, y1, colour, only=None):
    """Pixels y0..y1 of column x; with `only`, just those that have one of its colours."""
    for y in range(y0, y1 + 1):
        if only is None or c.get(x, y) in only:
            c.set(x, y, colour)


def spans(c, rows, colour=WHITE):
    """rows: {y: (x0, x1)} or {y: [(x0, x1), ...]}, inclusive pixel ranges."""
    for y, rs in rows.items():
        if isinstance(rs, tuple):
            rs = [rs]
        for x0, x1 in rs:
            for x in range(x0, x1 + 1):
                c.set(x, y, colour)


def fill_rows(c, edges, colour=WHITE):
    """Fills each row y from its left edge to the mirrored right edge: a symmetric silhouette."""
    for y, left in edges.items():
        for x in range(left, c.width - left):
            c.set(x, y, colour)


def disc(c, cx, cy, rx, ry, colour):
    """An ellipse in edge coordinates (a pixel x covers x .. x + 1): every pixel whose centre
    lies inside. Canvas.fill_ellipse takes pixel-centre coordinates instead."""
    for y in range(c.height):
        for x in range(c.width):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                c.px[y][x] = colour


def bar(c, pts, width, colour=WHITE):
    """A bone of constant width along a path running downwards: in each row, `width` pixels
    centred on the path. Where the path steps sideways, that row also keeps the span of the row
    above, so the white inside stays connected and the contour does not break."""
    _band(pts, width, lambda across, along: c.set(across, along, colour))


def hbar(c, pts, height, colour=WHITE):
    """Like bar(), for a bone running from left to right: `height` pixels in each column."""
    _band([(y, x) for x, y in pts], height, lambda across, along: c.set(along, across, colour))


def _band(pts, width, put):
    """The runs of bar() and hbar(): points are (across, along), and put(across, along) paints
    one pixel."""
    prev = None
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        for y in range(round(ya), round(yb) + 1):
            t = 0.0 if yb == ya else (y - ya) / (yb - ya)
            cx = xa + t * (xb - xa)
            x0 = math.floor(cx - width / 2 + 0.5)
            lo, hi = x0, x0 + width
            if prev is not None and prev[0] == y - 1:
                lo, hi = min(lo, prev[1]), max(hi, prev[1] + width)
            for x in range(lo, hi):
                put(x, y)
            prev = (y, x0)


def symmetric(c, axis2=None):
    """Copies the left half onto the right, for the bones that sit on the centre line: column x
    goes to axis2 - 1 - x (axis2 = twice the mirror axis in edge coordinates; the picture's
    width by default)."""
    axis2 = c.width if axis2 is None else axis2
    for y in range(c.height):
        for x in range(c.width):
            m = axis2 - 1 - x
            if x < axis2 / 2 and 0 <= m < c.width:
                c.px[y][m] = c.px[y][x]


def fill_small_holes(c, limit, colour=WHITE):
    """Fills every enclosed key area of at most `limit` pixels: holes too small to read."""
    seen = set()
    for y in range(c.height):
        for x in range(c.width):
            if c.px[y][x] != KEY or (x, y) in seen:
                continue
            area, todo, open_ = [], [(x, y)], False
            seen.add((x, y))
            while todo:
                px, py = todo.pop()
                area.append((px, py))
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if not c.inside(nx, ny):
                        open_ = True
                    elif c.px[ny][nx] == KEY and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            if not open_ and len(area) <= limit:
                for px, py in area:
                    c.px[py][px] = colour


# --- the catalogue, from the outline tool ---

class Catalogue:
    """The character's catalogue: name, bone names and picture sizes in pixels by slot, the
    skull's slot, the mirror twins (right-hand slot -> left-hand slot) and twips per pixel."""

    def __init__(self, data):
        bones = sorted(data["bones"], key=lambda bone: bone["slot"])
        self.name = data["name"]
        self.twips_per_pixel = data["twips_per_pixel"]
        self.skull = data["skull_slot"]
        self.names = [bone["name"] for bone in bones]
        self.sizes = [(bone["width"], bone["height"]) for bone in bones]
        self.twins = {twin["right"]: twin["left"] for twin in data["mirror_twins"]}


@functools.lru_cache(maxsize=None)
def outline_tool(name):
    """The character's outline tool, built in build/tools on first use as tools/regenerate.sh
    builds it."""
    script = '. "$root/tools/build_tools.sh" && build_tools "$1" && echo "$build/tools/$1"'
    built = subprocess.run(["sh", "-c", script, sys.argv[0], f"outline_tool_{name}"],
                           env=dict(os.environ, root=ROOT), stdout=subprocess.PIPE)
    if built.returncode != 0:
        raise SystemExit(built.returncode)
    return built.stdout.decode().strip()


def catalogue(name):
    out = subprocess.run([outline_tool(name), "catalogue"], stdout=subprocess.PIPE, check=True)
    return Catalogue(json.loads(out.stdout.decode("utf-8")))


def with_twins(cat, left):
    """All the pictures by slot: `left` holds the left-hand and centre bones by slot, and each
    right-hand bone is made the exact mirror of its twin."""
    pictures = dict(left)
    for right, twin in cat.twins.items():
        pictures[right] = left[twin].mirrored()
    return [pictures[slot] for slot in range(len(cat.sizes))]


# --- the pose file ---

SCREEN_WIDTH = 800  # the skull stands centred on an 800 x 600 screen ...
SKULL_TOP = 40      # ... its top 40 pixels down


def pose_ini_bytes(cat, left_pose):
    """The shipped pose: the skull's screen position and every other bone's offset from the
    skull, in twips. `left_pose` gives the top-left corners in pixels of the skull and of the
    left-hand and centre bones, in any frame; each right-hand bone is placed as the mirror of
    its twin about the skull's centre line. Section names are Shift_JIS, lines end in CR LF."""
    skull_x, skull_y = left_pose[cat.skull]
    axis2 = 2 * skull_x + cat.sizes[cat.skull][0]
    pose = dict(left_pose)
    for right, twin in cat.twins.items():
        x, y = left_pose[twin]
        pose[right] = (axis2 - x - cat.sizes[twin][0], y)
    out = bytearray()
    for slot, name in enumerate(cat.names):
        if slot == cat.skull:
            x, y = (SCREEN_WIDTH - cat.sizes[slot][0]) // 2, SKULL_TOP
        else:
            x, y = pose[slot][0] - skull_x, pose[slot][1] - skull_y
        out += b"[" + name.encode("cp932") + b"]\r\n"
        out += b"X=%d\r\nY=%d\r\n" % (x * cat.twips_per_pixel, y * cat.twips_per_pixel)
    return bytes(out)


# --- the icon ---
# The program file's icon holds the drawing at every size Windows asks for. First the 32 x 32
# drawing in the 16 standard colours with its transparency mask, the look the programs have
# always had (and the image the Linux build reads); then true colour with transparency: 16, 24,
# 32 and 48 pixels each drawn at its size, 64 and 256 (PNG, as Windows expects at that size)
# the 32 x 32 drawing enlarged by whole pixels. An icon is rows of VGA16 indices, None where
# it is transparent.

ICON_SIZE = 32
DRAWN_ICON_SIZES = (16, 24, 32, 48)
ENLARGED_ICON_SIZES = (64, 256)
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
I_BLACK, I_NAVY, I_PURPLE, I_SILVER, I_GRAY, I_BLUE, I_MAGENTA, I_WHITE = 0, 4, 5, 7, 8, 12, 13, 15
ICON_COLOURS = {WHITE: I_WHITE, BLACK: I_BLACK, SILVER: I_SILVER, GRAY: I_GRAY}
# Icon text maps: one letter per pixel; "." leaves the pixel as it is.
ICON_LETTERS = {"K": I_BLACK, "W": I_WHITE, "S": I_SILVER, "G": I_GRAY, "B": I_BLUE, "N": I_NAVY,
                "M": I_MAGENTA, "P": I_PURPLE}


def empty_icon(size=ICON_SIZE):
    """An icon of size x size pixels, all transparent."""
    return [[None] * size for _ in range(size)]


def put_on_icon(icon, c):
    """Copies the canvas's non-key pixels onto the icon in the matching VGA16 colours."""
    for y in range(len(icon)):
        for x in range(len(icon)):
            if c.px[y][x] != KEY:
                icon[y][x] = ICON_COLOURS[c.px[y][x]]


def put_map_on_icon(icon, text, left, top):
    """A text map of ICON_LETTERS put on the icon with its top-left corner at left, top."""
    rows = [line.strip() for line in text.splitlines() if line.strip()]
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != ".":
                icon[top + dy][left + dx] = ICON_LETTERS[ch]


def enlarged(icon, factor):
    """Every pixel a square of factor x factor pixels: nearest neighbour, never smoothed."""
    return [[v for v in row for _ in range(factor)] for row in icon for _ in range(factor)]


def _mask_rows(icon):
    """The transparency mask, bottom-up, one bit a pixel (1 = transparent), rows padded to four
    bytes."""
    size = len(icon)
    row_bytes = (size + 31) // 32 * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if icon[y][x] is None else 0)
        bits <<= row_bytes * 8 - size
        mask += bits.to_bytes(row_bytes, "big")
    return bytes(mask)


def _four_bit_image(icon):
    """The 16-colour image: its header (twice the height: colours and mask), the palette, the
    colours two pixels a byte, then the mask."""
    size = len(icon)
    xor = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up
        row = [0 if v is None else v for v in icon[y]]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2))  # 4-aligned at 32
    mask = _mask_rows(icon)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    return info + palette + bytes(xor) + mask


def _true_colour_image(icon):
    """A 32-bit image: blue, green, red and alpha (0 or 255) a pixel, bottom-up, then the mask
    that older Windows versions still read."""
    size = len(icon)
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for v in icon[y]:
            if v is None:
                pixels += b"\0\0\0\0"
            else:
                r, g, b = VGA16[v]
                pixels += bytes((b, g, r, 255))
    mask = _mask_rows(icon)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return info + bytes(pixels) + mask


def _png_image(icon):
    """A PNG file of the icon: 8-bit red, green, blue and alpha, no filter."""
    size = len(icon)
    raw = bytearray()
    for row in icon:
        raw += b"\0"  # filter type: none
        for v in row:
            raw += b"\0\0\0\0" if v is None else bytes((*VGA16[v], 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def ico_bytes(drawn):
    """The .ico file of the drawn icons ({size: icon} for DRAWN_ICON_SIZES): the 16-colour
    32 x 32 image first, then the true-colour ones from the smallest up."""
    icons = dict(drawn)
    for size in ENLARGED_ICON_SIZES:
        icons[size] = enlarged(drawn[ICON_SIZE], size // ICON_SIZE)
    images = [(ICON_SIZE, 16, 4, _four_bit_image(drawn[ICON_SIZE]))]
    for size in sorted(icons):
        image = _png_image(icons[size]) if size >= 256 else _true_colour_image(icons[size])
        images.append((size, 0, 32, image))
    head = struct.pack("<HHH", 0, 1, len(images))
    entries, data = b"", b""
    offset = len(head) + 16 * len(images)
    for size, colours, bits, image in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(image), offset + len(data))
        data += image
    return head + entries + data


# --- output ---

def save_character(cat, pictures, icons, left_pose):
    """Writes characters/NAME/boneNN.bmp, NAME.ico (from the icons drawn at DRAWN_ICON_SIZES,
    {size: icon}) and NAME.ini, then has the outline tool check the pictures; stops with its
    messages if one breaks a rule."""
    folder = os.path.join("characters", cat.name)
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    for slot, c in enumerate(pictures):
        c.save_bmp(os.path.join(ROOT, folder, f"bone{slot:02d}.bmp"))
    with open(os.path.join(ROOT, folder, f"{cat.name}.ico"), "wb") as f:
        f.write(ico_bytes(icons))
    with open(os.path.join(ROOT, folder, f"{cat.name}.ini"), "wb") as f:
        f.write(pose_ini_bytes(cat, left_pose))
    # From the top of the tree, so that the messages name the files as the artists know them.
    checked = subprocess.run([outline_tool(cat.name), "check", folder], cwd=ROOT)
    if checked.returncode != 0:
        raise SystemExit(checked.returncode)
