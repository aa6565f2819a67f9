#!/usr/bin/env python3
"""Draws OSSIA, the female skeleton: the 20 bone pictures, the icon and the shipped pose.

Run it from anywhere: it writes characters/OSSIA/boneNN.bmp, OSSIA.ico and OSSIA.ini next to
this repository's tools folder, then checks the pictures with the outline tool. Every picture
is drawn 1:1 from simple shapes, then outlined and shaded with the light from the top left.
Right-hand bones are mirrors of their left twins.
"""

import math

from pixelart import (BLACK, GRAY, I_MAGENTA, I_PURPLE, KEY, SILVER, WHITE, Canvas, bar,
                      catalogue, empty_icon, fill_rows, fill_small_holes, from_half, hbar, hline,
                      paint, put_map_on_icon, put_on_icon, save_character, spans, symmetric,
                      vline, with_twins)


# --- this skeleton's shading ---

def rim(c, colour=SILVER):
    """White pixels whose right or lower neighbour is dark or outside turn silver, unless the
    bone is only one pixel thick there: a thin bone stays white between its contours."""
    src = [row[:] for row in c.px]

    def dark(x, y):
        return (src[y][x] if c.inside(x, y) else KEY) in (KEY, BLACK)

    for y in range(c.height):
        for x in range(c.width):
            if src[y][x] != WHITE:
                continue
            for dx, dy in ((1, 0), (0, 1), (1, 1)):
                if dark(x + dx, y + dy) and not dark(x - dx, y - dy):
                    c.px[y][x] = colour
                    break


# --- the bones ---

def draw_skull():
    c = Canvas(32, 43)
    # Left edge of the silhouette by row: round cranium, cheekbones, light jaw, pointed chin.
    fill_rows(c, {2: 11, 3: 8, 4: 6, 5: 5, 6: 4, 7: 3, 8: 3, 9: 2, 10: 2, 11: 2, 12: 2, 13: 2,
                  14: 2, 15: 2, 16: 2, 17: 2, 18: 2, 19: 2, 20: 3, 21: 3, 22: 2, 23: 1, 24: 1,
                  25: 1, 26: 2, 27: 4, 28: 5, 29: 5, 30: 5, 31: 5, 32: 5, 33: 6, 34: 6, 35: 7,
                  36: 8, 37: 9, 38: 10, 39: 11, 40: 12, 41: 13})
    c.contour(BLACK)
    rim(c)
    # Temples and the hollow under the cheekbones.
    paint(c, [(3, 20), (3, 21), (4, 21), (28, 20), (28, 21), (27, 21)], SILVER)
    paint(c, [(3, 26), (4, 26), (5, 27), (6, 27), (27, 26), (26, 27)], SILVER)
    paint(c, [(6, 28), (7, 28), (25, 28), (24, 28)], GRAY)
    # Eye sockets: large and round.
    socket = {16: (8, 11), 17: (7, 12), 18: (6, 13), 19: (6, 13), 20: (6, 13), 21: (6, 13),
              22: (7, 12), 23: (8, 11)}
    for y, (x0, x1) in socket.items():
        for x in range(x0, x1 + 1):
            c.set(x, y, BLACK)
            c.set(31 - x, y, BLACK)
    # A faint brow line above each socket.
    paint(c, [(8, 15), (9, 15), (10, 15), (11, 15), (20, 15), (21, 15), (22, 15), (23, 15)], SILVER)
    # Nasal opening: a pear, narrow at the top.
    nose = {23: (15, 16), 24: (15, 16), 25: (14, 17), 26: (14, 17), 27: (14, 17)}
    for y, (x0, x1) in nose.items():
        for x in range(x0, x1 + 1):
            c.set(x, y, BLACK)
    paint(c, [(17, 26), (16, 27), (17, 27)], GRAY)
    # Teeth: upper and lower row, the bite between them.
    for x in range(10, 22):
        c.set(x, 29, SILVER)
        c.set(x, 30, WHITE)
        c.set(x, 31, WHITE)
        c.set(x, 32, BLACK)
        c.set(x, 33, WHITE)
        c.set(x, 34, WHITE)
    for x in (12, 14, 17, 19):
        for y in (30, 31, 33, 34):
            c.set(x, y, GRAY)
    paint(c, [(9, 30), (9, 31), (9, 32), (22, 30), (22, 31), (22, 32), (10, 35), (21, 35)], GRAY)
    for x in range(11, 21):
        c.set(x, 35, SILVER)
    # Chin.
    paint(c, [(14, 38), (17, 38), (15, 39), (16, 39)], SILVER)
    c.clear_border()
    return c


def draw_spine():
    c = Canvas(16, 115)
    # (top, height, half width) of each vertebra body, from the neck down.
    bodies = []
    y = 1
    for i in range(7):  # cervical
        bodies.append((y, 3, 3 + (i > 3) * 0.5))
        y += 3
    for i in range(12):  # thoracic
        bodies.append((y, 4, 4 + (i > 5) * 0.5))
        y += 4
    for i in range(5):  # lumbar
        bodies.append((y, 5 + (i > 1), 5 + (i > 2) * 0.5))
        y += 5 + (i > 1)
    for top, h, hw in bodies:
        c.fill_rect(round(8 - hw), top, round(8 + hw), top + h, WHITE)
        if h >= 5:  # lumbar transverse processes
            c.fill_rect(round(8 - hw) - 2, top + 1, round(8 + hw) + 2, top + 4, WHITE)
    sac_top = y
    # Sacrum: a downward triangle, then the coccyx.
    c.fill_polygon([(2, sac_top), (14, sac_top), (10, sac_top + 13), (6, sac_top + 13)], WHITE)
    c.fill_rect(7, sac_top + 13, 9, 114, WHITE)
    c.clear_border()
    # Notches at the sides between vertebrae.
    for top, h, hw in bodies[1:]:
        left = round(8 - hw)
        c.set(left, top, KEY)
        c.set(15 - left, top, KEY)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    # Discs between the bodies.
    for top, h, hw in bodies[1:]:
        for x in range(round(8 - hw) + 1, round(8 + hw) - 1):
            c.set(x, top, GRAY)
    for x in range(3, 13):
        if c.get(x, sac_top) in (WHITE, SILVER):
            c.set(x, sac_top, GRAY)
    # Sacral openings.
    for i, yy in enumerate(range(sac_top + 2, sac_top + 11, 3)):
        d = 3 - i // 2
        c.set(7 - d, yy, GRAY)
        c.set(8 + d, yy, GRAY)
    c.clear_border()
    return c


# Left half of the pelvis (the right half is its mirror): flared iliac wing, the sacrum in the
# middle (the spine's own sacrum lies over it), the hip socket, the pubic and ischial bones
# around the obturator hole, the wide round opening and the wide pubic arch.
PELVIS_LEFT = """
    .......................
    .......................
    ....WWWWWWWW...........
    ..WWWWWWWWWWWW.........
    .WWWWWWWWWWWWWWW..WWWWW
    .WWWWWWWWWWWWWWWWWWWWWW
    .WWWWWWWWWWWWWWWWWWWWWW
    .WWWWWWWWWWWWWWWWWWWWWW
    .WWWWWWWWWWWWWWWWWWWWWW
    .WWWWWWWWWWWWWWWWWWWWWW
    ..WWWWWWWWWWWWWWWWWWWWW
    ..WWWWWWWWWWWWWWWWWWWWW
    ...WWWWWWWWWWWWWWWWWWWW
    ...WWWWWWWWWWWWW.WWWWWW
    ....WWWWWWWWWWW....WWWW
    ....WWWWWWWWWWW.....WWW
    ....WWWWWWWWWWW......WW
    ...WWWWWWWWWWWW.......W
    ..WWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWW........
    .WWWWWWWWWWWWWWW.......
    ..WWWWWWWWWWWWWWW......
    ...WWWWWWWWWWWWWWWW....
    ....WWWWWWWWWWWWWWWWWWW
    .....WWWWWW...WWWWWWWWW
    .....WWWWW.....WWWWWWWW
    .....WWWWW.....WWWWWWWW
    ......WWWWW...WWWWWWWWW
    ......WWWWWWWWWWWWW....
    .......WWWWWWWWWW......
    ........WWWWW..........
    .......................
"""


SOCKET_Y = 22.5  # centre of the left hip socket in the pelvis picture (pixel centres)
SOCKET_R = 4.6
SOCKETS_X = (7.5, 45 - 7.5)


def draw_pelvis():
    c = from_half(PELVIS_LEFT)
    c.contour(BLACK)
    rim(c)
    # Hip sockets: a round gray cup, a little larger than the femur head that sits in it, so
    # that a dark rim shows round the head; its lower inner wall catches the light.
    for cx in SOCKETS_X:
        c.fill_ellipse(cx, SOCKET_Y, SOCKET_R, SOCKET_R, GRAY)
        for y in range(c.height):
            for x in range(c.width):
                d = math.hypot(x - cx, y - SOCKET_Y)
                lit = (x - cx) * (1 if cx < 23 else -1) + (y - SOCKET_Y)
                if c.px[y][x] == GRAY and SOCKET_R - 1.6 < d <= SOCKET_R and lit > 2.5:
                    c.px[y][x] = SILVER
    # Joints between the sacrum and the wings.
    paint(c, [(16, 5), (16, 6), (17, 7), (17, 8), (17, 9), (18, 10), (18, 11)], GRAY)
    paint(c, [(29, 5), (29, 6), (28, 7), (28, 8), (28, 9), (27, 10), (27, 11)], GRAY)
    # The ridge inside each wing.
    paint(c, [(4, 6), (5, 7), (6, 9), (7, 11), (8, 13), (9, 15)], SILVER)
    paint(c, [(41, 6), (40, 7), (39, 9), (38, 11), (37, 13), (36, 15)], SILVER)
    # The pubic joint in the middle.
    paint(c, [(22, 29), (23, 29), (22, 30), (23, 30), (22, 31), (23, 31)], SILVER)
    c.clear_border()
    return c


RIB_SPINE_Y = [5, 11, 17, 23, 29, 35, 41]  # where each rib leaves the spine
RIB_HALF = [10, 14, 16.5, 18, 19, 19, 18.5]  # how far out it reaches from the centre line


def rib_path(i, d_from, d_to, sink=0.0):
    """Centre line of rib i on the left side, from distance d_from to d_to off the centre line.
    The rib rises a little on its way out and curls down at the flank; `sink` lowers the part
    near the centre (the front ends sit lower than the back ends)."""
    h = RIB_HALF[i]
    pts = []
    for s in range(13):
        d = d_from + (d_to - d_from) * s / 12
        t = d / h
        y = RIB_SPINE_Y[i] - 1.2 * math.sin(math.pi * min(t, 0.7) / 1.4) + 4 * max(0.0, (t - 0.7) / 0.3) ** 2
        y += sink * max(0.0, 1 - t / 0.75)
        pts.append((23 - d, y))
    return pts


def draw_ribs_back():
    c = Canvas(46, 48)
    # Each rib arches from the spine out and round to the flank.
    for i in range(7):
        c.polyline(rib_path(i, 0, RIB_HALF[i]), 1.9, WHITE)
    # Two short lower ribs at the flanks.
    c.polyline([(9, 45), (7, 44), (5.5, 42)], 1.5, WHITE)
    c.fill_rect(19, 3, 23, 46, WHITE)
    symmetric(c)
    c.clear_border()
    fill_small_holes(c, 12)  # no pinholes where the first ribs close round the spine ...
    for cx in (16.5, 45 - 16.5):  # ... but one clear gap under each first rib
        c.fill_ellipse(cx, 6.5, 2.3, 1.6, KEY)
    c.contour(BLACK)
    # Seen through the chest, the back ribs lie in shade (silver, gray on their lower edge);
    # out at the flanks, where they turn towards the viewer, they catch the light.
    src_px = [row[:] for row in c.px]
    rim(c)
    for y in range(c.height):
        for x in range(c.width):
            if src_px[y][x] == WHITE and abs(x - 22.5) < 12:
                below = src_px[y + 1][x] if y + 1 < c.height else KEY
                c.px[y][x] = GRAY if below in (KEY, BLACK) and src_px[y - 1][x] == WHITE else SILVER
    c.clear_border()
    return c


def draw_ribs_front():
    c = Canvas(46, 48)
    # Front ends of the ribs, from the sternum out to where they meet the back part; the first
    # rib's short front end lies under the collarbone and is left out.
    for i in range(1, 7):
        c.polyline(rib_path(i, 1.5, RIB_HALF[i] * 0.8, sink=0.8), 1.5, WHITE)
    # The costal margin: the arch of cartilage under the sternum.
    c.polyline([(22.5, 37), (19, 38.5), (14, 41), (9, 43.5), (6, 45)], 1.5, WHITE)
    symmetric(c)
    # Sternum: handle, blade and the small point at its end.
    c.fill_rect(20, 2, 26, 9, WHITE)
    c.fill_rect(21, 9, 25, 35, WHITE)
    c.fill_rect(22, 35, 24, 39, WHITE)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    for x in range(21, 25):
        c.set(x, 9, GRAY)
    c.clear_border()
    return c


def draw_clavicle():
    c = Canvas(46, 11)
    # A gently S-curved collarbone from the shoulder in to the top of the sternum.
    hbar(c, [(1, 2.5), (5, 3), (9, 4.5), (14, 5), (18, 5), (20, 6)], 4)
    c.fill_ellipse(20, 6, 1.8, 2.5, WHITE)  # the thick inner end
    symmetric(c)
    # Top of the sternum between the two, with the notch at its top.
    c.fill_polygon([(19.5, 5), (26.5, 5), (25.5, 10), (20.5, 10)], WHITE)
    c.set(22, 5, KEY)
    c.set(23, 5, KEY)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(20, 6), (25, 6)], GRAY)
    c.clear_border()
    return c


def draw_scapula():
    c = Canvas(21, 24)
    # Triangle: the socket and the acromion at the outer top, the point at the bottom inside.
    c.fill_polygon([(4, 4), (19.5, 3), (16.5, 23), (14, 22.5), (4.5, 12)], WHITE)
    c.fill_ellipse(3, 8.5, 2, 3, WHITE)  # socket
    c.fill_polygon([(1, 1.5), (8, 1.5), (9, 4.5), (2, 5)], WHITE)  # acromion
    c.clear_border()
    c.contour(BLACK)
    # It lies behind the ribs, in shade: silver, gray along the lower edges.
    for y in range(c.height):
        for x in range(c.width):
            if c.px[y][x] == WHITE:
                c.px[y][x] = SILVER
    src = [row[:] for row in c.px]
    for y in range(1, c.height - 1):
        for x in range(1, c.width - 1):
            if src[y][x] == SILVER and (src[y][x + 1] == BLACK or src[y + 1][x] == BLACK) \
                    and src[y][x - 1] != BLACK and src[y - 1][x] != BLACK:
                c.px[y][x] = GRAY
    # The spine of the scapula: a lit ridge from the acromion to the inner edge.
    for x in range(3, 19):
        y = 5 + (x - 3) * 3 // 15
        c.set(x, y, WHITE)
        if c.get(x, y + 1) == SILVER:
            c.set(x, y + 1, GRAY)
    # Socket and acromion catch the light.
    for x, y in ((2, 2), (3, 2), (4, 2), (5, 2), (6, 2), (2, 3), (3, 3), (2, 7), (2, 8), (2, 9), (3, 7)):
        if c.get(x, y) == SILVER:
            c.set(x, y, WHITE)
    c.clear_border()
    return c


def draw_humerus():
    c = Canvas(14, 47)
    c.fill_ellipse(8.5, 4.5, 3.5, 3.5, WHITE)  # head, inner side
    c.fill_ellipse(4.5, 6, 2.3, 3, WHITE)  # greater tubercle, outer side
    bar(c, [(7.5, 7), (6.5, 20), (4, 40)], 4)  # shaft; the arm hangs a little outwards
    spans(c, {39: (2, 6), 40: (1, 7), 41: (1, 8), 42: (1, 8), 43: (1, 8), 44: (1, 7),
              45: [(2, 3), (5, 6)]})  # epicondyles and the joint
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(4, 43), (5, 43)], SILVER)
    paint(c, [(4, 9), (5, 10)], SILVER)  # neck
    c.clear_border()
    return c


def draw_forearm():
    c = Canvas(14, 40)
    spans(c, {1: (7, 11), 2: (5, 12), 3: (5, 12), 4: (5, 12), 5: (5, 12), 6: (5, 11)})  # elbow ends
    bar(c, [(10, 6), (10, 18), (7.5, 34)], 3)  # ulna, inner side
    bar(c, [(6, 6), (4.5, 20), (3, 34)], 3)  # radius, outer side
    spans(c, {33: (2, 5), 34: (1, 9), 35: (1, 9), 36: (1, 9), 37: (1, 8), 38: (2, 8)})  # wrist ends
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(7, 5), (8, 5), (9, 5)], GRAY)
    paint(c, [(6, 36), (5, 36)], GRAY)
    c.clear_border()
    return c


def draw_hand():
    c = Canvas(22, 33)
    # Wrist bones.
    spans(c, {1: (9, 14), 2: (7, 16), 3: (6, 17), 4: (5, 18), 5: (5, 19), 6: (4, 20), 7: (4, 20),
              8: (4, 20), 9: (4, 7)})
    # Metacarpals and fingers, parted by gaps; the thumb on the outer (left) side.
    fingers = [(7, 28), (11, 30), (15, 29), (19, 25)]
    for x, bottom in fingers:
        spans(c, {y: (x - 1, x + 1) for y in range(8, bottom + 1)})
    bar(c, [(5, 7), (3, 12), (3, 20)], 3)
    c.clear_border()
    c.contour(BLACK)
    # Rounded tips.
    for x, bottom in fingers + [(3, 20)]:
        c.set(x - 1, bottom, KEY)
        c.set(x + 1, bottom, KEY)
    rim(c)
    # Joints between the bones of each digit, and between the wrist bones.
    for (x, bottom), joints in zip(fingers, ((15, 21, 25), (15, 22, 27), (15, 22, 26), (15, 20, 23))):
        for y in joints:
            c.set(x, y, GRAY)
    paint(c, [(3, 13), (3, 17)], GRAY)
    paint(c, [(9, 4), (10, 4), (14, 4), (15, 4), (12, 6), (8, 7), (16, 7)], SILVER)
    c.clear_border()
    return c


FEMUR_HEAD = (17.5, 5.5)  # centre of the femur head in the thigh picture (pixel centres)
FEMUR_HEAD_R = 3.6


def draw_femur():
    c = Canvas(25, 77)
    hx, hy = FEMUR_HEAD
    c.fill_ellipse(hx, hy, FEMUR_HEAD_R, FEMUR_HEAD_R, WHITE)  # head, inner side
    c.thick_line(hx - 1, hy + 1.5, 10, 11, 2.2, WHITE)  # neck, down and out to the trochanter
    c.fill_ellipse(7.5, 11, 2.6, 3.2, WHITE)  # greater trochanter, outer side
    c.fill_ellipse(12.5, 16.5, 1.6, 1.6, WHITE)  # lesser trochanter, inner side
    bar(c, [(9, 11), (18, 58)], 5)  # shaft, slanting straight in to the knee
    spans(c, {57: (16, 20), 58: (15, 21), 59: (15, 21), 60: (14, 22), 61: (14, 22), 62: (14, 22),
              63: (13, 23), 64: (13, 23), 65: (13, 23), 66: (13, 23), 67: (13, 23), 68: (13, 23),
              69: (13, 23), 70: (13, 23), 71: [(13, 17), (19, 23)],
              72: [(14, 16), (20, 22)]})  # the knee end flares into two rounded condyles
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(18, 68), (18, 69)], GRAY)  # the groove between the condyles
    paint(c, [(19, 8), (20, 7)], SILVER)  # roundness of the head
    c.clear_border()
    return c


def draw_shin():
    c = Canvas(17, 67)
    spans(c, {1: (4, 14), 2: (3, 15), 3: (3, 15), 4: (3, 15), 5: (4, 14), 6: (6, 14), 7: (7, 13),
              8: (7, 13)})  # the plateau under the condyles
    c.fill_ellipse(3, 6.5, 1.6, 2, WHITE)  # head of the fibula
    bar(c, [(10, 8), (10, 58)], 5)  # tibia
    bar(c, [(3, 7), (3.5, 40), (3.5, 60)], 3)  # fibula
    spans(c, {57: (7, 13), 58: (7, 13), 59: (7, 14), 60: (7, 14), 61: (7, 14), 62: (8, 14),
              63: (11, 14), 64: (12, 13)})  # ankle, inner knob
    spans(c, {61: (2, 5), 62: (2, 5), 63: (2, 5), 64: (2, 5), 65: (3, 4)})  # outer knob
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    paint(c, [(9, 61), (10, 61)], GRAY)
    c.clear_border()
    return c


def draw_foot():
    c = Canvas(18, 37)
    # Ankle bone and the tarsals, widening to the metatarsals.
    spans(c, {1: (6, 11), 2: (5, 12), 3: (5, 12), 4: (5, 12), 5: (5, 13), 6: (4, 13),
              7: (4, 13), 8: (3, 14), 9: (3, 14), 10: (2, 15), 11: (2, 15), 12: (2, 16)})
    for y in range(13, 25):
        c.fill_rect(1, y, 17, y + 1, WHITE)
    # Toes: (first column, last column, last row), neighbours sharing their parting column;
    # the big toe on the inner (right) side.
    toes = [(1, 3, 30), (3, 6, 32), (6, 9, 33), (9, 12, 34), (12, 16, 34)]
    for x0, x1, bottom in toes:
        spans(c, {y: (x0, x1) for y in range(25, bottom + 1)})
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    # Parting lines: gray between the metatarsals, black between the toes.
    for x in (3, 6, 9, 12):
        for y in range(14, 25):
            c.set(x, y, GRAY)
        for y in range(25, 36):
            if c.get(x, y) != KEY:
                c.set(x, y, BLACK)
    # Rounded toe tips, with a notch between neighbours.
    for x0, x1, bottom in toes:
        for x in (x0, x1):
            c.set(x, bottom, KEY)
    c.contour(BLACK)
    # Joints: the row of knuckles and one joint in each toe; the tarsal joint line.
    for x0, x1, bottom in toes:
        for x in range(x0 + 1, x1):
            if c.get(x, 25) in (WHITE, SILVER):
                c.set(x, 25, GRAY)
            if c.get(x, bottom - 4) in (WHITE, SILVER):
                c.set(x, bottom - 4, SILVER)
    for x in range(3, 15):
        y = 9 + int(abs(x - 8.5) // 3)
        if c.get(x, y) in (WHITE, SILVER):
            c.set(x, y, SILVER)
    c.clear_border()
    return c


def draw_left():
    """The left-hand and centre bones by slot; the right-hand ones are their mirrors."""
    return {0: draw_scapula(), 2: draw_ribs_back(), 3: draw_pelvis(), 4: draw_spine(),
            5: draw_ribs_front(), 6: draw_clavicle(), 7: draw_hand(), 8: draw_forearm(),
            9: draw_humerus(), 13: draw_femur(), 14: draw_foot(), 15: draw_shin(),
            19: draw_skull()}


# --- the pose: window Left/Top of each bone relative to the skull, in pixels; the right-hand
# bones are placed as mirrors of their twins about the skull's centre line ---

LEFT_POSE = {  # slot: (x, y) of the skull and the left-hand and centre bones
    19: (0, 0),  # skull
    0: (-9, 53),  # shoulder blade
    2: (-7, 55),  # back ribs
    3: (-7, 130),  # pelvis
    4: (8, 36),  # spine
    5: (-7, 55),  # front ribs
    6: (-7, 49),  # clavicle
    7: (-28, 132),  # hand
    8: (-19, 96),  # forearm
    9: (-14, 53),  # upper arm
    13: (-17, 147),  # thigh: its head centred in the hip socket
    14: (-7, 281),  # foot
    15: (-8, 219),  # shin: its plateau just under the condyles
}


# --- the icon ---

def draw_icon():
    """A small white skull with a magenta bow, on nothing (transparent)."""
    c = Canvas(32, 32)
    c.fill_ellipse(15.5, 13, 11, 10.5, WHITE)
    c.fill_polygon([(6, 16), (25, 16), (22, 24), (9, 24)], WHITE)
    c.fill_polygon([(9, 22), (22, 22), (20, 28), (17, 30), (14, 30), (11, 28)], WHITE)
    symmetric(c)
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
    icon = empty_icon()
    put_on_icon(icon, c)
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


def icon_48():
    """The 32 x 32 drawing's shapes at one and a half times its size, with contour, rim and bow
    drawn at that size rather than stretched."""
    s = 1.5

    def centre(v):  # a pixel-centre coordinate of the 32 x 32 drawing, at this size
        return (v + 0.5) * s - 0.5

    c = Canvas(48, 48)
    c.fill_ellipse(centre(15.5), centre(13), 11 * s, 10.5 * s, WHITE)
    c.fill_polygon([(x * s, y * s) for x, y in [(6, 16), (25, 16), (22, 24), (9, 24)]], WHITE)
    c.fill_polygon([(x * s, y * s) for x, y in [(9, 22), (22, 22), (20, 28), (17, 30), (14, 30), (11, 28)]],
                   WHITE)
    symmetric(c)
    c.clear_border()
    c.contour(BLACK)
    rim(c)
    for ex in (11, 20):
        c.fill_ellipse(centre(ex), centre(15), 2.6 * s, 2.6 * s, BLACK)
    c.fill_polygon([(16 * s, 19 * s), (17.6 * s, 22.2 * s), (14.4 * s, 22.2 * s)], BLACK)
    hline(c, 18, 29, 36, BLACK)
    hline(c, 18, 29, 39, BLACK)
    for x in range(18, 30, 3):
        vline(c, x, 37, 38, GRAY)
    icon = empty_icon(48)
    put_on_icon(icon, c)
    # The bow: two lobes outlined in purple, the knot between them.
    bow = Canvas(48, 48)
    bow.fill_ellipse(centre(20.5), centre(5), 3.2 * s, 4.2 * s, WHITE)
    bow.fill_ellipse(centre(27.5), centre(5), 3.2 * s, 4.2 * s, WHITE)
    bow.contour(BLACK)
    bow.fill_ellipse(centre(24), centre(5), 1.1 * s, 1.1 * s, BLACK)
    for y in range(48):
        for x in range(48):
            if bow.px[y][x] != KEY:
                icon[y][x] = I_MAGENTA if bow.px[y][x] == WHITE else I_PURPLE
    return icon


# The small sizes placed by hand: eyes, nose, teeth and bow a pixel or two each.
SKULL_24 = """
    ......KKKKKK......
    ....KKWWWWWWKK....
    ...KWWWWWWWWWWK...
    ..KWWWWWWWWWWWWK..
    .KWWWWWWWWWWWWWSK.
    KWWWWWWWWWWWWWWWSK
    KWWWWWWWWWWWWWWWSK
    KWWWKKKWWWWKKKWWSK
    KWWKKKKKWWKKKKKWSK
    KWWKKKKKWWKKKKKWSK
    KSWWKKKWWWWKKKWSSK
    .KWWWWWWWWWWWWWSK.
    .KSWWWWWKKWWWWSSK.
    ..KWWWWKKKKWWWSK..
    ..KSWWWWWWWWWSSK..
    ...KWKKKKKKKKSK...
    ...KWGWGWGWGWSK...
    ...KSKKKKKKKKSK...
    ....KSWWWWWSSK....
    .....KKSSSSKK.....
    .......KKKK.......
"""
BOW_24 = """
    .PP.....PP.
    PMMP...PMMP
    PMMMP.PMMMP
    PMMMMPMMMMP
    PMMMP.PMMMP
    PMMP...PMMP
    .PP.....PP.
"""
SKULL_16 = """
    ....KKKK....
    ..KKWWWWKK..
    .KWWWWWWWSK.
    KWWWWWWWWWSK
    KWWWWWWWWWSK
    KWKKWWWWKKSK
    KWKKWWWWKKSK
    KSWWWKKWWSSK
    .KSWWKKWWSK.
    ..KWWWWWWK..
    ..KKKKKKKK..
    ..KWGWGWGK..
    ...KSSSSK...
    ....KKKK....
"""
BOW_16 = """
    .P...P.
    PMP.PMP
    PMMPMMP
    PMP.PMP
    .P...P.
"""


def icons():
    """The icon at each drawn size."""
    small = empty_icon(16)
    put_map_on_icon(small, SKULL_16, 2, 2)
    put_map_on_icon(small, BOW_16, 9, 0)
    medium = empty_icon(24)
    put_map_on_icon(medium, SKULL_24, 3, 2)
    put_map_on_icon(medium, BOW_24, 13, 0)
    return {16: small, 24: medium, 32: draw_icon(), 48: icon_48()}


def main():
    cat = catalogue("OSSIA")
    save_character(cat, with_twins(cat, draw_left()), icons(), LEFT_POSE)


if __name__ == "__main__":
    main()
