"""The menus' white shapes (buttons, panels, bars) and glyphs (icons), drawn to be tinted.

Each function paints on a Canvas in the picture's own pixels; only the alpha counts, the
colour is made white when saved. Glyphs share one weight (strokes of 14 on 128) and keep
a margin of about 12 pixels so they sit alike inside round buttons.
"""
import math

from paint import Canvas

W = "#ffffffff"
STROKE = 14


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_triangle(c, pts, radius, colour=W):
    """A filled triangle with rounded corners: the corners' circles joined by their hull."""
    cx = sum(p[0] for p in pts) / 3
    cy = sum(p[1] for p in pts) / 3
    inner = []
    for x, y in pts:
        dx, dy = cx - x, cy - y
        d = math.hypot(dx, dy)
        inner.append((x + dx / d * radius * 2, y + dy / d * radius * 2))
    c.polygon(inner, colour)
    for i in range(3):
        a, b = inner[i], inner[(i + 1) % 3]
        c.line([a, b], radius * 2, colour)


# ---------------------------------------------------------------- shapes

def button_wide(c):
    # A 4:1 button with a slightly darker lip along its bottom: it reads as raised once tinted.
    c.rounded(2, 2, 510, 126, 44, "#d9d9d9ff")
    c.rounded(2, 2, 510, 114, 44, W)


def button_round(c):
    c.circle(64, 64, 62, "#d9d9d9ff")
    c.ellipse(2, 2, 126, 120, W)


def panel(c):
    c.rounded(2, 2, c.w - 2, c.h - 2, 48, W)


def bar(c):
    c.rounded(1, 1, 511, 63, 31, W)


def frame(c):
    c.rounded_outline(4, 4, 252, 252, 40, 14, W)


def badge(c):
    c.rounded(2, 2, 254, 94, 46, W)


# ---------------------------------------------------------------- glyphs

def play(c):
    rounded_triangle(c, [(40, 22), (40, 106), (108, 64)], 7)


def settings(c):
    # A gear: a disc with eight teeth and a hole.
    cx = cy = 64
    c.circle(cx, cy, 38, W)
    for i in range(8):
        a = math.radians(i * 45)
        ca, sa = math.cos(a), math.sin(a)
        w, r0, r1 = 11, 30, 54
        pts = [(cx + ca * r0 - sa * w, cy + sa * r0 + ca * w), (cx + ca * r1 - sa * (w - 2), cy + sa * r1 + ca * (w - 2)),
               (cx + ca * r1 + sa * (w - 2), cy + sa * r1 - ca * (w - 2)), (cx + ca * r0 + sa * w, cy + sa * r0 - ca * w)]
        c.polygon(pts, W)
    c.circle(cx, cy, 16, None)


def exit_(c):
    # A door frame open on the right with an arrow leaving through it.
    c.line([(66, 18), (30, 18), (30, 110), (66, 110)], STROKE, W)
    c.line([(52, 64), (104, 64)], STROKE, W)
    c.line([(84, 42), (106, 64), (84, 86)], STROKE, W)


def share(c):
    nodes = [(92, 28), (36, 64), (92, 100)]
    c.line([nodes[0], nodes[1], nodes[2]], 10, W)
    for x, y in nodes:
        c.circle(x, y, 19, W)


def star(c):
    c.polygon(star_points(64, 68, 56, 24), W)
    c.line(star_points(64, 68, 50, 22) + star_points(64, 68, 50, 22)[:1], 6, W)


def rate(c):
    # A speech bubble with a star cut out: "give us your stars".
    c.rounded(12, 14, 116, 94, 22, W)
    c.polygon([(30, 88), (30, 116), (58, 90)], W)
    c.polygon(star_points(64, 56, 30, 13), None)


def more_games(c):
    # A game pad.
    c.rounded(10, 36, 118, 98, 30, W)
    c.circle(34, 88, 22, W)
    c.circle(94, 88, 22, W)
    c.rounded(26, 59, 54, 69, 3, None)
    c.rounded(35, 50, 45, 78, 3, None)
    c.circle(86, 56, 7, None)
    c.circle(98, 72, 7, None)


def social_like(c):
    # A thumb up: the hand, the thumb, and the cuff on the left.
    c.rounded(12, 54, 34, 112, 6, W)
    c.rounded(42, 50, 108, 112, 16, W)
    c.polygon([(44, 56), (62, 22), (72, 18), (80, 26), (76, 52), (60, 60)], W)
    c.circle(74, 24, 9, W)
    for y in (68, 84, 98):
        c.line([(86, y), (108, y)], 3, None, round_caps=False)


def social_video(c):
    c.rounded(8, 24, 120, 104, 26, W)
    rounded_triangle(c, [(52, 44), (52, 84), (86, 64)], 4, None)


def social_photo(c):
    # A camera: body, viewfinder hump, lens ring and a small flash.
    c.rounded(8, 34, 120, 110, 20, W)
    c.rounded(40, 20, 88, 44, 8, W)
    c.circle(64, 72, 28, None)
    c.circle(64, 72, 18, W)
    c.circle(100, 50, 5, None)


def privacy(c):
    # A shield with a keyhole.
    c.polygon([(64, 10), (112, 26), (108, 70), (64, 118), (20, 70), (16, 26)], W)
    c.line([(64, 10), (112, 26), (108, 70), (64, 118), (20, 70), (16, 26), (64, 10)], 8, W)
    c.circle(64, 54, 12, None)
    c.polygon([(58, 58), (70, 58), (74, 86), (54, 86)], None)


def reset(c):
    # A circular arrow turning clockwise, the head at its end.
    cx, cy, r, end = 64, 66, 40, 215
    c.arc(cx, cy, r, -45, end - 8, STROKE, W)
    a = math.radians(end)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # direction of travel
    nx, ny = math.cos(a), math.sin(a)  # outward
    c.polygon([(px + tx * 22, py + ty * 22), (px - tx * 6 + nx * 22, py - ty * 6 + ny * 22),
               (px - tx * 6 - nx * 22, py - ty * 6 - ny * 22)], W)


def back(c):
    c.line([(104, 64), (30, 64)], STROKE + 2, W)
    c.line([(62, 30), (28, 64), (62, 98)], STROKE + 2, W)


def next_(c):
    c.line([(24, 64), (98, 64)], STROKE + 2, W)
    c.line([(66, 30), (100, 64), (66, 98)], STROKE + 2, W)


def store(c):
    # A shopping bag with handles.
    c.polygon([(22, 44), (106, 44), (112, 114), (16, 114)], W)
    c.line([(22, 44), (106, 44), (112, 114), (16, 114), (22, 44)], 8, W)
    c.arc(64, 44, 22, 180, 360, 10, W)
    c.circle(46, 62, 5, None)
    c.circle(82, 62, 5, None)


def lock(c):
    c.arc(64, 50, 26, 180, 360, STROKE, W)
    c.line([(38, 50), (38, 60)], STROKE, W)
    c.line([(90, 50), (90, 60)], STROKE, W)
    c.rounded(20, 56, 108, 118, 16, W)
    c.circle(64, 80, 10, None)
    c.rounded(59, 82, 69, 102, 4, None)


def video(c):
    # A film camera: body and lens hood.
    c.rounded(8, 36, 86, 96, 14, W)
    c.polygon([(90, 56), (120, 38), (120, 94), (90, 76)], W)
    c.line([(90, 56), (120, 38), (120, 94), (90, 76), (90, 56)], 6, W)
    c.circle(30, 24, 13, W)
    c.circle(62, 24, 13, W)


def check(c):
    c.line([(22, 66), (52, 96), (108, 34)], STROKE + 4, W)


def survival(c):
    # An endless loop.
    pts = []
    for i in range(121):
        t = i / 120 * 2 * math.pi
        d = 1 + math.sin(t) ** 2
        pts.append((64 + 48 * math.cos(t) / d, 64 + 48 * math.sin(t) * math.cos(t) / d))
    c.line(pts, STROKE + 2, W)


def levels(c):
    # A flag on a pole.
    c.line([(30, 16), (30, 114)], STROKE, W)
    c.polygon([(30, 18), (108, 28), (86, 52), (108, 76), (30, 70)], W)
    c.line([(30, 18), (108, 28), (86, 52), (108, 76), (30, 70)], 6, W)


def spinner(c):
    c.arc(64, 64, 46, -80, 230, STROKE + 2, W)


SHAPES = {  # name: (size, painter)
    "ButtonWide": ((512, 128), button_wide),
    "ButtonRound": ((128, 128), button_round),
    "Panel": ((768, 512), panel),
    "PanelTall": ((512, 768), panel),
    "Bar": ((512, 64), bar),
    "Frame": ((256, 256), frame),
    "Badge": ((256, 96), badge),
}

GLYPHS = {
    "Play": play, "Settings": settings, "Exit": exit_, "Share": share, "Rate": rate, "MoreGames": more_games,
    "SocialLike": social_like, "SocialVideo": social_video, "SocialPhoto": social_photo, "Privacy": privacy,
    "Reset": reset, "Back": back, "Next": next_, "Store": store, "Lock": lock, "Video": video, "Check": check,
    "Star": star, "Survival": survival, "Levels": levels, "Spinner": spinner,
}


def draw_shape(name):
    (w, h), fn = SHAPES[name]
    c = Canvas(w, h, 4)
    fn(c)
    return c


def draw_glyph(name):
    c = Canvas(128, 128, 4)
    GLYPHS[name](c)
    return c
