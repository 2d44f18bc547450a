"""The menus' pictures in colour: the coin, the game's emblem, the publishers' emblems, the
three character portraits and the store items. All sit on a transparent ground with a
dark outline, so they read on any theme.
"""
import math

import numpy as np
from PIL import Image, ImageFilter

from glyphs import star_points
from paint import Canvas, rgba

INK = "#1b2340ff"  # the outline colour of every coloured picture
SKIN = {"light": ("#f6d2b0ff", "#e8b48eff"), "tan": ("#c98b62ff", "#b07450ff"), "fair": ("#f2c49cff", "#dea57cff")}


def outlined(c, width, colour=INK):
    """Puts a solid outline of `width` picture pixels around everything drawn so far."""
    alpha = c.img.getchannel("A")
    grown = alpha.filter(ImageFilter.GaussianBlur(width * c.ss * 0.6))
    a = np.asarray(grown, dtype=np.float32)
    edge = np.clip((a - 8) * 6, 0, 255).astype(np.uint8)
    under = Canvas(c.w, c.h, c.ss)
    under.fill_mask(Image.fromarray(edge), colour)
    under.over(c)
    c.img = under.img


def dome(c, x0, y0, x1, y1, cut, colour):
    """The top of an ellipse down to the height `cut` (a helmet, a cap, a canopy)."""
    d = c.layer()
    d.ellipse(x0, y0, x1, y1, colour)
    d.polygon([(x0 - 2, cut), (x1 + 2, cut), (x1 + 2, c.h + 2), (x0 - 2, c.h + 2)], None)
    c.over(d)


# ---------------------------------------------------------------- coin

def coin():
    c = Canvas(128, 128, 4)
    c.circle(64, 66, 58, "#c07a12ff")
    c.circle(64, 62, 58, "#f2a81dff")
    c.circle(64, 62, 46, "#ffc93cff")
    c.ring(64, 62, 46, 4, "#ffe28aff")
    c.polygon(star_points(64, 64, 30, 13), "#e09416ff")
    c.polygon(star_points(64, 62, 28, 12), "#fff0b0ff")
    c.arc(64, 62, 38, 200, 250, 6, "#fff6d0ff")
    outlined(c, 3, "#7a4a0aff")
    return c.result()


# ---------------------------------------------------------------- soldiers

def soldier_head(c, cx, cy, scale, skin, expression="smile"):
    """A friendly face centred at (cx, cy); scale 1 is a head 210 pixels wide."""
    k = scale
    face, shade = SKIN[skin]
    c.circle(cx - 100 * k, cy + 10 * k, 24 * k, shade)
    c.circle(cx + 100 * k, cy + 10 * k, 24 * k, shade)
    c.ellipse(cx - 105 * k, cy - 115 * k, cx + 105 * k, cy + 120 * k, face)
    for side in (-1, 1):
        ex = cx + side * 40 * k
        c.ellipse(ex - 17 * k, cy - 12 * k, ex + 17 * k, cy + 24 * k, "#ffffffff")
        c.circle(ex + 3 * k, cy + 8 * k, 11 * k, "#2a2a3aff")
        c.circle(ex + 6 * k, cy + 3 * k, 4 * k, "#ffffffff")
        tilt = -8 if expression == "stern" else 4
        c.line([(ex - 20 * k, cy - 28 * k - side * tilt * k * 0.5 * (1 if expression == "stern" else -1)),
                (ex + 20 * k, cy - 28 * k + side * tilt * k * 0.5 * (1 if expression == "stern" else -1))],
               9 * k, "#4a3426ff")
    c.ellipse(cx - 12 * k, cy + 30 * k, cx + 12 * k, cy + 50 * k, shade)
    if expression == "smile":
        c.arc(cx, cy + 50 * k, 34 * k, 25, 155, 8 * k, "#7a3a30ff")
    else:
        c.arc(cx, cy + 92 * k, 30 * k, 245, 295, 8 * k, "#7a3a30ff")
    c.circle(cx - 66 * k, cy + 44 * k, 14 * k, rgba("#ff8a8a", 90))
    c.circle(cx + 66 * k, cy + 44 * k, 14 * k, rgba("#ff8a8a", 90))


def shoulders(c, uniform, dark, collar, neck):
    c.rounded(66, 392, 446, 620, 120, uniform)
    c.polygon([(206, 392), (256, 470), (306, 392)], collar)
    c.polygon([(218, 392), (256, 452), (294, 392)], dark)
    c.rounded(226, 330, 286, 410, 20, neck)


def trooper1():
    """The green army soldier with a round helmet."""
    c = Canvas(512, 512, 2)
    shoulders(c, "#4f7d3aff", "#3b6029ff", "#6a9a4aff", SKIN["light"][1])
    c.rounded(118, 440, 178, 490, 10, "#3b6029ff")  # chest pockets
    c.rounded(334, 440, 394, 490, 10, "#3b6029ff")
    c.rounded(140, 412, 190, 430, 6, "#ffd166ff")  # rank stripes
    soldier_head(c, 256, 250, 1.0, "light", "smile")
    # Helmet: a dome over the brow with a rim, a few dapples and a chin strap.
    c.line([(160, 250), (190, 350), (256, 372), (322, 350), (352, 250)], 7, "#2f4a22ff")
    dome(c, 136, 88, 376, 300, 200, "#5b8a3cff")
    c.rounded(120, 186, 392, 222, 18, "#4a7530ff")
    for x, y, r in ((190, 140, 18), (250, 118, 14), (312, 150, 20), (220, 176, 12), (292, 112, 10)):
        c.circle(x, y, r, "#44702dff")
    c.arc(256, 196, 96, 215, 265, 10, "#86b35eff")
    outlined(c, 6)
    return c.result()


def trooper2():
    """The desert-tan commando with a red beret."""
    c = Canvas(512, 512, 2)
    shoulders(c, "#c9a86aff", "#a88850ff", "#dcc08aff", SKIN["tan"][1])
    c.line([(120, 420), (300, 520)], 26, "#7a6238ff")  # a strap across the chest
    c.rounded(330, 440, 390, 492, 10, "#a88850ff")
    soldier_head(c, 256, 250, 1.0, "tan", "stern")
    # Short dark hair at the temples, then the beret tilted to one side with its badge.
    c.rounded(150, 140, 176, 220, 12, "#2e2220ff")
    c.rounded(336, 140, 362, 220, 12, "#2e2220ff")
    c.polygon([(140, 170), (150, 120), (230, 86), (330, 84), (396, 112), (404, 150), (372, 180), (160, 186)],
              "#d8343cff")
    c.ellipse(170, 60, 410, 150, "#e5484dff")
    c.rounded(146, 160, 376, 190, 14, "#9e2129ff")
    c.polygon(star_points(196, 144, 22, 10), "#ffd166ff")
    c.circle(196, 144, 7, "#c99524ff")
    outlined(c, 6)
    return c.result()


def trooper3():
    """The navy paratrooper: flight cap with ear flaps and goggles up on the forehead."""
    c = Canvas(512, 512, 2)
    shoulders(c, "#1f3a68ff", "#152a4eff", "#2e5290ff", SKIN["fair"][1])
    c.line([(170, 400), (200, 520)], 22, "#cfd6e4ff")  # harness straps and buckle
    c.line([(342, 400), (312, 520)], 22, "#cfd6e4ff")
    c.rounded(232, 470, 280, 506, 8, "#aeb7c8ff")
    soldier_head(c, 256, 258, 1.0, "fair", "smile")
    # Flight cap: a close dome with ear flaps.
    c.rounded(134, 180, 184, 320, 24, "#23395fff")
    c.rounded(328, 180, 378, 320, 24, "#23395fff")
    dome(c, 140, 98, 372, 300, 214, "#2b4674ff")
    c.rounded(134, 160, 184, 320, 24, "#23395fff")
    c.rounded(328, 160, 378, 320, 24, "#23395fff")
    c.arc(256, 200, 96, 215, 260, 10, "#4a6aa0ff")
    # Goggles on the forehead: strap, frames, tinted lenses with a glint.
    c.rounded(136, 164, 376, 186, 10, "#5a3e2aff")
    for x in (206, 306):
        c.circle(x, 170, 40, "#9aa4b8ff")
        c.circle(x, 170, 30, "#8fd3ffff")
        c.arc(x, 170, 20, 200, 260, 6, "#ffffffff")
    c.rounded(244, 162, 268, 178, 6, "#9aa4b8ff")
    outlined(c, 6)
    return c.result()


# ---------------------------------------------------------------- the game's emblem

def logo():
    """A round badge: a soldier in the air above a trampoline, under a sunny sky."""
    c = Canvas(512, 512, 2)
    c.circle(256, 256, 250, "#ff8c1aff")
    c.circle(256, 256, 226, "#ffffffff")
    sky = c.layer()
    sky.vertical_gradient([(0, "#3d9df0"), (0.7, "#a9defd"), (1, "#a9defd")])
    disc = c.layer()
    disc.circle(256, 256, 212, "#ffffffff")
    ground = c.layer()
    ground.polygon([(0, 380), (512, 360), (512, 512), (0, 512)], "#5aa642ff")
    ground.polygon([(0, 400), (512, 392), (512, 512), (0, 512)], "#4c9638ff")
    for x, y, s in ((150, 130, 26), (360, 110, 20)):
        for dx, dy, r in ((-1, 0.2, 0.6), (0, -0.2, 0.8), (1, 0.2, 0.6)):
            ground.circle(x + dx * s, y + dy * s, r * s, "#ffffffff")
    sky.over(ground)
    sky.clip_to(disc)
    c.over(sky)
    # The trampoline.
    c.line([(170, 420), (186, 380)], 12, "#1f2a44ff")
    c.line([(342, 420), (326, 380)], 12, "#1f2a44ff")
    c.ellipse(150, 356, 362, 404, "#3b82f6ff")
    c.ellipse(170, 364, 342, 396, "#1f2a44ff")
    # The soldier, mid-jump: arms up, knees tucked.
    uniform, dark = "#4f7d3aff", "#3b6029ff"
    c.line([(232, 236), (200, 180)], 24, uniform)
    c.line([(280, 236), (312, 180)], 24, uniform)
    c.circle(198, 174, 14, SKIN["light"][0])
    c.circle(314, 174, 14, SKIN["light"][0])
    c.line([(240, 300), (214, 326), (232, 348)], 26, dark)
    c.line([(272, 300), (298, 326), (280, 348)], 26, dark)
    c.rounded(212, 340, 246, 360, 8, "#2b2b33ff")
    c.rounded(266, 340, 300, 360, 8, "#2b2b33ff")
    c.rounded(222, 220, 290, 310, 26, uniform)
    c.rounded(222, 286, 290, 300, 4, "#2f4a22ff")
    c.circle(256, 186, 34, SKIN["light"][0])
    c.circle(244, 188, 4, "#2a2a3aff")
    c.circle(268, 188, 4, "#2a2a3aff")
    c.arc(256, 196, 12, 25, 155, 4, "#7a3a30ff")
    dome(c, 218, 140, 294, 196, 178, "#5b8a3cff")
    c.rounded(214, 170, 298, 184, 7, "#4a7530ff")
    # Motion marks under the jumper.
    for x in (196, 316):
        c.line([(x, 262), (x, 300)], 6, "#ffffffff")
    outlined(c, 5)
    return c.result()


# ---------------------------------------------------------------- publishers' emblems

def lettered(c, name, y, colour="#ffffffff", size=64, box=400):
    while c.text_width(name, size) > box and size > 20:
        size -= 2
    c.text(256, y, name, size, colour, stroke=3, stroke_colour=INK)


def strevon():
    c = Canvas(512, 512, 2)
    c.circle(256, 256, 246, "#3a2a8cff")
    c.circle(256, 256, 222, "#5b46d6ff")
    # A rising double chevron.
    c.line([(150, 250), (256, 150), (362, 250)], 40, "#7ff3ffff")
    c.line([(170, 320), (256, 240), (342, 320)], 32, "#ffffffff")
    lettered(c, "STREVON", 398, size=60, box=330)
    outlined(c, 5)
    return c.result()


def liskar():
    c = Canvas(512, 512, 2)
    hexagon = [(256 + 244 * math.cos(math.radians(a)), 256 + 244 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    inner = [(256 + 218 * math.cos(math.radians(a)), 256 + 218 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    c.polygon(hexagon, "#0f766eff")
    c.polygon(inner, "#14b8a6ff")
    # A leaf with its vein.
    c.polygon([(256, 96), (330, 170), (318, 250), (256, 300), (194, 250), (182, 170)], "#d9f99dff")
    c.line([(256, 130), (256, 300)], 10, "#0f766eff")
    c.line([(256, 200), (300, 168)], 8, "#0f766eff")
    c.line([(256, 240), (212, 208)], 8, "#0f766eff")
    lettered(c, "LISKAR", 372, size=66, box=340)
    outlined(c, 5)
    return c.result()


def domvel():
    c = Canvas(512, 512, 2)
    c.rounded(12, 12, 500, 500, 96, "#c2410cff")
    c.rounded(32, 32, 480, 480, 80, "#fb923cff")
    # A dome on columns.
    dome(c, 150, 100, 362, 300, 200, "#fff7edff")
    c.rounded(136, 196, 376, 216, 6, "#fff7edff")
    for x in (160, 206, 252, 298, 344):
        c.rounded(x - 2, 222, x + 18, 290, 4, "#fff7edff")
    c.rounded(126, 292, 386, 312, 6, "#fff7edff")
    lettered(c, "DOMVEL", 390, size=66, box=360)
    outlined(c, 5)
    return c.result()


def quarrin():
    c = Canvas(512, 512, 2)
    shield = [(256, 8), (480, 70), (466, 300), (256, 504), (46, 300), (32, 70)]
    c.polygon(shield, "#1e3a8aff")
    c.polygon([(256, 34), (456, 90), (444, 292), (256, 474), (68, 292), (56, 90)], "#2563ebff")
    # A cut crystal.
    top, mid, bottom = 100, 160, 290
    c.polygon([(196, top), (316, top), (356, mid), (256, bottom), (156, mid)], "#bfdbfeff")
    c.polygon([(196, top), (236, mid), (156, mid)], "#e0f2feff")
    c.polygon([(316, top), (356, mid), (276, mid)], "#93c5fdff")
    c.polygon([(236, mid), (276, mid), (256, bottom)], "#dbeafeff")
    c.line([(156, mid), (356, mid)], 4, "#1e3a8aff")
    lettered(c, "QUARRIN", 354, size=58, box=300)
    outlined(c, 5)
    return c.result()


# ---------------------------------------------------------------- store items

def ammo_box():
    c = Canvas(128, 128, 4)
    for i, x in enumerate((34, 50, 66, 82)):  # rounds standing in the box
        c.rounded(x, 18 + (i % 2) * 6, x + 12, 60, 3, "#e0a63aff")
        c.ellipse(x, 12 + (i % 2) * 6, x + 12, 34 + (i % 2) * 6, "#c46a2aff")
        c.rounded(x + 2, 30 + (i % 2) * 6, x + 5, 56, 1, "#f6cf72ff")
    c.rounded(16, 48, 112, 116, 10, "#4f7d3aff")
    c.rounded(12, 44, 116, 62, 6, "#3b6029ff")
    c.rounded(26, 72, 102, 106, 6, "#3b6029ff")
    c.text(64, 89, "100", 26, "#ffd166ff")
    outlined(c, 3)
    return c.result()


def shield():
    c = Canvas(128, 128, 4)
    outer = [(64, 8), (114, 24), (110, 70), (64, 120), (18, 70), (14, 24)]
    c.polygon(outer, "#aeb7c8ff")
    c.polygon([(64, 18), (104, 31), (101, 68), (64, 108), (27, 68), (24, 31)], "#3b82f6ff")
    c.polygon([(64, 18), (104, 31), (101, 68), (64, 108)], "#2f6fdcff")
    c.polygon(star_points(64, 62, 26, 11), "#ffffffff")
    outlined(c, 3)
    return c.result()


def parachute():
    c = Canvas(128, 128, 4)
    for x in (14, 40, 88, 114):
        c.line([(x, 54), (64, 98)], 2.5, "#5a6478ff")
    canopy = c.layer()
    canopy.ellipse(8, 12, 120, 96, "#ff8c1aff")
    canopy.ellipse(44, 12, 84, 96, "#ffffffff")
    for i, x in enumerate((21, 64, 107)):  # the scalloped lower edge
        canopy.circle(x, 54, 22 if i == 1 else 13, "#ffffffff" if i == 1 else "#ff8c1aff")
    canopy.polygon([(0, 54), (128, 54), (128, 128), (0, 128)], None)
    c.over(canopy)
    c.rounded(50, 94, 78, 120, 5, "#8a5a3cff")
    c.rounded(50, 104, 78, 108, 1, "#6b4228ff")
    outlined(c, 3)
    return c.result()


def medal():
    c = Canvas(128, 128, 4)
    c.polygon([(34, 6), (58, 6), (74, 62), (50, 62)], "#e5484dff")
    c.polygon([(94, 6), (70, 6), (54, 62), (78, 62)], "#3b82f6ff")
    c.circle(64, 84, 34, "#c07a12ff")
    c.circle(64, 82, 34, "#ffc93cff")
    c.ring(64, 82, 26, 3, "#fff0b0ff")
    c.polygon(star_points(64, 84, 20, 9), "#fff0b0ff")
    outlined(c, 3)
    return c.result()


PICTURES = {
    "Menus/Icons/Coin": coin,
    "Menus/Logo": logo,
    "TolvarInteractive/BrandLogo/Strevon": strevon,
    "TolvarInteractive/BrandLogo/Liskar": liskar,
    "TolvarInteractive/BrandLogo/Domvel": domvel,
    "TolvarInteractive/BrandLogo/Quarrin": quarrin,
    "Menus/Characters/Trooper1": trooper1,
    "Menus/Characters/Trooper2": trooper2,
    "Menus/Characters/Trooper3": trooper3,
    "Menus/Store/Item1": ammo_box,
    "Menus/Store/Item2": shield,
    "Menus/Store/Item3": parachute,
    "Menus/Store/Item4": medal,
}
