#!/usr/bin/env python3
"""Draws OSSIO, the male skeleton: the 20 bone pictures, the program icon and the shipped pose.

Run it from anywhere; it writes characters/OSSIO/boneNN.bmp, OSSIO.ico and OSSIO.ini next to
this script's repository root. The output depends on nothing but this file and pixelart.py, so
running it again reproduces the committed files byte for byte.

Coordinates of the shapes are pixel edges (a pixel x covers x .. x + 1), sampled at pixel
centres, as in pixelart's polygon and line shapes. Light comes from the top left.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pixelart import BLACK, GRAY, KEY, SILVER, WHITE, Canvas  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "characters", "OSSIO")

SIZES = {
    0: (25, 26), 1: (25, 26), 2: (51, 59), 3: (46, 38), 4: (20, 121), 5: (50, 53), 6: (58, 16),
    7: (21, 32), 8: (14, 43), 9: (17, 52), 10: (21, 32), 11: (14, 43), 12: (17, 52),
    13: (22, 79), 14: (15, 40), 15: (17, 65), 16: (22, 79), 17: (15, 40), 18: (17, 65),
    19: (32, 44),
}
# Right-hand bone slot -> its left-hand twin.
TWINS = {1: 0, 10: 7, 11: 8, 12: 9, 16: 13, 17: 14, 18: 15}
NAMES = ["肩甲骨L", "肩甲骨R", "肋骨1", "骨盤", "背骨", "肋骨2", "鎖骨", "腕L1", "腕L2", "腕L3",
         "腕R1", "腕R2", "腕R3", "脚L1", "脚L2", "脚L3", "脚R1", "脚R2", "脚R3", "頭蓋骨"]


# --- primitives on top of pixelart's shapes ---

def disc(c, cx, cy, rx, ry, colour):
    """An ellipse in edge coordinates: every pixel whose centre lies inside."""
    for y in range(c.height):
        for x in range(c.width):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                c.px[y][x] = colour


def put(c, points, colour):
    """Hand-placed pixels: a list of (x, y)."""
    for x, y in points:
        c.set(x, y, colour)


def hline(c, x0, x1, y, colour, only=None):
    for x in range(x0, x1 + 1):
        if only is None or c.get(x, y) in only:
            c.set(x, y, colour)


def vline(c, x, y0, y1, colour, only=None):
    for y in range(y0, y1 + 1):
        if only is None or c.get(x, y) in only:
            c.set(x, y, colour)


def symmetric(c, axis2=None):
    """Copies the left half onto the right: column x goes to axis2 - 1 - x (axis2 = twice the
    mirror axis in edge coordinates; the picture's width by default)."""
    axis2 = c.width if axis2 is None else axis2
    for y in range(c.height):
        for x in range(c.width):
            m = axis2 - 1 - x
            if x < axis2 / 2 and 0 <= m < c.width:
                c.px[y][m] = c.px[y][x]


def inside(v):
    return v != KEY


def shade_soft(c, depth=1, colour=SILVER, steps=((1, 0), (1, 1), (0, 1))):
    """White pixels within `depth` steps of the contour on the side away from the light take
    the shade colour."""
    src = [row[:] for row in c.px]
    for y in range(c.height):
        for x in range(c.width):
            if src[y][x] != WHITE:
                continue
            for dx, dy in steps:
                hit = False
                for k in range(1, depth + 1):
                    nx, ny = x + dx * k, y + dy * k
                    v = src[ny][nx] if c.inside(nx, ny) else KEY
                    if v in (KEY, BLACK):
                        hit = True
                        break
                if hit:
                    c.px[y][x] = colour
                    break


def finish(c, depth=1):
    c.clear_border()
    c.contour(BLACK)
    shade_soft(c, depth)
    return c


# --- the bones ---

def skull():
    c = Canvas(32, 44)
    disc(c, 16, 15.5, 15, 14.5, WHITE)                    # cranium
    disc(c, 16, 24, 14.5, 6, WHITE)                       # cheekbones
    c.fill_polygon([(5, 26), (27, 26), (27, 36), (25, 40), (21, 43), (11, 43), (7, 40), (5, 36)],
                   WHITE)                                 # square male jaw
    finish(c, 2)
    # eye sockets under a heavy, straight brow
    sock = [(6.5, 18), (14.5, 18), (15, 20), (14.5, 24), (12.5, 26), (8.5, 26), (6.5, 23.5)]
    c.fill_polygon(sock, BLACK)
    c.fill_polygon([(32 - x, y) for x, y in sock], BLACK)
    hline(c, 6, 25, 17, GRAY, only=(WHITE, SILVER))        # brow ridge
    # nasal opening
    c.fill_polygon([(16, 26), (18.2, 30.5), (17, 31.5), (15, 31.5), (13.8, 30.5)], BLACK)
    # cheekbone lines
    put(c, [(4, 25), (5, 26), (6, 27), (27, 25), (26, 26), (25, 27)], GRAY)
    # teeth
    hline(c, 10, 21, 33, WHITE)
    hline(c, 10, 21, 34, WHITE)
    for x in (10, 12, 14, 16, 18, 20, 22):
        vline(c, x - 1, 33, 35, GRAY)
    hline(c, 9, 22, 35, BLACK)
    for x in (11, 13, 15, 17, 19, 21):
        vline(c, x, 36, 37, GRAY)
    hline(c, 10, 21, 36, WHITE, only=(SILVER,))
    put(c, [(6, 33), (7, 34), (25, 33), (24, 34)], GRAY)   # jaw hinge
    c.clear_border()
    return c


def spine():
    c = Canvas(20, 121)
    y = 1
    discs = []
    plan = [(3, 3.5, 5.0)] * 5 + [(3, 4.5, 7.0)] * 12 + [(5, 5.5, 8.5)] * 5
    for h, bw, pw in plan:
        c.fill_rect(round(10 - bw), y, round(10 + bw), y + h, WHITE)
        c.fill_rect(round(10 - pw), y + 1, round(10 + pw), y + h - 1 if h > 3 else y + 2, WHITE)
        discs.append(y + h)
        c.fill_rect(round(10 - bw + 1), y + h, round(10 + bw - 1), y + h + 1, WHITE)
        y += h + 1
    # sacrum and coccyx
    c.fill_polygon([(2, y), (18, y), (14, y + 17), (6, y + 17)], WHITE)
    c.fill_polygon([(7, y + 16), (13, y + 16), (10, min(119, y + 21))], WHITE)
    finish(c)
    for d in discs:
        hline(c, 0, 19, d, GRAY, only=(WHITE, SILVER))
    for k in range(4):
        put(c, [(7, y + 3 + 4 * k), (12, y + 3 + 4 * k)], GRAY)
    c.clear_border()
    return c


def ribs_front():
    c = Canvas(50, 53)
    # sternum
    c.fill_polygon([(21, 1), (29, 1), (28, 8), (27.5, 36), (25, 42), (22.5, 36), (22, 8)], WHITE)
    for i in range(7):
        y0 = 4 + i * 5.2
        out = 9 - min(i, 4) * 1.6 + max(0, i - 4) * 1.2
        c.polyline([(23, y0), (16, y0 + 1.2), (out + 4, y0 + 0.5), (out, y0 + 3), (out - 1, y0 + 9)], 1.5, WHITE)
    # costal margin
    c.polyline([(25, 38), (18, 44), (10, 49), (6, 46)], 1.5, WHITE)
    symmetric(c)
    finish(c)
    return c


def ribs_back():
    c = Canvas(51, 59)
    c.fill_rect(21, 2, 25, 55, SILVER)
    for i in range(10):
        y0 = 3 + i * 5.3
        out = 10 - min(i, 5) * 1.5 + max(0, i - 6) * 1.5
        c.polyline([(25, y0 + 1.5), (18, y0), (out + 4, y0 + 1), (out, y0 + 4), (out - 0.5, y0 + 8)], 1.5, SILVER)
    symmetric(c, 50)
    c.clear_border()
    c.contour(BLACK)
    shade_soft(c, 1, GRAY) if False else None
    src = [row[:] for row in c.px]
    for y in range(c.height):
        for x in range(c.width):
            if src[y][x] == SILVER and c.get(x, y + 1) == BLACK:
                c.px[y][x] = GRAY
    return c


def pelvis():
    c = Canvas(46, 38)
    # iliac wing
    c.fill_polygon([(2, 6), (6, 2.5), (12, 2), (17, 4.5), (19.5, 9), (19, 16), (14, 22), (8, 26),
                    (4, 26), (2.5, 20), (1.5, 12)], WHITE)
    # acetabulum, ischium and pubis around the obturator foramen
    disc(c, 7, 23, 5.5, 5.5, WHITE)
    c.fill_polygon([(5, 26), (13, 22), (23, 27), (23, 33), (17, 33), (13, 36), (8, 36)], WHITE)
    # pelvic brim down to the symphysis
    c.polyline([(18, 9), (17, 18), (20, 25), (23, 28)], 2, WHITE)
    # sacroiliac top: leave the centre open for the sacrum
    symmetric(c)
    # heart-shaped opening
    c.fill_polygon([(23, 9), (19.5, 10), (18.5, 15), (20, 21), (23, 26), (26, 21), (27.5, 15),
                    (26.5, 10)], KEY)
    # obturator foramen and pubic arch
    disc(c, 13, 30, 3, 2.5, KEY)
    disc(c, 33, 30, 3, 2.5, KEY)
    c.fill_polygon([(23, 32), (26.5, 37), (19.5, 37)], KEY)
    finish(c)
    disc(c, 7, 23, 3, 3, GRAY)                            # hip sockets
    disc(c, 39, 23, 3, 3, GRAY)
    c.clear_border()
    return c


def clavicle():
    c = Canvas(58, 16)
    c.polyline([(27, 9.5), (21, 8.5), (15, 9.5), (9, 8), (5, 5), (2.5, 4.5)], 2, WHITE)
    c.fill_polygon([(24, 7), (29, 6.5), (29, 15), (26, 15)], WHITE)  # manubrium
    symmetric(c)
    finish(c)
    return c


def scapula():
    c = Canvas(25, 26)
    c.fill_polygon([(5, 4), (22, 3), (23, 6), (18, 24.5), (16, 24.5), (4, 10)], WHITE)
    disc(c, 4, 6, 2.5, 3.5, WHITE)                        # glenoid
    c.polyline([(2, 2.5), (6, 1.5), (10, 3.5)], 1.3, WHITE)  # acromion
    finish(c)
    c.polyline([(21, 6), (12, 5.5), (7, 4)], 0.6, GRAY)   # spine of the scapula
    c.clear_border()
    return c


def humerus():
    c = Canvas(17, 52)
    disc(c, 10.5, 6, 5, 5, WHITE)                         # head
    disc(c, 5, 6.5, 3.5, 4, WHITE)                        # greater tubercle
    c.thick_line(8, 8, 8.5, 44, 3, WHITE)                 # shaft
    c.fill_polygon([(5, 41), (12, 41), (15.5, 46), (14, 50.5), (10, 51), (8.5, 49.5), (5, 50.5),
                    (2, 48), (3, 44)], WHITE)             # epicondyles
    finish(c)
    put(c, [(8, 46), (9, 46), (8, 47), (9, 47)], SILVER)  # olecranon fossa
    return c


def forearm():
    c = Canvas(14, 43)
    disc(c, 4, 3.5, 2.5, 2.5, WHITE)                      # radius head
    c.thick_line(4, 5, 5, 37, 1.6, WHITE)
    c.fill_polygon([(2, 36), (7, 37), (8, 42), (1.5, 42)], WHITE)
    c.fill_polygon([(7, 1), (12, 1), (12.5, 6), (11, 9), (8, 6)], WHITE)  # olecranon
    c.thick_line(10.5, 6, 10, 40, 1.7, WHITE)
    disc(c, 10, 40, 2, 2, WHITE)
    finish(c)
    return c


def hand():
    c = Canvas(21, 32)
    disc(c, 11.5, 5, 5.5, 4, WHITE)                       # carpals
    for x, top, bot in ((6.5, 8, 27), (10.5, 8, 30), (14.5, 8, 28.5), (18.5, 9, 25.5)):
        c.thick_line(x, top, x, bot, 1.5, WHITE)          # metacarpals and fingers
    c.fill_rect(6, 6, 19, 16, WHITE)                      # palm
    c.polyline([(7, 7), (4, 12), (2.5, 19)], 1.5, WHITE)  # thumb
    finish(c)
    for y in (12, 17, 22):
        pass
    for x in (8, 12, 16):
        vline(c, x, 10, 15, GRAY)
    return c


def femur():
    c = Canvas(22, 79)
    disc(c, 15.5, 6, 4.5, 4.5, WHITE)                     # head
    c.thick_line(15, 7, 8, 11, 2.8, WHITE)                # neck
    disc(c, 5.5, 9.5, 3.5, 6, WHITE)                      # greater trochanter
    c.thick_line(7.5, 12, 12.5, 70, 3.5, WHITE)           # shaft
    c.fill_polygon([(8, 64), (17, 64), (19.5, 70), (19, 76), (16, 77.5), (13, 75.5), (10, 77.5),
                    (6.5, 76), (6, 70)], WHITE)           # condyles
    finish(c)
    return c


def shin():
    c = Canvas(17, 65)
    c.fill_polygon([(2, 3), (5, 1.5), (14, 1.5), (15.5, 4), (13, 8), (8, 8), (2.5, 6)], WHITE)  # plateau
    c.thick_line(10.5, 6, 10.5, 58, 2.5, WHITE)           # tibia
    c.fill_polygon([(8, 56), (13, 56), (14, 63), (11, 64), (7.5, 60)], WHITE)
    disc(c, 3.5, 8, 2.2, 2.5, WHITE)                      # fibula head
    c.thick_line(3.5, 9, 4, 60, 1.5, WHITE)
    disc(c, 4, 61, 2, 2.5, WHITE)
    finish(c)
    return c


def foot():
    c = Canvas(15, 40)
    disc(c, 7.5, 5, 5.5, 4.5, WHITE)                      # talus
    c.fill_polygon([(2, 7), (13, 7), (13.5, 16), (1.5, 16)], WHITE)  # tarsals
    for x, bot in ((2.5, 33), (4.5, 34.5), (6.5, 36), (8.5, 37), (11.5, 38.5)):
        c.thick_line(x, 15, x, bot, 1.0, WHITE)
    c.fill_rect(2, 14, 14, 28, WHITE)
    c.thick_line(11.5, 15, 11.5, 38.5, 1.5, WHITE)        # big toe
    finish(c)
    return c


def draw_all():
    left = {0: scapula(), 2: ribs_back(), 3: pelvis(), 4: spine(), 5: ribs_front(), 6: clavicle(),
            7: hand(), 8: forearm(), 9: humerus(), 13: femur(), 14: foot(), 15: shin(), 19: skull()}
    pics = dict(left)
    for right, twin in TWINS.items():
        pics[right] = left[twin].mirrored()
    return pics


# --- the pose: each picture's top-left corner in pixels, x from the figure's centre line ---

POSE_LEFT = {
    19: (-16, 0),     # skull
    4: (-10, 34),     # spine
    6: (-29, 42),     # clavicle
    5: (-25, 50),     # front ribs
    2: (-25, 47),     # back ribs
    0: (-33, 48),     # shoulder blade
    9: (-42, 46),     # upper arm
    8: (-42, 95),     # forearm
    7: (-45, 135),    # hand
    3: (-23, 122),    # pelvis
    13: (-31, 138),   # thigh
    15: (-23, 214),   # shin
    14: (-22, 275),   # foot
}
SKULL_SCREEN = (384, 40)  # the skull's place on an 800 x 600 screen, pixels
TWIPS = 15


def pose():
    """Every slot's top-left corner in figure pixels; right bones mirror their twins."""
    p = dict(POSE_LEFT)
    for right, twin in TWINS.items():
        x, y = POSE_LEFT[twin]
        p[right] = (-(x + SIZES[twin][0]), y)
    return p


def ini_bytes():
    p = pose()
    sx, sy = p[19]
    out = bytearray()
    for slot in range(20):
        if slot == 19:
            x, y = SKULL_SCREEN[0] * TWIPS, SKULL_SCREEN[1] * TWIPS
        else:
            x, y = (p[slot][0] - sx) * TWIPS, (p[slot][1] - sy) * TWIPS
        out += b"[" + NAMES[slot].encode("cp932") + b"]\r\n"
        out += b"X=" + str(x).encode() + b"\r\n" + b"Y=" + str(y).encode() + b"\r\n"
    return bytes(out)


# --- the icon: 32 x 32, 16 colours, with its transparency mask ---

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
I_BLACK, I_NAVY, I_SILVER, I_GRAY, I_BLUE, I_WHITE = 0, 4, 7, 8, 12, 15


def icon_pixels():
    """32 rows of 32 palette indices, None where the icon is transparent."""
    px = [[None] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            d = ((x + 0.5 - 16) ** 2 + (y + 0.5 - 16) ** 2) ** 0.5
            if d <= 15.5:
                px[y][x] = I_NAVY if d > 14.3 else I_BLUE
    c = Canvas(32, 32)
    disc(c, 16, 13, 10, 9.5, WHITE)
    c.fill_polygon([(9, 17), (23, 17), (23, 24), (20, 27), (12, 27), (9, 24)], WHITE)
    c.contour(BLACK)
    shade_soft(c)
    eye = [(9, 13), (14.5, 13), (14.5, 16), (13, 18), (10, 18), (9, 16)]
    c.fill_polygon(eye, BLACK)
    c.fill_polygon([(32 - x, y) for x, y in eye], BLACK)
    c.fill_polygon([(16, 18), (17.5, 21), (14.5, 21)], BLACK)
    hline(c, 12, 19, 23, BLACK)
    for x in (13, 15, 17, 19):
        vline(c, x, 22, 24, GRAY)
    colour = {WHITE: I_WHITE, BLACK: I_BLACK, SILVER: I_SILVER, GRAY: I_GRAY}
    for y in range(32):
        for x in range(32):
            if c.px[y][x] != KEY:
                px[y][x] = colour[c.px[y][x]]
    return px


def ico_bytes():
    px = icon_pixels()
    xor = bytearray()
    mask = bytearray()
    for y in range(31, -1, -1):  # bottom-up
        row = [0 if v is None else v for v in px[y]]
        xor += bytes((row[x] << 4) | row[x + 1] for x in range(0, 32, 2))  # 16 bytes: 4-aligned
        bits = 0
        for x in range(32):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
        mask += bits.to_bytes(4, "big")
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return head + entry + image


# --- checks and output ---

def check(pics):
    allowed = {KEY, WHITE, BLACK, SILVER, GRAY}
    for slot, c in pics.items():
        assert (c.width, c.height) == SIZES[slot], slot
        for y in range(c.height):
            for x in range(c.width):
                assert c.px[y][x] in allowed
                if x in (0, c.width - 1) or y in (0, c.height - 1):
                    assert c.px[y][x] == KEY, (slot, x, y)
    for right, twin in TWINS.items():
        assert pics[right].px == pics[twin].mirrored().px


def main():
    pics = draw_all()
    check(pics)
    os.makedirs(OUT, exist_ok=True)
    for slot, c in sorted(pics.items()):
        c.save_bmp(os.path.join(OUT, f"bone{slot:02d}.bmp"))
    with open(os.path.join(OUT, "OSSIO.ico"), "wb") as f:
        f.write(ico_bytes())
    with open(os.path.join(OUT, "OSSIO.ini"), "wb") as f:
        f.write(ini_bytes())


if __name__ == "__main__":
    main()
