"""Writes the third character, the navy paratrooper, and its ragdoll:
assets/Resources/Characters/Soldier3.json and Soldier3Ragdoll.json.

It is the first soldier's body in navy, with a brimless jump helmet that carries goggles
and a chin strap, and with its own handling: a stronger jump, a faster and looser spin and
boots that grip better. Run again after changing the first soldier's templates.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHARACTERS = os.path.join(ROOT, "assets", "Resources", "Characters")

# The first soldier's colours and the paratrooper's.
COLOURS = {
    "#3f4a1f": "#1b2a47",  # trousers, pelvis
    "#5b6b2e": "#2b4673",  # jacket, sleeves
    "#4a5628": "#22385c",  # pack
    "#46522a": "#121c30",  # helmet
    "#e8bf98": "#d6a57e",  # skin
    "#1e1c1a": "#0e1116",  # boots
}
JUMP_SPEED = 760    # the first soldier: 700
ROTATE_SPEED = 44   # the first soldier: 36
GRIP = 0.9          # the first soldier: 0.8
IDLE_DAMPING = 1.5  # the first soldier: 2.5 (a looser spin once the button is let go)

LEATHER = "#4a3422"
GLASS = "#8fd0ffff"


def part(name, mesh, color, position, scale, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": mesh},
                        {"type": "MeshRenderer", "color": color, "castShadows": False}]}
    if rotation:
        o["rotation"] = rotation
    return o


def head_piece(helmet_y):
    """The goggles on the helmet's front and the strap under the chin, for a helmet whose
    centre is `helmet_y` above the parent's origin."""
    band_y = helmet_y + 0.025
    return [
        part("GoggleBand", "box", LEATHER, [0, band_y, 0.0], [0.29, 0.04, 0.3]),
        part("GoggleL", "cylinder", GLASS, [0.055, band_y, 0.142], [0.075, 0.025, 0.075], [90, 0, 0]),
        part("GoggleR", "cylinder", GLASS, [-0.055, band_y, 0.142], [0.075, 0.025, 0.075], [90, 0, 0]),
        part("ChinStrap", "box", LEATHER, [0, helmet_y - 0.155, 0.02], [0.2, 0.015, 0.2]),
    ]


def recolour(node):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "color" and isinstance(v, str) and v.lower() in COLOURS:
                node[k] = COLOURS[v.lower()]
            else:
                recolour(v)
    elif isinstance(node, list):
        for v in node:
            recolour(v)


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        f = find(c, name)
        if f:
            return f
    return None


def soldier():
    with open(os.path.join(CHARACTERS, "Soldier.json"), encoding="utf-8") as f:
        s = json.load(f)
    s["name"] = "Soldier3"
    recolour(s)
    for c in s["components"]:
        if c["type"] == "PlayerHandle":
            c.update(JumpSpeed=JUMP_SPEED, RotateSpeed=ROTATE_SPEED, IdleAngularDamping=IDLE_DAMPING,
                     Ragdoll="Characters/Soldier3Ragdoll", PlayerAnimator="Soldier3")
        if c["type"] == "BoxCollider":
            c["friction"] = GRIP
    for c in find(s, "Legs")["components"]:
        if c["type"] == "BoxCollider":
            c["friction"] = GRIP
    neck = find(s, "Neck")
    helmet = find(neck, "Helmet")
    # A rounder, lower jump helmet without the brim.
    helmet["scale"] = [0.29, 0.21, 0.3]
    neck["children"] = [c for c in neck["children"] if c["name"] != "Brim"] + head_piece(helmet["position"][1])
    return s


def ragdoll():
    with open(os.path.join(CHARACTERS, "SoldierRagdoll.json"), encoding="utf-8") as f:
        text = f.read()
    r = json.loads(text.replace("SoldierRagdoll", "Soldier3Ragdoll"))
    recolour(r)
    head = find(r, "Head")
    helmet = find(head, "Helmet")
    helmet["scale"] = [0.29, 0.21, 0.3]
    head["children"] += head_piece(helmet["position"][1])
    return r


def write(name, obj):
    with open(os.path.join(CHARACTERS, name), "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    write("Soldier3.json", soldier())
    write("Soldier3Ragdoll.json", ragdoll())
