#!/usr/bin/env python3
"""Draws OSSIA, the female skeleton: the 20 bone pictures, the icon and the shipped pose.

Run it from anywhere: it writes characters/OSSIA/boneNN.bmp, OSSIA.ico and OSSIA.ini next to
this repository's tools folder. Every picture is drawn 1:1 from simple shapes, then outlined
and shaded with the light from the top left. Right-hand bones are mirrors of their left twins.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import BLACK, GRAY, KEY, SILVER, WHITE, Canvas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "characters", "OSSIA"))

NAMES = ["肩甲骨L", "肩甲骨R", "肋骨1", "骨盤", "背骨", "肋骨2", "鎖骨", "腕L1", "腕L2", "腕L3",
         "腕R1", "腕R2", "腕R3", "脚L1", "脚L2", "脚L3", "脚R1", "脚R2", "脚R3", "頭蓋骨"]
SIZES = [(21, 24), (21, 24), (46, 48), (46, 37), (16, 115), (46, 48), (46, 11), (22, 33),
         (14, 40), (14, 47), (22, 33), (14, 40), (14, 47), (25, 77), (18, 37), (17, 67),
         (25, 77), (18, 37), (17, 67), (32, 43)]
# Right-hand slot -> its left-hand twin.
TWINS = {1: 0, 10: 7, 11: 8, 12: 9, 16: 13, 17: 14, 18: 15}


# --- helpers on top of pixelart ---

def symmetrize(c):
    """Copies the left half onto the right half, for the bones that sit on the centre line."""
    w = c.width
    for y in range(c.height):
        for x in range(w // 2):
            c.px[y][w - 1 - x] = c.px[y][x]


def finish(c, shade=True):
    """Black contour, one-pixel silver rim on the side away from the light, key border."""
    c.clear_border()
    c.contour(BLACK)
    if shade:
        rim(c)
    c.clear_border()


def rim(c, colour=SILVER):
    """White pixels whose right or lower neighbour is dark or outside turn silver."""
    src = [row[:] for row in c.px]
    for y in range(c.height):
        for x in range(c.width):
            if src[y][x] != WHITE:
                continue
            for dx, dy in ((1, 0), (0, 1), (1, 1)):
                n = src[y + dy][x + dx] if c.inside(x + dx, y + dy) else KEY
                if n in (KEY, BLACK):
                    c.px[y][x] = colour
                    break


def hole(c, cx, cy, rx, ry):
    c.fill_ellipse(cx, cy, rx, ry, KEY)


def paint(c, points, colour):
    for x, y in points:
        c.set(x, y, colour)


def only_on_bone(c, x, y, colour):
    if c.get(x, y) != KEY:
        c.set(x, y, colour)


# --- the bones ---

def draw_skull():
    c = Canvas(32, 43)
    # Cranium: small and round, smooth brow.
    c.fill_ellipse(15.5, 15, 14, 13.5, WHITE)
    # Cheekbones and upper face.
    c.fill_ellipse(15.5, 23, 13.5, 6, WHITE)
    c.fill_polygon([(4, 22), (28, 22), (25, 31), (7, 31)], WHITE)
    # Upper jaw with the teeth.
    c.fill_rect(8, 28, 24, 34, WHITE)
    # Mandible: light, narrowing to a pointed chin.
    c.fill_polygon([(6.5, 29), (25.5, 29), (25, 34), (20, 40), (17.5, 42), (14.5, 42), (12, 40), (7, 34)], WHITE)
    symmetrize(c)
    c.clear_border()
    c.contour(BLACK)
    # Notch between cheekbone and jaw on each side.
    for y in (30, 31):
        c.set(5, y, KEY)
        c.set(26, y, KEY)
    c.set(6, 31, BLACK)
    c.set(25, 31, BLACK)
    c.contour(BLACK)
    rim(c)
    # Eye sockets: round and large, black with a gray inner rim at the top left.
    for ex in (10, 21):
        c.fill_ellipse(ex, 19, 3.6, 3.4, BLACK)
    paint(c, [(8, 16), (9, 16), (7, 17), (19, 16), (20, 16), (18, 17)], GRAY)
    # Nasal opening: a small pear, point up.
    paint(c, [(15, 23), (16, 23), (15, 24), (16, 24), (14, 25), (15, 25), (16, 25), (17, 25),
              (14, 26), (15, 26), (16, 26), (17, 26)], BLACK)
    # Cheekbone shadows under the sockets.
    paint(c, [(6, 24), (7, 25), (25, 24), (24, 25)], SILVER)
    # Teeth: upper and lower row between black lines.
    for x in range(10, 22):
        c.set(x, 30, BLACK)
        c.set(x, 33, BLACK)
        c.set(x, 31, WHITE)
        c.set(x, 32, WHITE)
    for x in range(11, 22, 2):
        c.set(x, 31, GRAY)
        c.set(x, 32, GRAY)
    paint(c, [(9, 31), (9, 32), (22, 31), (22, 32)], BLACK)
    # Chin and temple shading.
    paint(c, [(16, 39), (17, 38), (15, 40)], SILVER)
    # Coronal suture hint.
    paint(c, [(12, 5), (13, 4), (14, 4), (15, 4), (16, 4), (17, 4), (18, 4), (19, 5)], SILVER)
    c.clear_border()
    return c


def draw_spine():
    c = Canvas(16, 115)
    # (top, height, half width) of each vertebra body, neck to lumbar.
    y = 1
    bodies = []
    for h, hw in [(4, 3), (4, 3), (4, 3.5), (4, 3.5), (4, 3.5), (4, 4)]:  # cervical
        bodies.append((y, h, hw))
        y += h
    for i in range(12):  # thoracic
        bodies.append((y, 5, 4 + i * 0.12))
        y += 5
    for i in range(5):  # lumbar
        bodies.append((y, 6, 5.5 + i * 0.3))
        y += 6
    for top, h, hw in bodies:
        c.fill_rect(round(8 - hw), top, round(8 + hw), top + h, WHITE)
    # Sacrum: a downward triangle, then the coccyx.
    sac_top = y
    c.fill_polygon([(1.5, sac_top), (14.5, sac_top), (10, sac_top + 19), (6, sac_top + 19)], WHITE)
    c.fill_rect(7, sac_top + 19, 9, sac_top + 24, WHITE)
    c.clear_border()
    # Notches between vertebrae at both sides.
    for top, h, hw in bodies[1:]:
        left = round(8 - hw)
        c.set(left, top, KEY)
        c.set(15 - left, top, KEY)
    c.contour(BLACK)
    rim(c)
    # Discs between the bodies.
    for top, h, hw in bodies[1:]:
        for x in range(round(8 - hw) + 1, round(8 + hw) - 1):
            c.set(x, top, GRAY)
    c.fill_rect(0, 0, 16, 1, KEY)
    # Sacral foramina.
    for i, yy in enumerate(range(sac_top + 3, sac_top + 16, 4)):
        dx = 3 - i // 2
        c.set(8 - dx - 1, yy, GRAY)
        c.set(8 + dx, yy, GRAY)
    for x in range(3, 13):
        if c.get(x, sac_top) == WHITE:
            c.set(x, sac_top, GRAY)
    c.clear_border()
    return c


def draw_pelvis():
    c = Canvas(46, 37)
    # Iliac wings, wide and flared.
    c.fill_polygon([(1.5, 5), (6, 2), (14, 2), (20, 6), (23, 7), (23, 30), (18, 28), (12, 25), (7, 20), (3, 12)], WHITE)
    # Pubic bone and ischium around the hip socket.
    c.fill_polygon([(9, 20), (17, 20), (22, 27), (23, 27), (23, 33), (20, 34), (14, 34), (10, 29)], WHITE)
    symmetrize(c)
    # Wide round central opening.
    hole(c, 22.5, 17, 9, 8.5)
    # Obturator foramina.
    c.fill_ellipse(15, 29, 2, 2, KEY)
    c.fill_ellipse(30, 29, 2, 2, KEY)
    # Wide pubic arch.
    c.fill_polygon([(17, 37), (22.5, 33), (29, 37)], KEY)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    # Hip sockets.
    for sx in (13, 32):
        c.fill_ellipse(sx, 23, 2.5, 2.5, GRAY)
        c.set(sx, 23, SILVER)
    # Inner edge of the wings.
    paint(c, [(7, 7), (8, 8), (9, 9), (10, 11), (11, 13)], SILVER)
    paint(c, [(38, 7), (37, 8), (36, 9), (35, 11), (34, 13)], SILVER)
    c.clear_border()
    return c


def rib_arc(c, pts, r=1.4):
    c.polyline(pts, r, WHITE)


def draw_ribs_back():
    c = Canvas(46, 48)
    # Back ribs: from the spine outwards, rising a little, then down the flank.
    for i in range(7):
        y = 4 + i * 6
        half = 8 + min(i, 4) * 2.5 - max(0, i - 4) * 1.5
        rib_arc(c, [(23, y + 1), (23 - half * 0.5, y - 1), (23 - half, y + 1), (23 - half - 3, y + 5), (23 - half - 4, y + 9)])
    c.fill_rect(20, 2, 26, 47, WHITE)
    symmetrize(c)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_ribs_front():
    c = Canvas(46, 48)
    # Front ribs: from the sternum out and up to the flank.
    for i in range(6):
        y = 7 + i * 5.5
        half = 9 + min(i, 3) * 3
        rib_arc(c, [(22, y + 3), (23 - half * 0.6, y + 1), (23 - half, y - 2), (23 - half - 2, y - 4)])
    # Costal margin: the arch under the sternum.
    rib_arc(c, [(22, 34), (16, 36), (10, 38), (6, 40)], 1.5)
    symmetrize(c)
    # Sternum.
    c.fill_rect(20, 3, 26, 8, WHITE)
    c.fill_rect(21, 8, 25, 31, WHITE)
    c.fill_rect(22, 31, 24, 35, WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_clavicle():
    c = Canvas(46, 11)
    # S-curved collarbone from the sternum to the shoulder.
    c.polyline([(21, 7), (16, 5.5), (11, 6), (6, 5), (2.5, 3)], 1.6, WHITE)
    symmetrize(c)
    # Top of the sternum between them.
    c.fill_rect(19, 6, 27, 10, WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_scapula():
    c = Canvas(21, 24)
    c.fill_polygon([(3, 3), (19, 3), (14, 23), (11, 22), (5, 12)], WHITE)
    # Glenoid and acromion at the outer top.
    c.fill_ellipse(3, 7, 2, 3, WHITE)
    c.fill_rect(1, 2, 8, 5, WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    # Spine of the scapula.
    for x in range(5, 17):
        c.set(x, 6 + (x - 5) // 4, GRAY)
    c.clear_border()
    return c


def draw_humerus():
    c = Canvas(14, 47)
    c.fill_ellipse(7.5, 5, 4.5, 4, WHITE)  # head
    c.fill_rect(3, 4, 7, 9, WHITE)  # greater tubercle
    c.thick_line(7, 8, 7, 40, 2.2, WHITE)  # shaft
    c.fill_polygon([(2, 43), (4, 38), (10, 38), (12, 43), (11, 46), (3, 46)], WHITE)  # condyles
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(7, 44), (7, 45)], GRAY)
    c.clear_border()
    return c


def draw_forearm():
    c = Canvas(14, 40)
    c.polyline([(9, 3), (9.5, 20), (9, 36)], 1.8, WHITE)  # ulna, inner side
    c.polyline([(4.5, 4), (4, 20), (5, 36)], 1.6, WHITE)  # radius, outer side
    c.fill_rect(3, 1, 12, 7, WHITE)  # elbow
    c.fill_rect(2, 34, 12, 39, WHITE)  # wrist
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_hand():
    c = Canvas(22, 33)
    c.fill_ellipse(11, 5, 5, 3.5, WHITE)  # wrist bones
    c.fill_polygon([(6, 6), (16, 6), (17, 16), (5, 16)], WHITE)  # palm
    for x0, length in ((6.5, 12), (9.5, 14), (12.5, 13), (15.5, 10)):
        c.thick_line(x0, 15, x0 + (x0 - 11) * 0.2, 15 + length, 1.4, WHITE)
    c.polyline([(6, 8), (3.5, 13), (2.5, 20)], 1.4, WHITE)  # thumb on the outer side
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    for y in (16, 21, 25):
        for x in range(2, 20):
            if c.get(x, y) == WHITE or c.get(x, y) == SILVER:
                c.set(x, y, GRAY)
    c.clear_border()
    return c


def draw_femur():
    c = Canvas(25, 77)
    c.fill_ellipse(17, 5, 4, 3.8, WHITE)  # head
    c.thick_line(16, 6, 9, 11, 2, WHITE)  # neck
    c.fill_ellipse(5.5, 10, 3, 4.5, WHITE)  # greater trochanter
    c.thick_line(8.5, 12, 14.5, 66, 2.4, WHITE)  # shaft slanting in to the knee
    c.fill_polygon([(9.5, 66), (12, 62), (18, 62), (20.5, 66), (20.5, 73), (18, 75), (16, 73), (14, 73), (12, 75), (9.5, 73)], WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_shin():
    c = Canvas(17, 67)
    c.fill_polygon([(3, 2), (15, 2), (15, 6), (12.5, 10), (7, 10), (3, 6)], WHITE)  # plateau
    c.thick_line(9.5, 8, 10, 60, 2.3, WHITE)  # tibia
    c.thick_line(3.5, 6, 4, 61, 1.3, WHITE)  # fibula
    c.fill_ellipse(3.5, 5, 1.7, 1.7, WHITE)
    c.fill_polygon([(2, 61), (6, 58), (14, 58), (14, 66), (11, 66), (10, 64), (6, 64), (3, 66), (2, 66)], WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    c.clear_border()
    return c


def draw_foot():
    c = Canvas(18, 37)
    c.fill_ellipse(9, 4, 4, 3, WHITE)  # talus
    c.fill_polygon([(4, 6), (14, 6), (16, 20), (2, 20)], WHITE)  # tarsals and metatarsals
    for x0, x1, length, r in ((3, 2.5, 9, 1.2), (6, 5.5, 10, 1.2), (9, 9, 11, 1.3), (12, 12.5, 12, 1.3), (15, 15.5, 13, 1.7)):
        c.thick_line(x0, 19, x1, 19 + length, r, WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    for x in range(2, 17):
        if c.get(x, 20) in (WHITE, SILVER):
            c.set(x, 20, GRAY)
    c.clear_border()
    return c


def draw_all():
    pics = [None] * 20
    pics[0] = draw_scapula()
    pics[2] = draw_ribs_back()
    pics[3] = draw_pelvis()
    pics[4] = draw_spine()
    pics[5] = draw_ribs_front()
    pics[6] = draw_clavicle()
    pics[7] = draw_hand()
    pics[8] = draw_forearm()
    pics[9] = draw_humerus()
    pics[13] = draw_femur()
    pics[14] = draw_foot()
    pics[15] = draw_shin()
    pics[19] = draw_skull()
    for right, left in TWINS.items():
        pics[right] = pics[left].mirrored()
    for slot, c in enumerate(pics):
        assert (c.width, c.height) == SIZES[slot], slot
    return pics


# --- the pose: window Left/Top of each bone relative to the skull, in pixels ---

SKULL_AT = (384, 40)  # pixels on an 800 x 600 screen
LEFT_POSE = {  # slot: (x, y) of the left-hand and centre bones
    0: (-9, 49),
    2: (-7, 50),
    3: (-7, 125),
    4: (8, 31),
    5: (-7, 50),
    6: (-7, 44),
    7: (-17, 127),
    8: (-13, 92),
    9: (-13, 50),
    13: (-10, 144),
    14: (-5, 274),
    15: (-5, 213),
}


def pose():
    """Offsets in pixels by slot; a right bone mirrors its twin about the skull's centre line."""
    skull_w = SIZES[19][0]
    p = dict(LEFT_POSE)
    for right, left in TWINS.items():
        x, y = p[left]
        p[right] = (skull_w - x - SIZES[left][0], y)
    return p


def ini_bytes():
    p = pose()
    out = b""
    for slot, name in enumerate(NAMES):
        if slot == 19:
            x, y = SKULL_AT
        else:
            x, y = p[slot]
        out += b"[" + name.encode("cp932") + b"]\r\n"
        out += b"X=" + str(x * 15).encode() + b"\r\n" + b"Y=" + str(y * 15).encode() + b"\r\n"
    return out


# --- the icon: 32 x 32, 16 colours, with its AND mask ---

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]
I_BLACK, I_PURPLE, I_SILVER, I_GRAY, I_MAGENTA, I_WHITE = 0, 5, 7, 8, 13, 15
TRANSPARENT = -1


def draw_icon():
    """A small white skull with a magenta bow; -1 marks transparent pixels."""
    c = Canvas(32, 32)
    c.fill_ellipse(15.5, 13, 11, 10.5, WHITE)
    c.fill_polygon([(6, 16), (25, 16), (22, 24), (9, 24)], WHITE)
    c.fill_polygon([(9, 22), (22, 22), (20, 28), (17, 30), (14, 30), (11, 28)], WHITE)
    symmetrize(c)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    for ex in (11, 20):
        c.fill_ellipse(ex, 15, 2.6, 2.6, BLACK)
    paint(c, [(15, 19), (16, 19), (15, 20), (16, 20), (14, 21), (17, 21)], BLACK)
    for x in range(12, 20):
        c.set(x, 24, BLACK)
        c.set(x, 26, BLACK)
    for x in range(12, 20, 2):
        c.set(x, 25, GRAY)
    icon = [[TRANSPARENT] * 32 for _ in range(32)]
    to_icon = {WHITE: I_WHITE, BLACK: I_BLACK, SILVER: I_SILVER, GRAY: I_GRAY}
    for y in range(32):
        for x in range(32):
            if c.px[y][x] != KEY:
                icon[y][x] = to_icon[c.px[y][x]]
    # Bow on the top right of the cranium.
    bow = ["..PP.....PP..",
           ".PMMP...PMMP.",
           "PMMMMP.PMMMMP",
           "PMMMMMPMMMMMP",
           "PMMMMPPPMMMMP",
           "PMMMMMPMMMMMP",
           "PMMMMP.PMMMMP",
           ".PMMP...PMMP.",
           "..PP.....PP.."]
    for dy, row in enumerate(bow):
        for dx, ch in enumerate(row):
            if ch != ".":
                icon[1 + dy][18 + dx] = I_PURPLE if ch == "P" else I_MAGENTA
    return icon


def ico_bytes(icon):
    xor = b""
    mask = b""
    for y in range(31, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(0, 32, 2):
            a, b = (max(v, 0) for v in icon[y][x:x + 2])
            row.append((a << 4) | b)
        xor += bytes(row)
        bits = 0
        for x in range(32):
            bits = (bits << 1) | (1 if icon[y][x] == TRANSPARENT else 0)
        mask += bits.to_bytes(4, "big")
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return icondir + entry + image


def main():
    os.makedirs(OUT, exist_ok=True)
    for slot, c in enumerate(draw_all()):
        c.save_bmp(os.path.join(OUT, f"bone{slot:02d}.bmp"))
    with open(os.path.join(OUT, "OSSIA.ini"), "wb") as f:
        f.write(ini_bytes())
    with open(os.path.join(OUT, "OSSIA.ico"), "wb") as f:
        f.write(ico_bytes(draw_icon()))


if __name__ == "__main__":
    main()
