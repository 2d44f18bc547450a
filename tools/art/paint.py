"""Shared drawing helpers of the picture generator: supersampled canvases, gradients and
PNG output.

Everything is drawn on a canvas SS times larger than the picture and reduced with a box
filter at the end, which gives exact area anti-aliasing of every edge. Coordinates handed
to the helpers are in the picture's own pixels; the canvas scales them.
"""
import math
import os
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rgba(c, alpha=None):
    """'#rrggbb', '#rrggbbaa' or a tuple, as an RGBA tuple."""
    if isinstance(c, str):
        c = c.lstrip("#")
        v = tuple(int(c[i:i + 2], 16) for i in range(0, len(c), 2))
        c = v if len(v) == 4 else v + (255,)
    elif len(c) == 3:
        c = tuple(c) + (255,)
    if alpha is not None:
        c = c[:3] + (int(alpha),)
    return tuple(int(x) for x in c)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


class Canvas:
    """An RGBA picture of w x h pixels drawn at SS times the size."""

    def __init__(self, w, h, ss=4, background=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), rgba(background))

    # ---- coordinates ----
    def s(self, v):
        return v * self.ss

    def pts(self, points):
        return [(x * self.ss, y * self.ss) for x, y in points]

    def layer(self):
        """A blank canvas of the same size, to be composed over this one."""
        return Canvas(self.w, self.h, self.ss)

    def over(self, other, opacity=1.0):
        top = other.img if isinstance(other, Canvas) else other
        if opacity < 1:
            top = top.copy()
            top.putalpha(top.getchannel("A").point(lambda a: round(a * opacity)))
        self.img = Image.alpha_composite(self.img, top)

    def draw(self):
        return ImageDraw.Draw(self.img)

    # ---- shapes: each paints onto the canvas (source over); colour None cuts it out ----
    def paint(self, fn, colour):
        """Paints with one colour what fn(draw) draws as a mask (in canvas pixels: scale with s())."""
        mask = Image.new("L", self.img.size, 0)
        fn(ImageDraw.Draw(mask))
        if colour is None:
            self.erase_mask(mask)
        else:
            self.fill_mask(mask, colour)

    def erase_mask(self, mask):
        a = np.asarray(self.img.getchannel("A"), dtype=np.uint16)
        m = np.asarray(mask, dtype=np.uint16)
        self.img.putalpha(Image.fromarray((a * (255 - m) // 255).astype(np.uint8)))

    def fill_mask(self, mask, colour):
        c = rgba(colour)
        solid = Image.new("RGBA", self.img.size, c[:3] + (255,))
        if c[3] < 255:
            mask = mask.point(lambda a: round(a * c[3] / 255))
        solid.putalpha(mask)
        self.img = Image.alpha_composite(self.img, solid)

    def polygon(self, points, colour):
        self.paint(lambda d: d.polygon(self.pts(points), fill=255), colour)

    def circle(self, cx, cy, r, colour):
        s = self.ss
        self.paint(lambda d: d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255), colour)

    def ellipse(self, x0, y0, x1, y1, colour):
        s = self.ss
        self.paint(lambda d: d.ellipse([x0 * s, y0 * s, x1 * s, y1 * s], fill=255), colour)

    def ring(self, cx, cy, r, width, colour):
        s = self.ss
        self.paint(lambda d: d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s],
                                        outline=255, width=max(1, round(width * s))), colour)

    def rounded(self, x0, y0, x1, y1, radius, colour):
        s = self.ss
        self.paint(lambda d: d.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1],
                                                  radius=radius * s, fill=255), colour)

    def rounded_outline(self, x0, y0, x1, y1, radius, width, colour):
        s = self.ss
        self.paint(lambda d: d.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=radius * s,
                                                  outline=255, width=max(1, round(width * s))), colour)

    def line(self, points, width, colour, round_caps=True):
        """A thick polyline with round joints and ends."""
        s = self.ss

        def fn(d):
            p = self.pts(points)
            d.line(p, fill=255, width=max(1, round(width * s)), joint="curve")
            if round_caps:
                r = width * s / 2
                for x, y in p:
                    d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        self.paint(fn, colour)

    def arc(self, cx, cy, r, start, end, width, colour):
        """An arc of a circle, degrees clockwise from 3 o'clock, with round ends."""
        steps = max(8, int(abs(end - start) / 4))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        self.line(pts, width, colour)

    def text(self, cx, cy, value, size, colour, font=FONT_BOLD, stroke=0, stroke_colour=None):
        """Text centred on (cx, cy); size is the font size in picture pixels."""
        f = ImageFont.truetype(font, round(size * self.ss))
        d = self.draw()
        d.text((cx * self.ss, cy * self.ss), value, font=f, fill=rgba(colour), anchor="mm",
               stroke_width=round(stroke * self.ss), stroke_fill=rgba(stroke_colour or colour))

    def text_width(self, value, size, font=FONT_BOLD):
        f = ImageFont.truetype(font, round(size * self.ss))
        box = f.getbbox(value)
        return (box[2] - box[0]) / self.ss

    # ---- whole-canvas effects ----
    def vertical_gradient(self, stops):
        """Fills the canvas: stops are (t, colour) with t from 0 (top) to 1 (bottom)."""
        self.img = Image.alpha_composite(self.img, gradient_image(self.img.size, stops))

    def glow(self, shape_canvas, radius, opacity=1.0):
        """Composes a blurred copy of another layer under it: a soft light around neon shapes."""
        blurred = shape_canvas.img.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.over(blurred, opacity)
        self.over(shape_canvas)

    def clip_to(self, mask_canvas):
        """Keeps this canvas only where another canvas is opaque."""
        a = np.asarray(self.img.getchannel("A"), dtype=np.uint16)
        m = np.asarray(mask_canvas.img.getchannel("A"), dtype=np.uint16)
        self.img.putalpha(Image.fromarray((a * m // 255).astype(np.uint8)))

    # ---- output ----
    def result(self):
        """The picture at its own size: box-filtered from the canvas, premultiplied so that
        transparent pixels do not darken the edges."""
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.BOX).convert("RGBA")
        return bleed(small)


def gradient_image(size, stops):
    w, h = size
    t = np.linspace(0.0, 1.0, h)
    cols = np.zeros((h, 4))
    ts = [s[0] for s in stops]
    cs = np.array([rgba(s[1]) for s in stops], dtype=float)
    for ch in range(4):
        cols[:, ch] = np.interp(t, ts, cs[:, ch])
    arr = np.repeat(cols[:, None, :], w, axis=1)
    return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


def bleed(img):
    """Gives fully transparent pixels the colour of their nearest visible neighbours, so a
    filtered texture blends towards the right colour at its edges (alpha is unchanged)."""
    arr = np.asarray(img).astype(np.float32)
    alpha = arr[:, :, 3:4] / 255.0
    if alpha.min() > 0 or alpha.max() == 0:
        return img
    pre = Image.fromarray(np.round(np.concatenate([arr[:, :, :3] * alpha, alpha * 255], axis=2)).astype(np.uint8))
    spread = np.asarray(pre.filter(ImageFilter.GaussianBlur(3))).astype(np.float32)
    a = spread[:, :, 3:4]
    colour = np.where(a > 0, spread[:, :, :3] * 255.0 / np.maximum(a, 1e-3), 255.0)
    out = arr.copy()
    hidden = arr[:, :, 3] == 0
    out[hidden, :3] = np.clip(colour[hidden], 0, 255)
    return Image.fromarray(np.round(out).astype(np.uint8), "RGBA")


def white_silhouette(img):
    """A tintable shape: white everywhere, the drawing kept only as alpha."""
    alpha = img.getchannel("A")
    out = Image.new("RGBA", img.size, (255, 255, 255, 0))
    out.putalpha(alpha)
    return out


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def rng(seed):
    """A seeded random source, so the pictures come out the same on every run."""
    return random.Random(seed)
