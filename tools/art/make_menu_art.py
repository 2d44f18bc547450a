#!/usr/bin/python3
"""Draws every picture of the menus: themes, white shapes and glyphs, the coin, the game's
emblem, the publishers' emblems, the character portraits and the store items.

Needs Pillow and NumPy (Debian: python3-pil, python3-numpy; scripts/packages.txt installs
them). The pictures are committed; run this after changing a drawing:
    /usr/bin/python3 tools/art/make_menu_art.py [--only NAME ...] [--sheet sheet.png]
It writes under assets/Resources/ of this repository. --only draws the pictures whose
resource path contains one of the names; --sheet also writes a contact sheet of what it
drew, on a grey checker, for looking at the set in one picture.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import backgrounds  # noqa: E402
import emblems  # noqa: E402
import glyphs  # noqa: E402
from paint import save, white_silhouette  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")


def jobs():
    """(resource path, function returning the PIL picture) for every picture."""
    out = []
    for name in glyphs.SHAPES:
        out.append(("Menus/UI/" + name, lambda n=name: glyphs.draw_shape(n).result()))
    for name in glyphs.GLYPHS:
        out.append(("Menus/Icons/" + name, lambda n=name: white_silhouette(glyphs.draw_glyph(n).result())))
    for index in range(4):
        out.append((f"Menus/Backgrounds/Theme{index}", lambda i=index: backgrounds.draw(i, 1280, 720)))
        out.append((f"Menus/Backgrounds/Theme{index}Portrait", lambda i=index: backgrounds.draw(i, 720, 1280)))
        out.append((f"Menus/Backgrounds/Theme{index}Thumb", lambda i=index: backgrounds.thumbnail(i)))
    for path, fn in emblems.PICTURES.items():
        out.append((path, fn))
    return out


def contact_sheet(pictures, path, cell=160):
    cols = 8
    rows = (len(pictures) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * cell), (120, 120, 130, 255))
    for y in range(0, sheet.height, 16):
        for x in range(0, sheet.width, 16):
            if (x // 16 + y // 16) % 2:
                sheet.paste((140, 140, 150, 255), (x, y, x + 16, y + 16))
    for i, img in enumerate(pictures):
        thumb = img.convert("RGBA")
        thumb.thumbnail((cell - 8, cell - 8), Image.LANCZOS)
        x = (i % cols) * cell + (cell - thumb.width) // 2
        y = (i // cols) * cell + (cell - thumb.height) // 2
        sheet.alpha_composite(thumb, (x, y))
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", default=None)
    parser.add_argument("--sheet", default=None)
    args = parser.parse_args()
    drawn = []
    for path, fn in jobs():
        if args.only and not any(n in path for n in args.only):
            continue
        img = fn()
        save(img, os.path.join(RESOURCES, path + ".png"))
        drawn.append(img)
        print(f"wrote {path}.png {img.width}x{img.height}")
    if args.sheet and drawn:
        contact_sheet(drawn, args.sheet)


if __name__ == "__main__":
    main()
