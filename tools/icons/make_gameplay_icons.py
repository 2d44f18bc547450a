#!/usr/bin/env python3
"""Draws the gameplay screen's icons (the coin and the loss reasons) as PNG files.

Shapes are signed distances sampled 4x4 per pixel, so the edges come out smooth
without any imaging library. Run from anywhere:
    tools/icons/make_gameplay_icons.py [output folder]
The default output is assets/Resources/GamePlay/Icons beside this script's repository.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


# ---- shapes: functions of a point (x, y in 0..1, y down) that are < 0 inside -----------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w / 2
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def rotated(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))
    return lambda x, y: shape(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def render(layers):
    """layers: (shape, (r, g, b)) painted in order, later over earlier."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    colour = None
                    for shape, rgb in layers:
                        if shape(x, y) < 0:
                            colour = rgb
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            if a:
                row += [round(r / a), round(g / a), round(b / a), round(255 * a / n)]
            else:
                row += [0, 0, 0, 0]
        pixels.append(row)
    return pixels


GOLD, DARK_GOLD, LIGHT_GOLD = (255, 200, 60), (196, 140, 24), (255, 232, 150)
WHITE, RED, DARK = (255, 255, 255), (225, 70, 70), (40, 48, 60)
GREEN, BROWN, ORANGE = (90, 170, 90), (150, 100, 60), (245, 160, 40)


def coin():
    star = polygon([(0.5 + (0.2 if i % 2 == 0 else 0.09) * math.sin(i * math.pi / 5),
                     0.52 - (0.2 if i % 2 == 0 else 0.09) * math.cos(i * math.pi / 5)) for i in range(10)])
    return [(circle(0.5, 0.5, 0.44), DARK_GOLD), (circle(0.5, 0.5, 0.37), GOLD), (ring(0.5, 0.5, 0.37, 0.025), LIGHT_GOLD),
            (star, DARK_GOLD)]


def time_up():
    return [(circle(0.5, 0.53, 0.4), WHITE), (ring(0.5, 0.53, 0.4, 0.07), RED), (box(0.43, 0.05, 0.57, 0.13, 0.02), RED),
            (segment(0.5, 0.53, 0.5, 0.28, 0.07), DARK), (segment(0.5, 0.53, 0.68, 0.62, 0.07), DARK),
            (circle(0.5, 0.53, 0.05), RED)]


def figure(cx, cy, degrees, colour):
    body = union(circle(cx, cy - 0.27, 0.08), segment(cx, cy - 0.17, cx, cy + 0.08, 0.09),
                 segment(cx, cy + 0.08, cx - 0.1, cy + 0.3, 0.08), segment(cx, cy + 0.08, cx + 0.1, cy + 0.3, 0.08),
                 segment(cx, cy - 0.12, cx - 0.16, cy + 0.02, 0.07), segment(cx, cy - 0.12, cx + 0.16, cy + 0.02, 0.07))
    return (rotated(body, cx, cy, degrees), colour)


def bad_landing():
    return [(box(0.08, 0.8, 0.92, 0.9, 0.02), BROWN), figure(0.48, 0.5, 58, WHITE),
            (segment(0.78, 0.12, 0.9, 0.24, 0.06), RED), (segment(0.9, 0.12, 0.78, 0.24, 0.06), RED)]


def hit_ground():
    arrow = union(segment(0.5, 0.1, 0.5, 0.52, 0.1), polygon([(0.3, 0.48), (0.7, 0.48), (0.5, 0.7)]))
    return [(box(0.04, 0.76, 0.96, 0.96, 0.02), GREEN), (box(0.04, 0.76, 0.96, 0.8), (70, 140, 70)), (arrow, RED)]


def obstacle():
    wall = box(0.2, 0.2, 0.8, 0.86, 0.03)
    stripes = union(*[rotated(box(-0.2 + i * 0.22, 0.0, -0.1 + i * 0.22, 1.2), 0.5, 0.5, 35) for i in range(8)])
    return [(wall, DARK), (subtract(box(0.26, 0.26, 0.74, 0.8), stripes), ORANGE),
            (box(0.14, 0.86, 0.86, 0.92, 0.02), BROWN)]


ICONS = {"Coin": coin, "TimeUp": time_up, "BadLanding": bad_landing, "HitGround": hit_ground, "Obstacle": obstacle}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "Resources", "GamePlay", "Icons")
    os.makedirs(out, exist_ok=True)
    for name, layers in ICONS.items():
        write_png(os.path.join(out, name + ".png"), render(layers()))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
