#!/usr/bin/python3
"""Draws the cross-promotion pictures: the views' own sprites (the five-star bar and the
close cross) under assets/Resources/, and the reference product server's demo catalogue of
the maker's other games under tools/product-server/demo/: per game an icon, two or three
still adverts (a scene in the game's colours, its title, a slogan and a "PLAY" call) and a
catalogue.json with names, store packages, promotional texts and the files, which the
server's seed command reads.

Needs Pillow and NumPy (Debian: python3-pil, python3-numpy). The pictures are committed;
run this after changing a drawing:
    /usr/bin/python3 tools/art/make_crosspromo_art.py [--sheet sheet.png]
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

from backgrounds import cloud  # noqa: E402
from glyphs import star_points  # noqa: E402
from paint import Canvas, mix, rgba, rng, save  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")
DEMO = os.path.join(ROOT, "tools", "product-server", "demo")
W = "#ffffffff"
INK = "#1b1f3bff"

# The maker's other games. Ids, names and store packages match the server's seed.
GAMES = [
    {"id": 201, "name": "Sky Hopper", "brand": "Strevon", "category": "Arcade", "package": "skyhopper",
     "colour": "#2878dcff", "accent": "#ffd166ff", "stills": 3,
     "messages": ["Hop from cloud to cloud!", "How high can you climb?"],
     "slogans": ["HOP TO THE SKY!", "HOW HIGH CAN YOU GO?", "CATCH THE RAINBOW!"]},
    {"id": 202, "name": "Pocket Parkour", "brand": "Liskar", "category": "Action", "package": "pocketparkour",
     "colour": "#dc5a28ff", "accent": "#ffe08aff", "stills": 2,
     "messages": ["Run, vault and flip across the rooftops.", "One thumb, endless city."],
     "slogans": ["RUN THE ROOFTOPS!", "FLIP OVER THE CITY!"]},
    {"id": 203, "name": "Crate Stacker", "brand": "Domvel", "category": "Puzzle", "package": "cratestacker",
     "colour": "#3caa50ff", "accent": "#fff3b0ff", "stills": 3,
     "messages": ["Stack them high, keep them steady.", "A calm puzzle for busy days."],
     "slogans": ["STACK THEM HIGH!", "KEEP IT STEADY!", "HOW TALL CAN IT GET?"]},
    {"id": 204, "name": "Marble Rush", "brand": "Quarrin", "category": "Racing", "package": "marblerush",
     "colour": "#963cbeff", "accent": "#7ef0ffff", "stills": 2,
     "messages": ["Roll the marble down the wildest tracks.", "Race your friends to the bottom."],
     "slogans": ["ROLL TO WIN!", "RACE DOWN THE TRACK!"]},
]


def shade(colour, t):
    """Towards black (t < 0) or white (t > 0)."""
    return mix(rgba(colour), (0, 0, 0, 255) if t < 0 else (255, 255, 255, 255), abs(t))


# ---- the games' motifs, drawn in a box (x, y, size) so icons and adverts share them ----

def hopper(c, x, y, s, colour):
    """A round little hopper with big eyes, mid-jump."""
    c.ellipse(x - s * 0.42, y + s * 0.52, x + s * 0.42, y + s * 0.62, (0, 0, 0, 50))
    c.circle(x, y, s * 0.4, shade(colour, 0.25))
    c.circle(x - s * 0.1, y - s * 0.12, s * 0.3, shade(colour, 0.45))
    for dx in (-0.14, 0.14):
        c.circle(x + dx * s, y - s * 0.05, s * 0.11, W)
        c.circle(x + dx * s + s * 0.03, y - s * 0.03, s * 0.05, INK)
    c.arc(x, y + s * 0.08, s * 0.14, 20, 160, s * 0.035, INK)
    c.line([(x - s * 0.3, y + s * 0.35), (x - s * 0.42, y + s * 0.5)], s * 0.06, shade(colour, -0.2))
    c.line([(x + s * 0.3, y + s * 0.35), (x + s * 0.42, y + s * 0.5)], s * 0.06, shade(colour, -0.2))


def runner(c, x, y, s, colour):
    """A runner in mid-vault: head, body and limbs as thick strokes."""
    body = shade(colour, -0.45)
    c.circle(x + s * 0.12, y - s * 0.36, s * 0.12, body)
    c.line([(x + s * 0.08, y - s * 0.22), (x - s * 0.08, y + s * 0.08)], s * 0.1, body)
    c.line([(x + s * 0.05, y - s * 0.16), (x + s * 0.35, y - s * 0.3), (x + s * 0.45, y - s * 0.12)], s * 0.07, body)
    c.line([(x + s * 0.02, y - s * 0.14), (x - s * 0.3, y - s * 0.2)], s * 0.07, body)
    c.line([(x - s * 0.08, y + s * 0.08), (x + s * 0.25, y + s * 0.2), (x + s * 0.2, y + s * 0.45)], s * 0.08, body)
    c.line([(x - s * 0.08, y + s * 0.08), (x - s * 0.35, y + s * 0.25), (x - s * 0.5, y + s * 0.15)], s * 0.08, body)
    for i in range(3):
        c.line([(x - s * (0.6 + 0.12 * i), y - s * (0.2 - 0.15 * i)), (x - s * (0.85 + 0.12 * i), y - s * (0.2 - 0.15 * i))],
               s * 0.03, (255, 255, 255, 160))


def crate(c, x, y, s, colour):
    """A wooden crate whose top-left corner is (x, y), s wide."""
    wood, dark = rgba("#c98b4aff"), rgba("#8a5a2cff")
    c.rounded(x, y, x + s, y + s, s * 0.08, dark)
    c.rounded(x + s * 0.06, y + s * 0.06, x + s * 0.94, y + s * 0.94, s * 0.05, wood)
    c.line([(x + s * 0.12, y + s * 0.12), (x + s * 0.88, y + s * 0.88)], s * 0.1, dark)
    for t in (0.35, 0.65):
        c.line([(x + s * 0.08, y + s * t), (x + s * 0.92, y + s * t)], s * 0.025, shade("#8a5a2cff", 0.2), round_caps=False)
    c.rounded(x + s * 0.38, y + s * 0.4, x + s * 0.62, y + s * 0.6, s * 0.04, colour)


def marble(c, x, y, r, colour):
    c.circle(x + r * 0.12, y + r * 0.18, r, (0, 0, 0, 60))
    c.circle(x, y, r, shade(colour, -0.15))
    c.circle(x - r * 0.1, y - r * 0.1, r * 0.8, colour)
    c.arc(x, y, r * 0.55, 190, 260, r * 0.18, (255, 255, 255, 200))
    c.circle(x - r * 0.38, y - r * 0.42, r * 0.12, W)


def star_row(c, x, y, size, colour):
    for i in range(5):
        c.polygon(star_points(x + size * (i + 0.5), y + size * 0.52, size * 0.46, size * 0.2), colour)


# ---- icons ----

def draw_icon(game, size=256):
    c = Canvas(size, size, 4)
    col = game["colour"]
    c.rounded(6, 6, size - 6, size - 6, size * 0.2, shade(col, -0.25))
    c.rounded(6, 6, size - 6, size - 14, size * 0.2, col)
    c.rounded(18, 16, size - 18, size * 0.5, size * 0.16, (255, 255, 255, 40))
    s = size
    if game["id"] == 201:
        cloud(c, s * 0.5, s * 0.74, s * 0.2)
        hopper(c, s * 0.5, s * 0.42, s * 0.5, game["accent"])
    elif game["id"] == 202:
        for i, h in enumerate((0.55, 0.4, 0.62, 0.47)):
            c.rounded(s * (0.1 + 0.2 * i), s * h + s * 0.2, s * (0.28 + 0.2 * i), s * 0.96, 6, shade(col, -0.35))
        runner(c, s * 0.52, s * 0.42, s * 0.62, col)
    elif game["id"] == 203:
        crate(c, s * 0.18, s * 0.56, s * 0.34, col)
        crate(c, s * 0.5, s * 0.56, s * 0.34, col)
        crate(c, s * 0.34, s * 0.22, s * 0.34, col)
    else:
        c.line([(s * 0.1, s * 0.3), (s * 0.5, s * 0.5), (s * 0.9, s * 0.72)], s * 0.12, shade(col, -0.35))
        marble(c, s * 0.36, s * 0.36, s * 0.16, game["accent"])
        marble(c, s * 0.66, s * 0.56, s * 0.13, "#ff6b8bff")
    return c.result()


# ---- still adverts ----

def title_block(c, w, h, game, slogan, variant):
    """The title, the slogan and the "PLAY" call, over the scene."""
    col = game["colour"]
    left = variant % 2 == 0
    cx = w * (0.3 if left else 0.7)
    title = game["name"].upper()
    # A long name shrinks to stay inside its half of the picture.
    size = min(h * 0.11, h * 0.11 * (w * 0.5) / max(1.0, c.text_width(title, h * 0.11)))
    c.text(cx, h * 0.2, title, size, W, stroke=h * 0.012, stroke_colour=shade(col, -0.55))
    c.text(cx, h * 0.33, slogan, h * 0.05, game["accent"], stroke=h * 0.006, stroke_colour=shade(col, -0.55))
    bw, bh, by = w * 0.22, h * 0.12, h * 0.8
    c.rounded(cx - bw / 2, by - bh / 2 + h * 0.012, cx + bw / 2, by + bh / 2 + h * 0.012, bh / 2, shade("#ff8c1aff", -0.3))
    c.rounded(cx - bw / 2, by - bh / 2, cx + bw / 2, by + bh / 2, bh / 2, "#ff8c1aff")
    c.polygon([(cx - bw * 0.3, by - bh * 0.22), (cx - bw * 0.3, by + bh * 0.22), (cx - bw * 0.18, by)], W)
    c.text(cx + bw * 0.08, by, "PLAY", bh * 0.5, W)
    star_row(c, cx - h * 0.16, h * 0.43, h * 0.064, "#ffd166ff")
    return w * (0.72 if left else 0.28)  # where the scene's hero goes


def scene(c, w, h, game, variant, hero_x):
    r = rng(game["id"] * 10 + variant)
    col = game["colour"]
    gid = game["id"]
    if gid == 201:
        c.vertical_gradient([(0, shade(col, 0.15 + 0.1 * variant)), (1, shade(col, 0.65))])
        for _ in range(7):
            cloud(c, r.uniform(0, w), r.uniform(h * 0.1, h * 0.95), r.uniform(h * 0.06, h * 0.12))
        steps = [(hero_x - w * 0.14, h * 0.86), (hero_x + w * 0.02, h * 0.7), (hero_x + w * 0.16, h * 0.5)]
        for sx, sy in steps:
            cloud(c, sx, sy, h * 0.09)
        c.arc(hero_x - w * 0.02, h * 0.55, h * 0.22, 200, 320, h * 0.012, (255, 255, 255, 170))
        hopper(c, hero_x + w * 0.02, h * 0.52 - variant * h * 0.04, h * 0.3, game["accent"])
        if variant == 2:
            for i, band in enumerate(("#ff6b6bff", "#ffd166ff", "#7bd389ff", "#5ab0ffff")):
                c.arc(hero_x, h * 1.05, h * (0.75 - 0.04 * i), 200, 340, h * 0.04, rgba(band, 170))
    elif gid == 202:
        top = shade(col, -0.2) if variant == 0 else shade("#2b2d6eff", 0.1)
        c.vertical_gradient([(0, top), (0.7, shade(col, 0.35)), (1, shade(col, 0.5))])
        c.circle(w * (0.85 if variant == 0 else 0.15), h * 0.3, h * 0.12, rgba(game["accent"], 220))
        x = 0
        while x < w:
            bw = r.uniform(w * 0.06, w * 0.12)
            top_y = r.uniform(h * 0.5, h * 0.75)
            c.rounded(x, top_y, x + bw - 6, h, 4, shade(col, -0.55 + r.uniform(-0.05, 0.05)))
            for wy in range(int(top_y + 20), h - 20, 34):
                for wx in range(int(x + 10), int(x + bw - 20), 26):
                    if r.random() < 0.45:
                        c.rounded(wx, wy, wx + 12, wy + 16, 2, rgba(game["accent"], 200))
            x += bw
        runner(c, hero_x, h * 0.42, h * 0.42, col)
    elif gid == 203:
        c.vertical_gradient([(0, shade(col, 0.55)), (0.75, shade(col, 0.3)), (1, shade(col, -0.2))])
        c.rounded(-20, h * 0.9, w + 20, h + 20, 10, shade(col, -0.35))
        size = h * 0.17
        rows = [3, 2, 2, 1] if variant != 1 else [2, 2, 1, 1, 1]
        y = h * 0.9 - size
        for n in rows:
            wobble = r.uniform(-size * 0.12, size * 0.12)
            for i in range(n):
                crate(c, hero_x - n * size / 2 + i * size + wobble, y, size * 0.96, col)
            y -= size
        c.line([(hero_x + size * 0.2, 0), (hero_x + size * 0.2, y - size * 0.2)], 6, shade(col, -0.5))
        crate(c, hero_x - size * 0.3, y - size * 0.2 - size, size * 0.96, col)
    else:
        c.vertical_gradient([(0, shade(col, -0.45)), (1, shade(col, 0.1))])
        for _ in range(40):
            c.circle(r.uniform(0, w), r.uniform(0, h), r.uniform(1, 3), (255, 255, 255, 160))
        pts = []
        for i in range(9):
            t = i / 8
            pts.append((hero_x - w * 0.3 + t * w * 0.6, h * 0.25 + t * h * 0.6 + math.sin(t * 7 + variant) * h * 0.08))
        c.line(pts, h * 0.09, shade(game["accent"], -0.3))
        c.line(pts, h * 0.05, shade(col, -0.6))
        marble(c, pts[2][0], pts[2][1] - h * 0.08, h * 0.07, game["accent"])
        marble(c, pts[5][0], pts[5][1] - h * 0.07, h * 0.06, "#ff6b8bff")
        marble(c, pts[7][0], pts[7][1] - h * 0.065, h * 0.055, "#ffd166ff")


def draw_still(game, variant, w=1280, h=720):
    c = Canvas(w, h, 2)
    probe = Canvas(8, 8, 1)  # the hero's side is decided by the title block's side
    hero_x = title_block(probe, w, h, game, "", variant)
    scene(c, w, h, game, variant, hero_x)
    title_block(c, w, h, game, game["slogans"][variant], variant)
    return c.result().convert("RGB")


# ---- the views' sprites ----

def draw_stars():
    c = Canvas(320, 64, 4)
    star_row(c, 0, 0, 64, W)
    return c.result()


def draw_close():
    c = Canvas(128, 128, 4)
    c.line([(36, 36), (92, 92)], 18, W)
    c.line([(92, 36), (36, 92)], 18, W)
    return c.result()


def catalogue():
    out = []
    for g in GAMES:
        files = [{"AdType": 1, "FileLink": f"{g['id']}/icon.png"}]
        files += [{"AdType": 2, "FileLink": f"{g['id']}/interstitial_{i + 1}.jpg"} for i in range(g["stills"])]
        out.append({"Id": g["id"], "Name": g["name"], "Brand": g["brand"], "Category": g["category"],
                    "Package": g["package"], "Messages": g["messages"], "Files": files})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sheet", default=None)
    args = parser.parse_args()
    drawn = []
    for path, img in (("TolvarInteractive/Vantrel/TolvarAds/UI/Stars", draw_stars()),
                      ("TolvarInteractive/Vantrel/TolvarAds/UI/Close", draw_close())):
        save(img, os.path.join(RESOURCES, path + ".png"))
        print(f"wrote {path}.png")
    for g in GAMES:
        folder = os.path.join(DEMO, str(g["id"]))
        os.makedirs(folder, exist_ok=True)
        icon = draw_icon(g)
        save(icon, os.path.join(folder, "icon.png"))
        drawn.append(icon)
        for v in range(g["stills"]):
            still = draw_still(g, v)
            still.save(os.path.join(folder, f"interstitial_{v + 1}.jpg"), quality=86, optimize=True, progressive=False)
            drawn.append(still)
        print(f"wrote demo creatives of {g['name']}")
    with open(os.path.join(DEMO, "catalogue.json"), "w", encoding="utf-8") as f:
        json.dump({"Games": catalogue()}, f, indent=2)
        f.write("\n")
    if args.sheet:
        sheet = Image.new("RGB", (4 * 330, 4 * 200), (90, 90, 100))
        i = 0
        for img in drawn:
            t = img.convert("RGB")
            t.thumbnail((320, 190))
            sheet.paste(t, ((i % 4) * 330 + 5, (i // 4) * 200 + 5))
            i += 1
        sheet.save(args.sheet)


if __name__ == "__main__":
    main()
