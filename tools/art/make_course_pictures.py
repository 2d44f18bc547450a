#!/usr/bin/python3
"""Draws the pictures of the course pieces: the trampoline's woven mat.

The mat is stretched over the spring grid (texture coordinates 0..1 across it): a dark
weave whose threads bend with the dip, a white safety line inset from the edge and a
yellow cross in the middle to aim at. Pillow and NumPy, as make_menu_art:
    /usr/bin/python3 tools/art/make_course_pictures.py
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "GamePlay", "Course")


def trampoline_mat(size=256, cells=32):
    y, x = np.mgrid[0:size, 0:size].astype(np.float32) / size
    u, v = x * cells, y * cells
    # Plain weave: in alternate cells the thread along u lies on top, else the one along v.
    over_u = (np.floor(u) + np.floor(v)) % 2 == 0
    across = np.where(over_u, v % 1, u % 1)  # place across the visible thread
    thread = 0.5 + 0.5 * np.cos((across - 0.5) * np.pi)  # rounded: light on the crown
    base = np.array([40, 52, 76], np.float32)
    crown = np.array([96, 114, 150], np.float32)
    img = base + (crown - base) * thread[..., None]
    img *= np.where(over_u, 1.0, 0.88)[..., None]
    # The safety line, a band inset from the edge.
    edge = np.minimum(np.minimum(x, 1 - x), np.minimum(y, 1 - y))
    line = (edge > 0.15) & (edge < 0.175)
    img[line] = img[line] * 0.25 + np.array([235, 238, 240]) * 0.75
    # The aiming cross.
    cx, cy = np.abs(x - 0.5), np.abs(y - 0.5)
    cross = ((cx < 0.018) & (cy < 0.13)) | ((cy < 0.018) & (cx < 0.13))
    img[cross] = img[cross] * 0.2 + np.array([250, 204, 40]) * 0.8
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def main():
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, "TrampolineMat.png")
    trampoline_mat().save(path, optimize=True)
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
