#!/usr/bin/env python3
"""Draws OSSIO, the male skeleton: the 20 bone pictures, the program icon and the shipped pose.

Run it from anywhere; it writes characters/OSSIO/boneNN.bmp, OSSIO.ico and OSSIO.ini in the
repository this script belongs to, then checks the pictures with the outline tool. The output
depends on nothing but this file, pixelart.py and the catalogue (names, sizes, twins), so
running it again reproduces the committed files byte for byte.

Coordinates of the shapes are pixel edges (a pixel x covers x .. x + 1), sampled at pixel
centres, as in pixelart's polygon, line and disc shapes. Light comes from the top left.
"""

import math

from pixelart import (BLACK, GRAY, I_BLUE, I_NAVY, KEY, SILVER, WHITE, Canvas, catalogue, disc,
                      empty_icon, fill_small_holes, from_half, hline, paint, put_map_on_icon,
                      put_on_icon, save_character, symmetric, vline, with_twins)


# --- this skeleton's shading and finish ---

def shade_soft(c, depth=1, colour=SILVER, steps=((1, 0), (1, 1), (0, 1))):
    """White pixels within `depth` steps of the contour on the side away from the light take the
    shade colour. A white run only one pixel thick (a thin rib, a digit) stays white."""
    src = c.copy()
    for y in range(c.height):
        for x in range(c.width):
            if src.px[y][x] != WHITE:
                continue
            for dx, dy in steps:
                if src.get(x - dx, y - dy) not in (WHITE, SILVER):
                    continue
                if any(src.get(x + dx * k, y + dy * k) in (KEY, BLACK) for k in range(1, depth + 1)):
                    c.px[y][x] = colour
                    break


def shade_outer(c, depth=1, colour=SILVER, steps=((1, 0), (1, 1), (0, 1))):
    """Like shade_soft, but only the outside counts (reached through the contour), so that dark
    inner detail such as the eye sockets casts no shade."""
    src = c.copy()
    for y in range(c.height):
        for x in range(c.width):
            if src.px[y][x] != WHITE:
                continue
            for dx, dy in steps:
                if any(src.get(x + dx * k, y + dy * k) == KEY for k in range(1, depth + 2)):
                    c.px[y][x] = colour
                    break


def finish(c, depth=1):
    fill_small_holes(c, 1)  # single pinholes, too small to read
    c.clear_border()
    c.contour(BLACK)
    shade_soft(c, depth)
    return c


def rib_arc(c, xs, ys, xe, drop, tail, radius, colour, steps=10):
    """One rib seen from the front: it leaves the breastbone (or spine) level, bends round and
    runs down the flank. xs, ys: where it starts; xe: its outermost x; drop: how far it has
    fallen when it reaches xe; tail: how much further it runs down the flank."""
    pts = []
    for k in range(steps + 1):
        t = k / steps * math.pi / 2
        pts.append((xs + (xe - xs) * math.sin(t), ys + drop * (1 - math.cos(t))))
    pts.append((xe + 0.6, ys + drop + tail))
    c.polyline(pts, radius, colour)


# --- the bones ---

SCAPULA = """
.........................
..KKKKK..................
.KWWWWWKK................
.KWWWWWWWK.......KKKKK...
.KSWWWWWWWKKKKKKKWWWWSK..
..KKSWWWWWWWWWWWWWWWWSK..
..KGKWWWWWWWWWWWWWWWWSK..
.KGGKWWWWWWWWWWWWWWWWSK..
.KGGKWWWWWWWWWWWWWWWSK...
..KGKWWWWWWWWWWWWWWWSK...
..KKWWWWWWWWWWWWWWWWSK...
....KWWWWWWWWWWWWWWWSK...
.....KSWWWWWWWWWWWWWSK...
......KSWWWWWWWWWWWWSK...
.......KSWWWWWWWWWWWSK...
........KSWWWWWWWWWWSK...
.........KSWWWWWWWWSK....
..........KSWWWWWWWSK....
...........KSWWWWWWSK....
............KSWWWWWSK....
.............KSWWWSK.....
..............KSWWSK.....
..............KSWSK......
...............KKK.......
.........................
.........................
"""


def scapula():
    """Acromion over the socket of the shoulder joint (gray), the thick outer border running
    down to the lower angle; inside, the spine of the scapula as a lit ridge with its shadow
    below, rising from the acromion to the inner border, and the hollow under it in shade."""
    c = Canvas.from_text(SCAPULA)
    for x in range(6, 20):
        y = 6 + (x - 6) * 3 // 14
        hline(c, x, x, y, WHITE, only=(WHITE,))
        hline(c, x, x, y + 1, GRAY, only=(WHITE,))           # under the ridge
    for y in range(9, 17):
        for x in range(c.width):
            if ((x - 13.5) / 3.6) ** 2 + ((y - 12.5) / 3.4) ** 2 <= 1 and c.px[y][x] == WHITE:
                c.px[y][x] = SILVER                            # the hollow of the blade
    paint(c, [(5, 5), (6, 5)], GRAY)                            # the coracoid's shadow by the socket
    return c


BACK_RIBS = [  # start y at the spine, outermost x, drop, tail
    (3.0, 13.0, 2.5, 1.0), (7.5, 8.5, 4.5, 2.0), (12.5, 5.5, 6.0, 2.5), (17.5, 3.5, 7.0, 3.0),
    (22.5, 2.5, 7.5, 3.5), (27.5, 2.0, 8.0, 3.5), (32.5, 2.0, 8.0, 4.0), (37.5, 2.5, 8.0, 4.0),
    (42.5, 4.0, 7.0, 3.5), (47.0, 7.5, 5.0, 3.0),
]


def ribs_back():
    """The back ribs lie deeper in the chest: drawn a shade darker than the front ones."""
    c = Canvas(51, 59)
    c.fill_rect(21, 2, 25, 56, SILVER)
    for ys, xe, drop, tail in BACK_RIBS:
        rib_arc(c, 24, ys, xe, drop, tail, 1.5, SILVER)
    symmetric(c, 50)
    fill_small_holes(c, 1, SILVER)
    c.clear_border()
    c.contour(BLACK)
    src = c.copy()
    for y in range(c.height):
        for x in range(c.width):
            if src.px[y][x] == SILVER and src.get(x, y + 1) == BLACK and src.get(x, y - 1) == SILVER:
                c.px[y][x] = GRAY
    return c


PELVIS_HALF = """
.......................
.....WWWWWWWW..........
...WWWWWWWWWWWW........
..WWWWWWWWWWWWWW.......
.WWWWWWWWWWWWWWWW......
.WWWWWWWWWWWWWWWW......
.WWWWWWWWWWWWWWWWW.....
.WWWWWWWWWWWWWWWWWWWWWW
.WWWWWWWWWWWWWWWWWWWWWW
.WWWWWWWWWWWWWWWWWWWWWW
.WWWWWWWWWWWWWWWWWWWWWW
..WWWWWWWWWWWWWWWWWWWWW
..WWWWWWWWWWWWWWWW....W
..WWWWWWWWWWWWWWW.....W
...WWWWWWWWWWWWWW......
...WWWWWWWWWWWWWW......
..WWWWWWWWWWWWWWW......
.WWWWWWWWWWWWWWWW......
.WWWWWWWWWWWWWWWWW.....
.WWWWWWWWWWWWWWWWW.....
.WWWWWWWWWWWWWWWWWW....
.WWWWWWWWWWWWWWWWWW....
.WWWWWWWWWWWWWWWWWWW...
.WWWWWWWWWWWWWWWWWWW...
.WWWWWWWWWWWWWWWWWWWW..
.WWWWWWWWWWWWWWWWWWWWW.
..WWWWWW.....WWWWWWWWWW
..WWWWW.......WWWWWWWWW
..WWWWW........WWWWWWWW
..WWWWW........WWWWWWWW
..WWWWW........WWWWWWWW
...WWWWW......WWWWWWWWW
...WWWWWW....WWWWWWWWWW
...WWWWWWWWWWWWWWWWWW..
....WWWWWWWWWWWWWWWW...
....WWWWWWWWWWWWWW.....
.....WWWWWWW...........
.......................
"""


def pelvis():
    c = from_half(PELVIS_HALF)
    c.contour(BLACK)
    shade_outer(c, 1)
    for x0, x1, y in ((4, 12, 3), (3, 4, 4), (13, 14, 4)):
        hline(c, x0, x1, y, SILVER, only=(WHITE,))        # the rim of the iliac crest
        hline(c, 45 - x1, 45 - x0, y, SILVER, only=(WHITE,))
    # Hip sockets: gray cups a pixel wider than the femur heads that sit in them, so that a
    # dark rim shows round each head; the contour stays.
    cup = Canvas(c.width, c.height)
    for cx in (7.5, 46 - 7.5):
        disc(cup, cx, 22.5, 6.1, 6.1, GRAY)
    for y in range(c.height):
        for x in range(c.width):
            if cup.px[y][x] == GRAY and c.px[y][x] in (WHITE, SILVER):
                c.px[y][x] = GRAY
    return c


def spine():
    c = Canvas(20, 121)
    y = 1
    discs = []
    plan = [(3, 3, 4)] * 7 + [(3, 4, 6)] * 12 + [(5, 5.5, 8.5)] * 5
    for h, bw, pw in plan:
        c.fill_rect(10 - round(bw), y, 10 + round(bw), y + h, WHITE)
        if pw > bw + 1:
            c.fill_rect(10 - round(pw), y + (h > 3), 10 + round(pw), y + h - (h > 3), WHITE)
        discs.append(y + h)
        c.fill_rect(10 - round(bw) + 1, y + h, 10 + round(bw) - 1, y + h + 1, WHITE)
        y += h + 1
    top = y                                               # sacrum and coccyx
    c.fill_polygon([(3.5, top), (16.5, top), (13, top + 10), (7, top + 10)], WHITE)
    c.fill_polygon([(7.5, top + 9), (12.5, top + 9), (10, 120)], WHITE)
    finish(c)
    for d in discs:
        hline(c, 0, 19, d, GRAY, only=(WHITE, SILVER))
    for k in range(2):
        paint(c, [(7 - (k == 0), top + 3 + 3 * k), (12 + (k == 0), top + 3 + 3 * k)], GRAY)
    return c


FRONT_RIBS = [  # start y at the sternum, outermost x, drop, tail
    (5.0, 14.0, 3.0, 1.0), (9.5, 9.5, 5.5, 2.5), (14.0, 6.5, 7.0, 3.0), (18.5, 4.5, 8.0, 4.0),
    (23.0, 3.5, 8.5, 4.5), (27.5, 3.0, 9.0, 5.0), (32.0, 3.0, 9.0, 5.0),
]


def ribs_front():
    c = Canvas(50, 53)
    for ys, xe, drop, tail in FRONT_RIBS:
        rib_arc(c, 23.5, ys, xe, drop, tail, 1.5, WHITE)
    c.polyline([(24, 37), (19, 42), (12, 47.5), (6.5, 49.5), (3.5, 46)], 1.6, WHITE)  # costal margin
    rib_arc(c, 14, 44.5, 4, 2.5, 1, 1.4, WHITE, 6)       # a false rib
    c.fill_polygon([(20.5, 1.5), (25, 1), (25, 42), (23, 39), (22.2, 9), (20.5, 6)], WHITE)  # sternum
    symmetric(c)
    finish(c)
    for y in (9, 19, 29):
        hline(c, 23, 26, y, SILVER, only=(WHITE,))          # joints of the sternum
    return c


def clavicle():
    c = Canvas(58, 16)
    c.polyline([(27, 10), (21, 9), (15, 10), (9.5, 8.5), (5.5, 5.5), (2.8, 5)], 2.3, WHITE)
    c.fill_polygon([(23.5, 8), (29, 7.5), (29, 15), (25.5, 15)], WHITE)  # top of the breastbone
    symmetric(c)
    finish(c)
    return c


HAND = """
.....................
..........KKKKK......
........KKWWWWWKK....
.......KWWWWWWWWWSK..
......KWWWWWWWWWWSK..
......KWWWWWWWWWWSK..
......KWGGGGGGGGWSK..
.....KWWWWWWWWWWWWSK.
....KWWWGWWWGWWWGWSK.
...KWWWWGWWWGWWWGWSK.
..KWWWWWGWWWGWWWGWSK.
..KWSKWWGWWWGWWWGWSK.
.KWK.KWK.KWK.KWK.KWK.
.KWK.KWK.KWK.KWK.KWK.
.KSK.KWK.KWK.KWK.KWK.
.KWK.KWK.KWK.KWK.KWK.
.KWK.KSK.KSK.KSK.KSK.
.KWK.KWK.KWK.KWK.KWK.
.KWK.KWK.KWK.KWK.KWK.
..K..KWK.KWK.KWK.KWK.
.....KWK.KWK.KWK.KWK.
.....KSK.KSK.KSK.KSK.
.....KWK.KWK.KWK.KWK.
.....KWK.KWK.KWK.KWK.
.....KWK.KWK.KWK..K..
.....KSK.KWK.KSK.....
.....KWK.KSK.KWK.....
......K..KWK.KWK.....
.........KWK..K......
.........KWK.........
..........K..........
.....................
"""


def hand():
    return Canvas.from_text(HAND)


def forearm():
    c = Canvas(14, 43)
    c.fill_polygon([(6, 1.5), (12.5, 1.5), (13, 5), (12, 9), (9, 9), (6.5, 5.5)], WHITE)  # olecranon
    c.thick_line(10.5, 7, 10, 39, 2.0, WHITE)             # ulna
    disc(c, 10, 40, 2.3, 2.3, WHITE)
    disc(c, 4, 3.5, 3, 2.5, WHITE)                        # radius head
    c.thick_line(4, 5, 4.5, 37, 2.0, WHITE)               # radius
    c.fill_polygon([(1.5, 35), (6.5, 36), (7.5, 41.5), (1.5, 41.5)], WHITE)
    finish(c)
    return c


def humerus():
    c = Canvas(17, 52)
    disc(c, 10.5, 6, 5, 5, WHITE)                         # head
    disc(c, 5, 6.5, 3.5, 4, WHITE)                        # greater tubercle
    c.thick_line(8, 8, 8.5, 44, 3, WHITE)                 # shaft
    c.fill_polygon([(5, 41), (12, 41), (15.5, 46), (14, 50.5), (10, 51), (8.5, 49.5), (5, 50.5),
                    (2, 48), (3, 44)], WHITE)             # epicondyles
    finish(c)
    paint(c, [(8, 46), (9, 46), (8, 47), (9, 47)], SILVER)  # olecranon fossa
    return c


def femur():
    c = Canvas(22, 79)
    disc(c, 15.5, 6.5, 5, 5, WHITE)                       # head
    c.fill_polygon([(2, 8), (4, 4.5), (7, 4), (10, 6), (13, 4), (16, 9), (12, 16), (10, 20),
                    (4, 19)], WHITE)                      # neck and greater trochanter
    disc(c, 11.5, 20, 2.2, 2.5, WHITE)                    # lesser trochanter
    c.thick_line(7.5, 15, 12.5, 68, 3.5, WHITE)           # shaft, leaning in towards the knee
    c.fill_polygon([(8.5, 62), (16.5, 62), (19.5, 68), (19.5, 75), (17, 77.5), (14, 76.5), (12.5, 75),
                    (11, 76.5), (8, 77.5), (5.5, 75), (5.5, 68)], WHITE)  # condyles
    finish(c, 2)
    paint(c, [(11, 4), (11, 5), (11, 6), (11, 7), (11, 8), (12, 9), (12, 10)], GRAY)  # head on its neck
    paint(c, [(8, 6), (8, 7), (8, 8), (8, 9)], SILVER)      # top of the trochanter
    return c


FOOT = """
...............
....KKKKKKK....
...KWWWWWWWK...
..KWWWWWWWWSK..
..KWWWWWWWWSK..
..KWWWWWWWWSK..
..KSWWWWWWSSK..
..KGGGGGGGGGK..
.KWWWWWWWWWWSK.
.KWWWWWGWWWWSK.
.KWWWWWGWWWWSK.
.KSWWWWGWWWSSK.
.KGGGGGGGGGGGK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWWWWWWWWWWSK.
.KWSWSWSWSWWSK.
.KWSWSWSWSWWSK.
.KWSWSWSWSWWSK.
.KWSWSWSWSWWSK.
.KWGWGWGWGWWSK.
.KSKSKSKSKSSSK.
.KWKWKWKWKWWSK.
.KWKWKWKWKWWSK.
.KSKWKWKWKWWSK.
.KWKWKWKWKWWSK.
.KWKSKWKWKSWSK.
..KKWKSKWKWWSK.
....KKWKSKWWSK.
......KKWKWWSK.
.......KWKWWSK.
........KKWWSK.
.........KSWSK.
.........KWWSK.
..........KKK..
...............
"""


def foot():
    return Canvas.from_text(FOOT)


def shin():
    c = Canvas(17, 65)
    c.fill_polygon([(1.5, 3.5), (3, 1.5), (14, 1.5), (15.5, 3.5), (15.5, 5.5), (13.6, 9), (13.3, 14),
                    (7.7, 14), (7.5, 11), (4.5, 8), (2, 6)], WHITE)  # condyles narrowing into the shaft
    c.thick_line(10.5, 12, 10.5, 56, 2.8, WHITE)          # tibia
    c.fill_polygon([(7, 53), (14, 53), (14.5, 60), (13, 63.5), (11, 63.5), (10, 61.5), (7, 61)],
                   WHITE)                                 # medial malleolus
    disc(c, 3.5, 9, 2.5, 2.5, WHITE)                      # fibula head
    c.thick_line(4, 10, 4, 58, 2.0, WHITE)                # fibula
    disc(c, 4, 60, 2.5, 3.5, WHITE)                       # lateral malleolus
    finish(c, 2)
    return c


SKULL_HALF = """
................
...........KKKKK
........KKKWWWWW
......KKWWWWWWWW
.....KWWWWWWWWWW
....KWWWWWWWWWWW
...KWWWWWWWWWWWW
..KWWWWWWWWWWWWW
..KWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWWWWWWWWWWWW
.KWWWGGGGGGGGGWW
.KWWWGKKKKKKKGWW
.KSWWKKKKKKKKKWW
..KSWKKKKKKKKKWW
..KSWKKKKKKKKKWW
.KWWWKKKKKKKKKWW
.KWWWKKKKKKKKKWW
.KWWWKKKKKKKKKWW
.KWWWWKKKKKKKKWW
.KWWWWWKKKKKKWWW
.KGGGWWWWWWWWWWK
..KWWWWWWWWWWWKK
...KWWWWWWWWWWKK
...KWWWWWWWWWKKK
...KGWWWWWWWWWKG
...KWGWWWWWWWWWW
..KWWWGWGWWGWWGW
..KWWWWGGWWGWWGW
..KWWWWWKKKKKKKK
..KWWWWWGWWGWWGW
..KWWWWWGWWGWWGW
...KWWWWWGGGGGGG
...KWWWWWWWWWWWW
....KWWWWWWWWWWW
.....KKWWWWWWWWW
.......KKWWWWWWW
.........KKKKKKK
................
"""


def skull():
    c = from_half(SKULL_HALF)
    shade_outer(c, 2)
    vline(c, 16, 19, 24, SILVER)                          # shadow side of the nasal bridge
    return c


def draw_left():
    """The left-hand and centre bones by slot; the right-hand ones are their mirrors."""
    return {0: scapula(), 2: ribs_back(), 3: pelvis(), 4: spine(), 5: ribs_front(), 6: clavicle(),
            7: hand(), 8: forearm(), 9: humerus(), 13: femur(), 14: foot(), 15: shin(), 19: skull()}


# --- the pose: each picture's top-left corner in pixels, x from the figure's centre line; the
# right-hand bones are placed as mirrors of their twins ---

POSE_LEFT = {
    19: (-16, 0),     # skull
    4: (-10, 22),     # spine
    6: (-29, 42),     # clavicle
    5: (-25, 50),     # front ribs
    2: (-25, 47),     # back ribs
    0: (-33, 48),     # shoulder blade
    9: (-42, 46),     # upper arm
    8: (-42, 95),     # forearm
    7: (-45, 135),    # hand
    3: (-23, 122),    # pelvis
    13: (-31, 138),   # thigh
    15: (-23, 211),   # shin
    14: (-22, 269),   # foot
}


# --- the icon: a white skull on a blue disc ---

def icon_pixels():
    """32 rows of 32 VGA16 indices, None where the icon is transparent."""
    px = empty_icon()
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
    put_on_icon(px, c)
    return px


def blue_disc(size, ring):
    """The disc filling the icon, blue inside a navy ring `ring` pixels wide."""
    px = empty_icon(size)
    r = size / 2 - 0.5

    def inside(x, y):
        return ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 <= r

    for y in range(size):
        for x in range(size):
            if inside(x, y):
                near_edge = any(not inside(x + dx * k, y + dy * k) for k in range(1, ring + 1)
                                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                px[y][x] = I_NAVY if near_edge else I_BLUE
    return px


def icon_48():
    """The 32 x 32 drawing's shapes at one and a half times its size, with a ring and contour
    drawn at that size rather than stretched."""
    s = 1.5
    px = blue_disc(48, 2)
    c = Canvas(48, 48)
    disc(c, 16 * s, 13 * s, 10 * s, 9.5 * s, WHITE)
    c.fill_polygon([(x * s, y * s) for x, y in [(9, 17), (23, 17), (23, 24), (20, 27), (12, 27), (9, 24)]],
                   WHITE)
    c.contour(BLACK)
    shade_soft(c)
    eye = [(9, 13), (14.5, 13), (14.5, 16), (13, 18), (10, 18), (9, 16)]
    c.fill_polygon([(x * s, y * s) for x, y in eye], BLACK)
    c.fill_polygon([((32 - x) * s, y * s) for x, y in eye], BLACK)
    c.fill_polygon([(16 * s, 18 * s), (17.5 * s, 21 * s), (14.5 * s, 21 * s)], BLACK)
    hline(c, 18, 29, 35, BLACK)
    for x in (20, 23, 26, 29):
        vline(c, x, 33, 37, GRAY)
    put_on_icon(px, c)
    return px


# The small sizes placed by hand: eyes, nose and teeth a pixel or two each.
SKULL_24 = """
    ....KKKKKK....
    ..KKWWWWWWKK..
    .KWWWWWWWWWSK.
    KWWWWWWWWWWWSK
    KWWWWWWWWWWWSK
    KWWWWWWWWWWWSK
    KWKKKKWWKKKKSK
    KWKKKKWWKKKKSK
    KSWKKWWWWKKSSK
    .KSWWWWWWWWSK.
    ..KWWWKKWWSK..
    ..KWWWKKWWSK..
    ..KWGWGWGWSK..
    ..KKGKGKGKSK..
    ..KSGWGWGSSK..
    ...KSSSSSSK...
    ....KKKKKK....
"""
SKULL_16 = """
    ..KKKKKK..
    .KWWWWWWK.
    KWWWWWWWSK
    KWWWWWWWSK
    KWKKWWKKSK
    KWKKWWKKSK
    KSWWKKWSSK
    .KWWWWWSK.
    .KWGWGWSK.
    .KSKKKKSK.
    ..KSSSSK..
    ...KKKK...
"""


def icons():
    """The icon at each drawn size."""
    small = blue_disc(16, 1)
    put_map_on_icon(small, SKULL_16, 3, 2)
    medium = blue_disc(24, 1)
    put_map_on_icon(medium, SKULL_24, 5, 3)
    return {16: small, 24: medium, 32: icon_pixels(), 48: icon_48()}


def main():
    cat = catalogue("OSSIO")
    save_character(cat, with_twins(cat, draw_left()), icons(), POSE_LEFT)


if __name__ == "__main__":
    main()
