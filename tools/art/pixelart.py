"""Small pixel-art toolkit for drawing the bone pictures 1:1.

A Canvas holds one palette index per pixel: KEY (magenta, outside the bone), WHITE, BLACK,
SILVER, GRAY: the only colours a bone picture may use. Pictures are written as 24-bit BMP
files, bottom-up rows padded to four bytes, which any paint program opens.
"""

import math
import struct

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

    def contour(self, colour=BLACK, diagonal=False):
        """Turns every inside pixel that touches the outside (or the edge) into the contour."""
        src = [row[:] for row in self.px]
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.height):
            for x in range(self.width):
                if src[y][x] == KEY:
                    continue
                for dx, dy in steps:
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.width and 0 <= ny < self.height) or src[ny][nx] == KEY:
                        self.px[y][x] = colour
                        break

    def shade(self, light=(-1, -1), colour=SILVER, only=WHITE):
        """Pixels of colour `only` whose neighbour away from the light is outside or contour get
        the shade colour: a one-pixel shadow on the side turned away from the light."""
        src = [row[:] for row in self.px]
        dx, dy = -light[0], -light[1]
        for y in range(self.height):
            for x in range(self.width):
                if src[y][x] != only:
                    continue
                n = src[y + dy][x + dx] if self.inside(x + dx, y + dy) else KEY
                if n in (KEY, BLACK, GRAY):
                    self.px[y][x] = colour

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

    def to_text(self):
        back = {v: k for k, v in TEXT_CODES.items()}
        return "\n".join("".join(back[c] for c in row) for row in self.px) + "\n"

    @staticmethod
    def from_text(text):
        rows = [line for line in text.splitlines() if line.strip()]
        c = Canvas(len(rows[0]), len(rows))
        for y, line in enumerate(rows):
            if len(line) != c.width:
                raise ValueError(f"row {y} has {len(line)} pixels, expected {c.width}")
            for x, ch in enumerate(line):
                c.px[y][x] = TEXT_CODES[ch]
        return c


def load_bmp(path):
    """Reads a 24-bit BMP written by any paint program (bottom-up or top-down)."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    if bpp != 24:
        raise ValueError(f"{path}: {bpp} bits per pixel, expected 24")
    top_down = height < 0
    height = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    colours = {v: k for k, v in PALETTE.items()}
    c = Canvas(width, height)
    for row in range(height):
        y = row if top_down else height - 1 - row
        for x in range(width):
            b, g, r = data[offset + row * stride + 3 * x: offset + row * stride + 3 * x + 3]
            if (r, g, b) not in colours:
                raise ValueError(f"{path}: pixel ({x}, {y}) has colour {(r, g, b)}, not one of the five")
            c.px[y][x] = colours[(r, g, b)]
    return c


def preview_png_command(bmp, png, scale=8):
    """The ImageMagick command that shows a picture enlarged without smoothing."""
    return ["convert", bmp, "-filter", "point", "-resize", f"{scale * 100}%", png]
