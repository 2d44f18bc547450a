"""The four background themes of the menus, drawn for any width and height.

0 a sunny training ground, 1 a desert canyon at sunset, 2 a snowy mountain night, 3 a neon
city at dusk. Each keeps its strong shapes near the edges and the bottom, so the middle
stays calm behind the buttons. Positions are fractions of the picture; sizes of round
things follow its shorter side, so landscape and portrait are the same world.
"""
import math

from PIL import Image, ImageFilter

from paint import Canvas, rgba, rng

SS = 2


def ridge(c, base, waves, colour, x0=0.0, x1=1.0):
    """Fills from a wavy line down to the bottom. base: height as a fraction; waves:
    (amplitude as a fraction of the height, periods across the picture, phase)."""
    w, h = c.w, c.h
    pts = []
    n = 160
    for i in range(n + 1):
        t = x0 + (x1 - x0) * i / n
        y = base + sum(a * math.sin(2 * math.pi * (p * t) + ph) for a, p, ph in waves)
        pts.append((t * w, y * h))
    pts += [(x1 * w, h + 2), (x0 * w, h + 2)]
    c.polygon(pts, colour)
    return pts


def cloud(c, cx, cy, size, colour="#ffffffff", shade="#d6ecfbff"):
    puffs = [(-0.9, 0.15, 0.42), (-0.4, -0.2, 0.55), (0.25, -0.32, 0.62), (0.85, 0.05, 0.45), (0.0, 0.2, 0.5)]
    for dx, dy, r in puffs:
        c.circle(cx + dx * size, cy + dy * size + size * 0.08, r * size, shade)
    for dx, dy, r in puffs:
        c.circle(cx + dx * size, cy + dy * size, r * size, colour)
    c.rounded(cx - 1.3 * size, cy, cx + 1.3 * size, cy + 0.55 * size, 0.27 * size, colour)


def sun_glow(c, cx, cy, r, core, halo, rings=4):
    for i in range(rings, 0, -1):
        c.circle(cx, cy, r * (1 + 0.35 * i), rgba(halo, 90 / (i + 1)))
    c.circle(cx, cy, r, core)


def tree(c, x, ground, size, trunk="#8a5a3cff", leaves="#3f9a3aff", light="#5bb84aff"):
    c.rounded(x - size * 0.09, ground - size * 0.9, x + size * 0.09, ground, size * 0.05, trunk)
    c.circle(x, ground - size * 1.05, size * 0.45, leaves)
    c.circle(x - size * 0.32, ground - size * 0.8, size * 0.32, leaves)
    c.circle(x + size * 0.3, ground - size * 0.82, size * 0.34, leaves)
    c.circle(x - size * 0.12, ground - size * 1.18, size * 0.22, light)


def pine(c, x, ground, size, colour="#1f4d4aff", snow="#eef4ffff"):
    c.rounded(x - size * 0.06, ground - size * 0.3, x + size * 0.06, ground, 2, "#3b2a2aff")
    for i, (width, top, bottom) in enumerate([(0.5, 0.55, 0.25), (0.4, 0.85, 0.5), (0.28, 1.1, 0.78)]):
        c.polygon([(x - width * size, ground - bottom * size), (x + width * size, ground - bottom * size),
                   (x, ground - (top + 0.25) * size)], colour)
        c.polygon([(x - width * size * 0.35, ground - (top + 0.25 - 0.65 * (top + 0.25 - bottom) * 0.35) * size),
                   (x + width * size * 0.35, ground - (top + 0.25 - 0.65 * (top + 0.25 - bottom) * 0.35) * size),
                   (x, ground - (top + 0.25) * size)], snow)


# ---------------------------------------------------------------- 0: training ground

def training_ground(w, h):
    c = Canvas(w, h, SS)
    u = min(w, h)
    c.vertical_gradient([(0, "#3d9df0"), (0.55, "#8fd0ff"), (0.7, "#c9ecff"), (1, "#c9ecff")])
    sun_glow(c, w * 0.13, h * 0.15, u * 0.075, "#fff3a8ff", "#fff6c0ff")
    cloud(c, w * 0.78, h * 0.14, u * 0.07)
    cloud(c, w * 0.36, h * 0.09, u * 0.045)
    cloud(c, w * 0.93, h * 0.34, u * 0.05)
    cloud(c, w * 0.08, h * 0.38, u * 0.04)
    ridge(c, 0.63, [(0.03, 1.3, 0.4), (0.012, 3.1, 1.2)], "#a7d98fff")
    ridge(c, 0.70, [(0.035, 0.9, 2.2), (0.015, 2.7, 0.3)], "#82c462ff")
    for x in (0.05, 0.1, 0.9, 0.96):
        tree(c, w * x, h * (0.72 + 0.01 * math.sin(x * 9)), u * 0.07)
    ridge(c, 0.80, [(0.012, 1.1, 0.9), (0.006, 3.3, 0.1)], "#5aa642ff")
    ridge(c, 0.88, [(0.006, 1.7, 0.5)], "#4c9638ff")
    # A wooden fence along the front field.
    post, rail = "#b07a4aff", "#c98f58ff"
    y = h * 0.86
    step = u * 0.06
    x = -step / 2
    while x < w + step:
        c.rounded(x - u * 0.006, y - u * 0.055, x + u * 0.006, y + u * 0.01, u * 0.004, post)
        x += step
    c.rounded(0, y - u * 0.045, w, y - u * 0.036, 1, rail)
    c.rounded(0, y - u * 0.022, w, y - u * 0.013, 1, rail)
    # A training flag on the right and a trampoline on the left.
    fx, fy = w * 0.86, h * 0.81
    c.rounded(fx - u * 0.004, fy - u * 0.2, fx + u * 0.004, fy, 2, "#f4f4f4ff")
    c.polygon([(fx, fy - u * 0.2), (fx + u * 0.09, fy - u * 0.175), (fx, fy - u * 0.15)], "#ff8c1aff")
    tx, ty, tw = w * 0.16, h * 0.93, u * 0.14
    c.line([(tx - tw * 0.45, ty), (tx - tw * 0.35, ty - tw * 0.2)], u * 0.01, "#2b3550ff")
    c.line([(tx + tw * 0.45, ty), (tx + tw * 0.35, ty - tw * 0.2)], u * 0.01, "#2b3550ff")
    c.ellipse(tx - tw * 0.5, ty - tw * 0.28, tx + tw * 0.5, ty - tw * 0.12, "#3b82f6ff")
    c.ellipse(tx - tw * 0.42, ty - tw * 0.255, tx + tw * 0.42, ty - tw * 0.145, "#1f2a44ff")
    return c


# ---------------------------------------------------------------- 1: desert canyon

def mesa(c, x0, x1, top, colour, rim, ground):
    """A flat-topped rock with sloped sides and a lighter band along its top."""
    w = x1 - x0
    pts = [(x0, ground), (x0 + w * 0.12, top + w * 0.05), (x0 + w * 0.2, top), (x1 - w * 0.22, top),
           (x1 - w * 0.1, top + w * 0.06), (x1, ground)]
    c.polygon(pts, colour)
    c.polygon([(x0 + w * 0.2, top), (x1 - w * 0.22, top), (x1 - w * 0.17, top + w * 0.03),
               (x0 + w * 0.16, top + w * 0.03)], rim)


def cactus(c, x, ground, size, colour):
    r = size * 0.09
    c.rounded(x - r, ground - size, x + r, ground, r, colour)
    c.rounded(x - size * 0.36, ground - size * 0.62, x - size * 0.2, ground - size * 0.3, r * 0.9, colour)
    c.rounded(x - size * 0.36, ground - size * 0.42, x, ground - size * 0.3, r * 0.7, colour)
    c.rounded(x + size * 0.2, ground - size * 0.8, x + size * 0.36, ground - size * 0.45, r * 0.9, colour)
    c.rounded(x, ground - size * 0.57, x + size * 0.36, ground - size * 0.45, r * 0.7, colour)


def canyon_wall(c, side, colour, band, h, w, reach):
    """A tall cliff on one side of the picture with layered bands of rock."""
    edge = 0 if side < 0 else w
    inner = reach * w if side < 0 else w - reach * w
    mid = (edge + inner) / 2
    pts = [(edge, h * 0.2), (mid, h * 0.22), (mid + (inner - mid) * 0.4, h * 0.36), (inner, h * 0.42),
           (inner - (inner - mid) * 0.1, h * 0.62), (inner + (inner - mid) * 0.15, h * 0.8), (inner, h + 2), (edge, h + 2)]
    c.polygon(pts, colour)
    for y0 in (0.3, 0.45, 0.6, 0.75):
        x_in = inner if y0 > 0.4 else mid + (inner - mid) * 0.4
        c.polygon([(edge, h * y0), (x_in, h * (y0 + 0.01)), (x_in, h * (y0 + 0.025)), (edge, h * (y0 + 0.02))], band)


def desert_canyon(w, h):
    c = Canvas(w, h, SS)
    u = min(w, h)
    c.vertical_gradient([(0, "#35225f"), (0.3, "#8a3a7a"), (0.5, "#e0596a"), (0.62, "#ff9a4a"), (0.72, "#ffc978"),
                         (1, "#ffc978")])
    sun_glow(c, w * 0.5, h * 0.62, u * 0.16, "#ffe9a0ff", "#ffd27aff", 5)
    mesa(c, w * 0.02, w * 0.34, h * 0.5, "#b9556aff", "#cf6b78ff", h * 0.75)
    mesa(c, w * 0.62, w * 0.98, h * 0.47, "#b9556aff", "#cf6b78ff", h * 0.75)
    mesa(c, w * 0.3, w * 0.46, h * 0.6, "#a84a62ff", "#c05c70ff", h * 0.75)
    ridge(c, 0.7, [(0.012, 1.4, 0.5), (0.005, 4.0, 1.0)], "#c4683eff")
    canyon_wall(c, -1, "#9c3f2eff", "#b5523aff", h, w, 0.2)
    canyon_wall(c, 1, "#a8452fff", "#c05b3cff", h, w, 0.18)
    ridge(c, 0.8, [(0.01, 1.2, 0.2), (0.004, 3.5, 2.0)], "#e39a55ff")
    ridge(c, 0.9, [(0.006, 1.6, 1.1)], "#d3843fff")
    for x, s in ((0.08, 0.13), (0.93, 0.11), (0.25, 0.07), (0.77, 0.06)):
        cactus(c, w * x, h * (0.86 if s > 0.1 else 0.8), u * s, "#4f7a3aff" if s < 0.1 else "#3e6630ff")
    for x, y in ((0.3, 0.24), (0.34, 0.21), (0.7, 0.28)):  # distant birds
        bx, by, bs = w * x, h * y, u * 0.018
        c.line([(bx - bs, by - bs * 0.4), (bx, by), (bx + bs, by - bs * 0.4)], u * 0.004, "#3a1f4aff")
    return c


# ---------------------------------------------------------------- 2: snowy mountain night

def peak(c, x, top, half, ground, colour, snow):
    c.polygon([(x - half, ground), (x, top), (x + half, ground)], colour)
    depth = (ground - top) * 0.28
    k = depth / (ground - top)
    c.polygon([(x - half * k, top + depth), (x, top), (x + half * k, top + depth), (x + half * k * 0.5, top + depth * 0.8),
               (x + half * k * 0.1, top + depth * 1.05), (x - half * k * 0.35, top + depth * 0.78)], snow)


def snowy_night(w, h):
    c = Canvas(w, h, SS)
    u = min(w, h)
    c.vertical_gradient([(0, "#0a1030"), (0.4, "#1b2a66"), (0.68, "#3b5aa6"), (1, "#3b5aa6")])
    r = rng(2)
    stars = c.layer()

    def draw_stars(d):
        for _ in range(int(w * h / 2600)):
            x, y = r.random() * w, (r.random() ** 1.6) * h * 0.62
            s = (0.8 + r.random() * 1.6) * u / 720
            d.ellipse([(x - s) * SS, (y - s) * SS, (x + s) * SS, (y + s) * SS], fill=255)
    stars.paint(draw_stars, "#ffffffff")
    c.over(stars, 0.9)
    for _ in range(7):  # a few bright twinkles
        x, y = r.random() * w, r.random() * h * 0.45
        s = u * 0.012
        c.polygon([(x, y - s), (x + s * 0.22, y), (x, y + s), (x - s * 0.22, y)], "#fff8d8ff")
        c.polygon([(x - s, y), (x, y + s * 0.22), (x + s, y), (x, y - s * 0.22)], "#fff8d8ff")
    mx, my, mr = w * 0.8, h * 0.17, u * 0.08
    sun_glow(c, mx, my, mr, "#f4f1ddff", "#bcd0ffff", 4)
    for dx, dy, cr in ((-0.3, -0.2, 0.2), (0.25, 0.2, 0.26), (-0.15, 0.4, 0.12), (0.4, -0.35, 0.1)):
        c.circle(mx + dx * mr, my + dy * mr, cr * mr, "#dcd8c0ff")
    # A soft green band of polar light.
    aurora = c.layer()
    ridge(aurora, 0.26, [(0.05, 0.8, 0.6), (0.02, 2.1, 2.0)], "#4fe3a8ff")
    band = c.layer()
    ridge(band, 0.33, [(0.05, 0.8, 0.6), (0.02, 2.1, 2.0)], "#000000ff")
    aurora.img = Image.composite(Image.new("RGBA", aurora.img.size, (0, 0, 0, 0)), aurora.img, band.img.getchannel("A"))
    aurora.img = aurora.img.filter(ImageFilter.GaussianBlur(u * 0.03 * SS))
    c.over(aurora, 0.35)
    ground_far = h * 0.74
    for x, t, half in ((0.12, 0.4, 0.25), (0.36, 0.52, 0.2), (0.62, 0.47, 0.22), (0.9, 0.38, 0.26)):
        peak(c, w * x, h * t, w * half, ground_far, "#3a4f8aff", "#e4ecffff")
    for x, t, half in ((0.0, 0.5, 0.28), (0.24, 0.6, 0.18), (0.78, 0.58, 0.2), (1.02, 0.48, 0.3)):
        peak(c, w * x, h * t, w * half, h * 0.8, "#2a3b70ff", "#d2ddfaff")
    ridge(c, 0.78, [(0.012, 1.2, 0.3), (0.005, 3.2, 1.5)], "#cfdcf6ff")
    ridge(c, 0.86, [(0.01, 0.9, 1.3), (0.004, 2.8, 0.2)], "#eef4ffff")
    for x, s in ((0.04, 0.16), (0.11, 0.12), (0.9, 0.15), (0.97, 0.11), (0.2, 0.07), (0.82, 0.08)):
        pine(c, w * x, h * (0.9 if s > 0.1 else 0.82), u * s)
    return c


# ---------------------------------------------------------------- 3: neon city at dusk

def skyline(c, r, ground, lo, hi, colour, windows, density, width_range, lit_colours, neon=None, neon_layer=None,
            tall_edges=True):
    w, h = c.w, c.h
    u = min(w, h)
    x = -u * 0.02
    window_mask_draws = []
    while x < w:
        bw = u * (width_range[0] + r.random() * (width_range[1] - width_range[0]))
        t = (x + bw / 2) / w
        edge = abs(t - 0.5) * 2 if tall_edges else 0.5
        height = h * (lo + (hi - lo) * (0.15 + 0.85 * edge ** 1.5) * (0.6 + 0.4 * r.random()))
        top = ground - height
        c.rounded(x, top, x + bw - u * 0.004, ground + 2, u * 0.004, colour)
        if r.random() < 0.35:  # an antenna
            c.rounded(x + bw * 0.45, top - u * 0.04, x + bw * 0.45 + u * 0.004, top, 1, colour)
        if neon_layer is not None and r.random() < 0.5:
            neon_layer.rounded_outline(x + u * 0.004, top + u * 0.004, x + bw - u * 0.008, top + u * 0.02, u * 0.004,
                                       u * 0.003, neon[int(r.random() * len(neon))])
        if windows:
            gap = u * 0.016
            cols = max(1, int((bw - gap) / (gap * 1.6)))
            rows = int((ground - top - gap * 2) / (gap * 1.9))
            for i in range(cols):
                for j in range(rows):
                    if r.random() < density:
                        wx = x + gap * 0.7 + i * gap * 1.6
                        wy = top + gap * 1.2 + j * gap * 1.9
                        window_mask_draws.append((wx, wy, gap * 0.8, gap, lit_colours[int(r.random() * len(lit_colours))]))
        x += bw
    for colour_ in set(d[4] for d in window_mask_draws):
        def fn(d, col=colour_):
            for wx, wy, ww, wh, cc in window_mask_draws:
                if cc == col:
                    d.rectangle([wx * SS, wy * SS, (wx + ww) * SS, (wy + wh) * SS], fill=255)
        c.paint(fn, colour_)


def neon_city(w, h):
    c = Canvas(w, h, SS)
    u = min(w, h)
    c.vertical_gradient([(0, "#1c0b45"), (0.35, "#5a1d86"), (0.58, "#d9437f"), (0.7, "#ff9e5e"), (1, "#ff9e5e")])
    r = rng(3)
    for _ in range(int(w * h / 9000)):  # the first stars
        x, y = r.random() * w, r.random() * h * 0.3
        c.circle(x, y, u * 0.0015 * (1 + r.random()), "#ffffffaa")
    # A striped sun low behind the towers.
    sx, sy, sr = w * 0.5, h * 0.6, u * 0.2
    sun = c.layer()
    sun.vertical_gradient([(0, "#fff07a"), (0.55, "#ffb85a"), (0.62, "#ff6f91"), (1, "#ff6f91")])
    disc = c.layer()
    disc.circle(sx, sy, sr, "#ffffffff")
    for i in range(6):
        y0 = sy + sr * (0.05 + i * 0.16)
        disc.rounded(sx - sr - 2, y0, sx + sr + 2, y0 + sr * (0.03 + i * 0.018), 0, None)
    sun.clip_to(disc)
    halo = c.layer()
    halo.circle(sx, sy, sr * 1.15, "#ff8fb0ff")
    halo.img = halo.img.filter(ImageFilter.GaussianBlur(u * 0.05 * SS))
    c.over(halo, 0.6)
    c.over(sun)
    ground = h * 0.78
    skyline(c, r, ground, 0.1, 0.32, "#4a2580ff", True, 0.12, (0.05, 0.1), ["#ffb0d8ff", "#ffd9a0ff"], tall_edges=True)
    neon = c.layer()
    skyline(c, r, ground + h * 0.01, 0.07, 0.45, "#1d0d3bff", True, 0.22, (0.07, 0.13),
            ["#ffd27aff", "#7ff3ffff", "#ff7ad9ff"], ["#22e6ffff", "#ff3fd0ff", "#ffe14dff"], neon, tall_edges=True)
    c.glow(neon, u * 0.008)
    # The street: dark ground with a glowing grid running to the horizon.
    c.polygon([(0, ground), (w, ground), (w, h + 2), (0, h + 2)], "#140828ff")
    grid = c.layer()
    for i in range(-12, 13):
        grid.line([(w * 0.5 + i * u * 0.03, ground), (w * 0.5 + i * u * 0.3, h + 2)], u * 0.003, "#ff3fd0ff",
                  round_caps=False)
    k = 0.0
    while k < 1:
        y = ground + (h - ground) * k
        grid.line([(0, y), (w, y)], u * 0.003, "#ff3fd0ff", round_caps=False)
        k = k * 1.6 + 0.04
    c.glow(grid, u * 0.006, 0.9)
    c.line([(0, ground), (w, ground)], u * 0.004, "#7ff3ffff", round_caps=False)
    return c


THEMES = [training_ground, desert_canyon, snowy_night, neon_city]


def draw(index, w, h):
    return THEMES[index](w, h).result().convert("RGB")


def thumbnail(index):
    return draw(index, 1280, 720).resize((320, 180), Image.LANCZOS)
