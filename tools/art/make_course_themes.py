#!/usr/bin/python3
"""Writes the gameplay scene's four background themes as object templates,
assets/Resources/GamePlay/Themes/Theme0..3.json, and the window picture of the city.

The course runs along z and the camera looks along +x, so the scenery stands from x = 40
outwards, low near the course and high far away, where it cannot be mistaken for a
platform. A training camp (tents, a fence, flag poles) stands nearer, from x = 7, low
and behind the course, never between it and the camera. Far scenery neither casts nor
receives the sun's shadow (it lies beyond the shadow map and would only cost time); the
haze fades it into the sky's horizon colour. Shapes of one colour are merged into one generated mesh each, so a theme costs
a few draw calls; colours above 1 make things that shine (sun, moon, stars, neon) look
lit whatever the light. Run after changing the scenery (Pillow and NumPy, as make_menu_art):
    /usr/bin/python3 tools/art/make_course_themes.py
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "GamePlay", "Themes")


# ---------------------------------------------------------------- meshes

class Mesh:
    """Triangles gathered from several shapes; faces are kept flat (own corners)."""

    def __init__(self):
        self.v, self.t, self.uv = [], [], []

    def tri(self, a, b, c, outward, uvs=((0, 0), (1, 0), (0, 1))):
        # Wound so that the face normal, cross(b - a, c - a), points along `outward`.
        n = cross(sub(b, a), sub(c, a))
        if dot(n, outward) < 0:
            b, c = c, b
            uvs = (uvs[0], uvs[2], uvs[1])
        i = len(self.v)
        self.v += [a, b, c]
        self.uv += list(uvs)
        self.t += [i, i + 1, i + 2]

    def quad(self, a, b, c, d, outward, uv=True):
        self.tri(a, b, c, outward, ((0, 0), (1, 0), (1, 1)))
        self.tri(a, c, d, outward, ((0, 0), (1, 1), (0, 1)))

    def box(self, cx, cy, cz, sx, sy, sz):
        """An axis-aligned box: (cx, cy, cz) is the middle of its bottom face."""
        self.frustum(cx, cy, cz, sx, sz, sx, sz, sy)

    def frustum(self, cx, cy, cz, bx, bz, tx, tz, h):
        """A box narrowing from (bx, bz) at the bottom to (tx, tz) at the top."""
        b = [(cx - bx / 2, cy, cz - bz / 2), (cx + bx / 2, cy, cz - bz / 2), (cx + bx / 2, cy, cz + bz / 2),
             (cx - bx / 2, cy, cz + bz / 2)]
        t = [(cx - tx / 2, cy + h, cz - tz / 2), (cx + tx / 2, cy + h, cz - tz / 2), (cx + tx / 2, cy + h, cz + tz / 2),
             (cx - tx / 2, cy + h, cz + tz / 2)]
        mid = (cx, cy + h / 2, cz)
        for i in range(4):
            j = (i + 1) % 4
            face = [b[i], b[j], t[j], t[i]]
            centre = tuple(sum(p[k] for p in face) / 4 for k in range(3))
            self.quad(b[i], b[j], t[j], t[i], sub(centre, mid))
        self.quad(t[0], t[1], t[2], t[3], (0, 1, 0))

    def cone(self, cx, cy, cz, radius, h, sides, r, top_radius=0.0, jitter=0.2):
        """A faceted cone or cut cone with a slightly uneven base (a peak, a pine)."""
        ring = []
        for i in range(sides):
            a = 2 * math.pi * (i + r.random() * jitter) / sides
            k = radius * (1 - jitter / 2 + r.random() * jitter)
            ring.append((cx + k * math.cos(a), cy, cz + k * math.sin(a)))
        apex = (cx + r.uniform(-0.1, 0.1) * radius, cy + h, cz + r.uniform(-0.1, 0.1) * radius)
        for i in range(sides):
            a, b = ring[i], ring[(i + 1) % sides]
            centre = ((a[0] + b[0] + apex[0]) / 3, cy + h / 3, (a[2] + b[2] + apex[2]) / 3)
            self.tri(a, b, apex, sub(centre, (cx, cy + h / 3, cz)))
        return ring, apex

    def sphere(self, cx, cy, cz, rx, ry, rz, segments=8, rings=5):
        """A low, faceted ellipsoid (clouds, bushes)."""
        def point(i, j):
            a, b = 2 * math.pi * i / segments, math.pi * j / rings
            return (cx + rx * math.sin(b) * math.cos(a), cy + ry * math.cos(b), cz + rz * math.sin(b) * math.sin(a))
        for j in range(rings):
            for i in range(segments):
                p = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
                centre = tuple(sum(q[k] for q in p) / 4 for k in range(3))
                out = sub(centre, (cx, cy, cz))
                if j == 0:
                    self.tri(p[0], p[2], p[3], out)
                elif j == rings - 1:
                    self.tri(p[0], p[1], p[2], out)
                else:
                    self.quad(p[0], p[1], p[2], p[3], out)

    def star(self, x, y, z, size):
        """A small square facing the camera (towards -x)."""
        self.quad((x, y - size, z - size), (x, y - size, z + size), (x, y + size, z + size), (x, y + size, z - size),
                  (-1, 0, 0))

    def data(self):
        return {"vertices": [[round(c, 3) for c in p] for p in self.v], "triangles": self.t,
                "uv": [[round(c, 3) for c in p] for p in self.uv]}


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# ---------------------------------------------------------------- scene objects

def obj(name, mesh, color, position=(0, 0, 0), scale=None, texture=None, shadows=False, casts=True, receives=True):
    """`shadows`: takes part in the sun's shadows (casts unless `casts` is false: a floor
    under everything would only fill the shadow map; receives unless `receives` is false:
    props that no shadow reaches should not pay for the lookup on every pixel)."""
    renderer = {"type": "MeshRenderer", "color": color}
    if texture:
        renderer["texture"] = texture
    if not shadows or not casts:
        renderer["castShadows"] = False
    if not shadows or not receives:
        renderer["receiveShadows"] = False
    o = {"name": name, "position": list(position)}
    if scale:
        o["scale"] = list(scale)
    o["components"] = [{"type": "MeshFilter", "mesh": mesh.data() if isinstance(mesh, Mesh) else mesh}, renderer]
    return o


def theme(name, sky, sky_top, haze, light, intensity, sun_angles, shadow, ambient, children):
    """`haze` is (density, start, end); its colour is the horizon's."""
    density, start, end = haze
    return {"name": name,
            "components": [{"type": "CourseTheme", "SkyColor": sky, "SkyTopColor": sky_top, "HazeColor": sky,
                            "HazeStart": start, "HazeEnd": end, "HazeDensity": density, "LightColor": light,
                            "LightIntensity": intensity, "SunAngles": list(sun_angles), "ShadowStrength": shadow,
                            "AmbientColor": ambient}],
            "children": children}


def ground_cover(color):
    """Covers the grass under the course and reaches out to the scenery (no collider: the
    ground below the course keeps its own). Near the course it is cut into tiles, so the
    renderer gives each only the effects that reach it: the sun's shadows and the
    soldier's near the course, the haze far away."""
    tiles = []
    for ix, x0 in enumerate(range(-30, 30, 20)):
        for iz, z0 in enumerate(range(-320, 280, 40)):
            tiles.append(obj(f"Ground{ix}_{iz}", "box", color, (x0 + 10, -0.03, z0 + 20), (20, 0.1, 40), shadows=True,
                             casts=False))
    tiles.append(obj("GroundBehind", "box", color, (-50, -0.03, -20), (40, 0.1, 600)))
    tiles.append(obj("GroundFar", "box", color, (240, -0.03, -20), (420, 0.1, 600)))
    return {"name": "Ground", "children": tiles}


# ---------------------------------------------------------------- the training camp

CAMP_NEAR_X = 7.0  # nothing of the camp comes nearer the course than this (x)


def camp(r, canvas, trim, wood, flag_colours):
    """Tents, a fence along the course's far side and flag poles, as one object whose
    children are one mesh per colour."""
    tents, doors, ridges, posts, cloth = Mesh(), Mesh(), Mesh(), Mesh(), Mesh()
    flags = [Mesh() for _ in flag_colours]
    # The fence: posts every 2.5 m, two rails, in runs with gaps (a gate, a gap).
    fx = CAMP_NEAR_X + 0.2
    z = 24.0
    while z > -135:
        run = r.uniform(12, 22)
        n = int(run / 2.5)
        for i in range(n + 1):
            posts.box(fx, 0, z - i * 2.5, 0.14, 1.15, 0.14)
        for y in (0.45, 0.9):
            posts.box(fx, y, z - n * 2.5 / 2, 0.07, 0.09, n * 2.5)
        z -= n * 2.5 + r.uniform(4, 7)
    # Ridge tents with their gable (and door) towards the camera.
    z = 18.0
    while z > -135:
        cx, w, d, h = r.uniform(10.5, 13.5), r.uniform(3.2, 4.2), r.uniform(3.5, 4.5), r.uniform(2.2, 2.7)
        tent(tents, doors, cx, z, w, d, h)
        ridges.box(cx, h - 0.06, z, d + 0.3, 0.12, 0.12)
        z -= r.uniform(14, 22)
    # Flag poles, farther back, taller than the tents.
    z = 8.0
    k = 0
    while z > -135:
        px, h = r.uniform(16, 19), r.uniform(6.5, 7.5)
        posts.box(px, 0, z, 0.6, 0.25, 0.6)
        cloth.box(px, 0, z, 0.14, h, 0.14)
        cloth.sphere(px, h + 0.12, z, 0.16, 0.16, 0.16, 6, 4)
        flag(flags[k % len(flags)], px, h - 1.15, z, 1.7, 1.05)
        k += 1
        z -= r.uniform(24, 34)
    # The camp casts onto the grass but receives nothing: the course's shadows end well
    # before the fence, and what the props throw on each other would hardly show.
    props = dict(shadows=True, receives=False)
    children = [obj("Tents", tents, canvas, **props), obj("Doors", doors, "#3b3226", **props),
                obj("Ridges", ridges, trim, **props),
                obj("Posts", posts, wood, **props), obj("Poles", cloth, "#c9ccd1", **props)]
    children += [obj(f"Flag{i}", m, c, **props) for i, (m, c) in enumerate(zip(flags, flag_colours))]
    return {"name": "Camp", "children": children}


def tent(m, doors, cx, cz, w, d, h):
    """A ridge tent: the ridge runs along x, the gable ends face -x (the camera) and +x."""
    x0, x1 = cx - d / 2, cx + d / 2
    lz, rz = cz - w / 2, cz + w / 2
    for z_edge, side in ((lz, -1), (rz, 1)):
        m.quad((x0, 0, z_edge), (x1, 0, z_edge), (x1, h, cz), (x0, h, cz), (0, w / 2 / h, side))
    for x, out in ((x0, -1), (x1, 1)):
        m.tri((x, 0, lz), (x, 0, rz), (x, h, cz), (out, 0, 0))
    # The door: a dark triangle just proud of the camera-side gable.
    x = x0 - 0.02
    doors.tri((x, 0, cz - w * 0.18), (x, 0, cz + w * 0.18), (x, h * 0.62, cz), (-1, 0, 0))


def flag(m, px, y, z, length, height):
    """A flag hanging from the pole towards -z, a little wavy, seen from both sides."""
    cols = 4
    pts = []
    for i in range(cols + 1):
        t = i / cols
        pts.append((px + 0.18 * math.sin(t * math.pi * 1.5), z - 0.07 - t * length))
    for i in range(cols):
        (xa, za), (xb, zb) = pts[i], pts[i + 1]
        a, b, c, d = (xa, y, za), (xb, y, zb), (xb, y + height, zb), (xa, y + height, za)
        m.quad(a, b, c, d, (-1, 0, 0))
        m.quad(a, b, c, d, (1, 0, 0))


def cloud_bank(r, count, x0, x1, y0, y1, scale=1.0):
    """A few puffy clouds high over the far scenery, each of four lumps."""
    clouds = Mesh()
    for i in range(count):
        x, y, z = r.uniform(x0, x1), r.uniform(y0, y1), 70 - i * (240 / count) + r.uniform(-6, 6)
        for dy, dz, k in ((0, 0, 1.0), (-1.5, 7, 0.7), (-1.2, -7, 0.75), (-2.5, 13, 0.45)):
            clouds.sphere(x, y + dy, z + dz * scale, 5 * k * scale, 4 * k * scale, 7 * k * scale)
    return clouds


# ---------------------------------------------------------------- the four worlds

def training_ground():
    r = random.Random(10)
    trunks, leaves = Mesh(), Mesh()
    children = [ground_cover("#79b35a")]
    for i, (x, z, s, h, colour) in enumerate([(48, 10, 28, 10, "#7fb069"), (48, -14, 36, 14, "#6d9f5a"),
                                              (48, -40, 32, 12, "#7fb069"), (48, -62, 40, 16, "#6d9f5a"),
                                              (48, -85, 28, 10, "#86b872"), (52, 34, 30, 11, "#6d9f5a")]):
        children.append(obj(f"Hill{i}", "sphere", colour, (x, 0, z), (s, h, s)))
    for i, z in enumerate(range(60, -160, -44)):
        children.append(obj(f"FarHill{i}", "sphere", "#8fbf9a", (120, 0, z + r.uniform(-8, 8)), (70, 30, 70)))
    for z in range(30, -110, -14):
        x, z2 = r.uniform(33, 40), z + r.uniform(-4, 4)
        trunks.box(x, 0, z2, 0.6, 2.4, 0.6)
        leaves.cone(x, 1.6, z2, 1.8, 4.5, 7, r, jitter=0.3)
    children.append(obj("Trunks", trunks, "#8a5a3c"))
    children.append(obj("Trees", leaves, "#3f8f3a"))
    children.append(obj("Clouds", cloud_bank(r, 7, 170, 220, 38, 60), [1.5, 1.5, 1.55, 1]))
    children.append(obj("Sun", "sphere", [4, 3.6, 2.4, 1], (420, 100, -140), (28, 28, 28)))
    children.append(camp(random.Random(20), "#8d8a5a", "#6e6b45", "#9a7048", ["#d8342c", "#f2f2ee", "#2f6fd0"]))
    return theme("Theme0", "#cfe7f7", "#4f97dc", (0.55, 45, 240), "#fff6e6", 1.0, (52, 140, 0), 0.55,
                 [0.38, 0.38, 0.44, 1], children)


def desert_canyon():
    r = random.Random(11)
    rock, strata, tops, cacti = Mesh(), Mesh(), Mesh(), Mesh()
    for z in range(70, -170, -22):
        x = r.uniform(115, 170)
        w, d, h = r.uniform(18, 30), r.uniform(16, 26), r.uniform(14, 30) * (1.3 if x > 145 else 1.0)
        rock.frustum(x, 0, z, w, d, w * 0.8, d * 0.8, h * 0.55)
        strata.frustum(x, h * 0.55, z, w * 0.8, d * 0.8, w * 0.72, d * 0.72, h * 0.1)
        tops.frustum(x, h * 0.65, z, w * 0.72, d * 0.72, w * 0.66, d * 0.66, h * 0.35)
    for z in range(40, -120, -11):
        x, z2, s = r.uniform(30, 44), z + r.uniform(-3, 3), r.uniform(0.8, 1.4)
        cacti.box(x, 0, z2, 0.7 * s, 3.2 * s, 0.7 * s)
        cacti.box(x, 1.2 * s, z2 - 0.9 * s, 0.5 * s, 1.4 * s, 0.5 * s)
        cacti.box(x, 1.6 * s, z2 + 0.9 * s, 0.5 * s, 1.2 * s, 0.5 * s)
    children = [ground_cover("#e3a35f"), obj("Mesas", rock, "#b5523a"), obj("Bands", strata, "#d9824f"),
                obj("Tops", tops, "#c0603f"), obj("Cacti", cacti, "#5f8a3c"),
                obj("Sun", "sphere", [4, 2.6, 1.3, 1], (480, 28, -40), (70, 70, 70)),
                obj("Clouds", cloud_bank(r, 4, 200, 240, 45, 62, 1.3), [1.45, 1.2, 1.05, 1]),
                camp(random.Random(21), "#c9a76e", "#8f6a3a", "#7a5230", ["#2e7d4f", "#f2e8d0", "#b8342a"])]
    return theme("Theme1", "#fbd29a", "#e2744a", (0.5, 45, 280), "#ffc896", 1.1, (34, 118, 0), 0.6,
                 [0.5, 0.36, 0.36, 1], children)


def snowy_night():
    r = random.Random(12)
    rock, snow, pines, stars = Mesh(), Mesh(), Mesh(), Mesh()
    for row, (x0, x1, h0, h1, rad) in enumerate([(150, 175, 30, 48, 30), (230, 270, 60, 90, 48)]):
        for z in range(80 - row * 15, -180, -(30 + row * 14)):
            x, h, rb = r.uniform(x0, x1), r.uniform(h0, h1), rad * r.uniform(0.85, 1.15)
            sides = 6
            ring, apex = rock.cone(x, 0, z + r.uniform(-6, 6), rb, h, sides, r, jitter=0.15)
            # The snow cap: the top of the same cone, a little proud of the rock.
            k = 0.32
            cap = [(apex[0] + (p[0] - apex[0]) * k * 1.03, apex[1] - h * k * 1.0, apex[2] + (p[2] - apex[2]) * k * 1.03)
                   for p in ring]
            top = (apex[0], apex[1] + 0.05 * h * k, apex[2])
            for i in range(sides):
                a, b = cap[i], cap[(i + 1) % sides]
                snow.tri(a, b, top, sub(((a[0] + b[0]) / 2, a[1], (a[2] + b[2]) / 2), (apex[0], a[1], apex[2])))
    for z in range(36, -120, -7):
        x, z2, s = r.uniform(32, 46), z + r.uniform(-2, 2), r.uniform(0.8, 1.5)
        pines.cone(x, 0, z2, 1.6 * s, 5.5 * s, 6, r, jitter=0.2)
    for _ in range(260):
        y, z = 20 + (r.random() ** 0.7) * 260, r.uniform(-420, 380)
        stars.star(600, y, z, r.uniform(0.5, 1.3))
    children = [ground_cover("#cfdaf0"), obj("Mountains", rock, "#3a4f8a"), obj("Snowcaps", snow, [1.25, 1.3, 1.45, 1]),
                obj("Pines", pines, "#1f4d4a"), obj("Stars", stars, [3, 3, 3, 1]),
                obj("Moon", "sphere", [3, 3, 2.7, 1], (420, 120, -110), (22, 22, 22)),
                obj("Clouds", cloud_bank(r, 3, 210, 250, 70, 90, 1.4), [0.32, 0.36, 0.55, 1]),
                camp(random.Random(22), "#6d7a6a", "#4c5649", "#5c4a3a", ["#c93a3a", "#e8eef8", "#e0b93a"])]
    return theme("Theme2", "#2b3f78", "#070b24", (0.6, 45, 220), "#a8bfff", 0.75, (62, 205, 0), 0.5,
                 [0.26, 0.3, 0.46, 1], children)


def neon_city():
    r = random.Random(13)
    near, far, cyan, magenta = Mesh(), Mesh(), Mesh(), Mesh()
    for mesh, x0, x1, h0, h1, step in ((near, 95, 110, 10, 24, 9), (far, 170, 200, 26, 50, 12)):
        z = 90.0
        while z > -190:
            w = r.uniform(step * 0.7, step * 1.1)
            x, h, d = r.uniform(x0, x1), r.uniform(h0, h1), r.uniform(8, 14)
            mesh.box(x, 0, z - w / 2, d, h, w)
            if mesh is near:
                strip = cyan if r.random() < 0.5 else magenta
                strip.box(x - d / 2 - 0.2, h - 1.2, z - w / 2, 0.3, 0.5, w * 0.9)
                if r.random() < 0.4:
                    strip.box(x - d / 2 - 0.2, h * 0.5, z - w / 2, 0.3, 0.35, w * 0.9)
            z -= w + r.uniform(0.5, 2.5)
    children = [ground_cover("#2a2440"), obj("Towers", near, [1.6, 1.5, 1.9, 1], texture="GamePlay/Themes/Windows"),
                obj("FarTowers", far, [1.1, 1.0, 1.5, 1], texture="GamePlay/Themes/Windows"),
                obj("NeonCyan", cyan, [0.5, 3, 3.5, 1]), obj("NeonPink", magenta, [3.5, 0.6, 2.6, 1]),
                obj("Sun", "sphere", [4, 1.8, 2.0, 1], (520, 30, -40), (110, 110, 110)),
                obj("Clouds", cloud_bank(r, 5, 230, 270, 55, 75, 1.2), [1.3, 0.7, 1.2, 1]),
                camp(random.Random(23), "#4a4f5e", "#24d4e6", "#3a3550", ["#ff3fa4", "#24d4e6", "#ffd23f"])]
    return theme("Theme3", "#f07aa8", "#2c1258", (0.5, 45, 260), "#ff9ecf", 0.8, (58, 35, 0), 0.5,
                 [0.36, 0.28, 0.46, 1], children)


def windows_picture():
    """A tower's face: dark wall, rows of windows, some lit warm, some cyan, most dim."""
    r = random.Random(14)
    w, h = 16, 32
    img = Image.new("RGB", (w, h), (52, 44, 82))
    for y in range(1, h - 1, 2):
        for x in range(1, w - 1, 2):
            roll = r.random()
            colour = (255, 214, 130) if roll < 0.3 else (130, 240, 255) if roll < 0.4 else (78, 66, 120)
            img.putpixel((x, y), colour)
    return img.resize((w * 4, h * 4), Image.NEAREST)


# ---------------------------------------------------------------- output

def dump(value, indent=0):
    """Pretty JSON like the other templates, with number lists kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(x, (int, float)) for x in value) or all(
                isinstance(x, list) and all(isinstance(y, (int, float)) for y in x) for x in value):
            return json.dumps(value, separators=(",", ":"))
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, build in enumerate((training_ground, desert_canyon, snowy_night, neon_city)):
        path = os.path.join(OUT, f"Theme{index}.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(build()) + "\n")
        print("wrote", os.path.relpath(path, ROOT))
    windows_picture().save(os.path.join(OUT, "Windows.png"), optimize=True)
    print("wrote", os.path.relpath(os.path.join(OUT, "Windows.png"), ROOT))


if __name__ == "__main__":
    main()
