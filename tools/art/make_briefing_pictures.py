#!/usr/bin/python3
"""Draws the small pictures of the level briefing's five pages (Resources/GamePlay/Briefing/
Page0..4): the trooper doing what the page says, the on-screen button with its own word
(JUMP, BACK, FRONT) and the keys that do the same (Space; A or the left arrow; D or the
right arrow). Pillow and NumPy, as make_menu_art:
    /usr/bin/python3 tools/art/make_briefing_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from paint import Canvas, save  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "GamePlay", "Briefing")
W, H = 240, 180

SKY, DECK, PAD, TROOPER, SKIN = "#9fd0f0", "#9c6b3c", "#2f6fd6", "#556b2f", "#e0b48a"
BUTTON, KEY, INK, GOOD, BAD, GOLD = "#3a5f82", "#f2f2ee", "#1d2430", "#3fbf5a", "#e0463a", "#ffd54a"


def base():
    c = Canvas(W, H)
    c.rounded(0, 0, W, H, 14, SKY)
    c.rounded(0, 118, W, H, 0, "#79b35a")
    c.rounded(0, 160, W, H, 14, "#79b35a")
    return c


def trooper(c, x, y, angle=0.0, crouch=False):
    """A trooper standing on (x, y), turned by `angle` degrees clockwise about his middle."""
    h = 34 if crouch else 46
    mid = (x, y - h / 2)

    def at(px, py):
        a = math.radians(angle)
        dx, dy = px - mid[0], py - mid[1]
        return (mid[0] + dx * math.cos(a) - dy * math.sin(a), mid[1] + dx * math.sin(a) + dy * math.cos(a))

    c.line([at(x - 5, y), at(x - 3, y - h * 0.45)], 6, TROOPER)
    c.line([at(x + 5, y), at(x + 3, y - h * 0.45)], 6, TROOPER)
    c.line([at(x, y - h * 0.45), at(x, y - h * 0.82)], 12, TROOPER)
    c.line([at(x - 9, y - h * 0.55), at(x, y - h * 0.8), at(x + 9, y - h * 0.55)], 5, TROOPER)
    hx, hy = at(x, y - h - 2)
    c.circle(hx, hy, 7, SKIN)
    c.circle(hx, hy - 3, 7.5, "#44552a")


def deck(c, x, y, w=56, colour=DECK):
    c.rounded(x - w / 2, y, x + w / 2, y + 10, 2, colour)
    c.line([(x - w / 2 + 6, y + 10), (x - w / 2 + 6, y + 46)], 3, "#4a4f57")
    c.line([(x + w / 2 - 6, y + 10), (x + w / 2 - 6, y + 46)], 3, "#4a4f57")


def button(c, x, y, word, glyph=None):
    c.rounded(x, y, x + 68, y + 34, 6, BUTTON)
    c.text(x + 34, y + 17, word, 14, "#ffffff")


def key(c, x, y, label, w=28):
    c.rounded(x, y + 2, x + w, y + 28, 5, "#9aa0a8")
    c.rounded(x, y, x + w, y + 25, 5, KEY)
    c.text(x + w / 2, y + 12.5, label, 13 if len(label) > 1 else 15, INK)


def spin_arrow(c, cx, cy, clockwise):
    if clockwise:
        c.arc(cx, cy, 30, -150, 60, 5, GOLD)
        a = math.radians(60)
        tip = (cx + 30 * math.cos(a), cy + 30 * math.sin(a))
        c.polygon([(tip[0] - 9, tip[1] - 2), (tip[0] + 7, tip[1] - 6), (tip[0] + 1, tip[1] + 10)], GOLD)
    else:
        c.arc(cx, cy, 30, -30, 180 + 60, 5, GOLD)
        a = math.radians(240)
        tip = (cx + 30 * math.cos(a), cy + 30 * math.sin(a))
        c.polygon([(tip[0] - 2, tip[1] - 9), (tip[0] + 10, tip[1] + 1), (tip[0] - 8, tip[1] + 6)], GOLD)


def page_jump():
    c = base()
    deck(c, 62, 112)
    trooper(c, 62, 112, crouch=True)
    c.line([(78, 80), (112, 38), (150, 30)], 4, "#ffffff")
    c.polygon([(150, 22), (164, 30), (150, 38)], "#ffffff")
    button(c, 150, 60, "JUMP")
    key(c, 150, 100, "Space", 68)
    c.text(196, 140, "let go", 13, INK)
    return c


def page_spin(clockwise):
    c = base()
    trooper(c, 70, 92, angle=35 if clockwise else -35)
    spin_arrow(c, 70, 70, clockwise)
    button(c, 146, 34, "FRONT" if clockwise else "BACK")
    key(c, 146, 82, "D" if clockwise else "A")
    key(c, 186, 82, "\u25b6" if clockwise else "\u25c0")
    c.text(180, 130, "hold", 13, INK)
    return c


def page_land():
    c = base()
    c.rounded(70, 112, 170, 124, 2, PAD)
    c.ellipse(100, 112, 140, 118, "#ffffff")
    c.ellipse(113, 113, 127, 117, "#d8342c")
    trooper(c, 120, 112)
    c.circle(190, 50, 18, GOOD)
    c.line([(181, 50), (188, 57), (200, 43)], 5, "#ffffff")
    return c


def page_watch_out():
    c = base()
    c.rounded(150, 64, 176, 160, 2, "#f3c316")
    for y in range(70, 160, 20):
        c.polygon([(150, y), (176, y + 8), (176, y + 16), (150, y + 8)], "#2b2b2b")
    trooper(c, 78, 150, angle=-80)
    c.circle(112, 48, 18, BAD)
    c.line([(104, 40), (120, 56)], 5, "#ffffff")
    c.line([(120, 40), (104, 56)], 5, "#ffffff")
    return c


def main():
    pages = [page_jump(), page_spin(False), page_spin(True), page_land(), page_watch_out()]
    for i, c in enumerate(pages):
        path = os.path.join(OUT, f"Page{i}.png")
        save(c.result(), path)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
