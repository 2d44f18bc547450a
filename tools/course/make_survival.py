#!/usr/bin/env python3
"""Writes assets/Resources/GamePlay/Survival.json: the survival course.

The course runs along -z like the levels. A survival run never restarts at a checkpoint,
so it is built only of pieces that keep the character where it lands: resting platforms,
which hold an upright arrival and offer the next jump, and the trampolines, jump pads and
walls between them. Landing pads and the goal pad, whose landings restart the scene,
stay out.

Each stretch is a hop down from a resting platform onto a trampoline and a throw from its
bed up to the next platform. It gets harder along the way: longer throws, then walls in
the throw's way, then jump pads that throw much farther. A minute of steady hopping
covers about ten stretches; there are thirteen.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "GamePlay", "Survival.json")

# The starting deck's top (y) and middle (z); x is always 0. The levels start there too:
# a session started in the gameplay scene itself places the character at the first
# level's start before it reads the survival mode, and lands it on this deck all the same.
START = (3.0, 0.0)

# Measured with the shipped soldiers: from a resting platform the hop must reach a bed
# 3.2 m on and 1.6 m down, since falling back into the platform's own volume is judged
# again (and a crooked arrival loses). A long throw from a bed carries about 6 m on and
# 1.6 m up; with a jump pad above the bed, about 11.5 m.
HOP, DROP = 3.2, 1.6


def piece(template, name, y, z, x=0.0):
    return {"template": "GamePlay/Course/" + template, "name": name,
            "position": [round(x, 3), round(y, 3), round(z, 3)]}


class Course:
    """Lays pieces from the start along -z; `z`, `y` are the last stop's middle and top."""

    def __init__(self):
        self.y, self.z = START
        self.children = [piece("Deck", "StartDeck", self.y, self.z)]
        self.count = {}

    def add(self, kind, template, y, z, x=0.0):
        self.count[kind] = self.count.get(kind, 0) + 1
        self.children.append(piece(template, f"{kind}{self.count[kind]}", y, z, x))

    def bed(self, z, y):
        # The bed's collider sits 0.15 off its object's middle in x and z (as in the levels).
        self.add("Trampoline", "Trampoline", y, z + 0.15, x=0.15)

    def station(self, throw, wall=None, booster=False, hop=HOP, drop=DROP):
        """A trampoline `hop` on and `drop` below the last stop, then the resting platform
        it throws to, `throw` on from the bed at the last stop's height. `wall`: a wall
        that far on from the bed. `booster`: a jump pad above the bed's throw."""
        z = self.z - hop
        y = self.y - drop
        self.bed(z, y)
        if booster:
            self.add("Booster", "JumpPad", y + 2.3, z - 2.85)
        if wall is not None:
            self.add("Wall", "Obstacle", 0.0, z - wall)
        self.z = z - throw
        self.add("Rest", "RestPlatform", self.y, self.z)


def build():
    c = Course()
    # Getting going.
    c.station(5.8)
    c.station(6.0)
    c.station(6.0)
    # Wider gaps.
    c.station(6.1)
    c.station(6.2)
    # Walls in the throw's way.
    c.station(6.2, wall=2.7)
    c.station(6.2, wall=2.9)
    # A jump pad: a much longer throw.
    c.station(11.5, booster=True)
    # All of it, to the end.
    c.station(6.2, wall=2.8)
    c.station(6.2, wall=3.0)
    c.station(11.5, booster=True)
    c.station(6.2, wall=2.8)
    c.station(6.2, wall=3.0)
    spawns = {"name": "Spawns", "children": [{"name": "Start", "position": [0, START[0], START[1]]}]}
    return {"name": "Survival", "children": [spawns] + c.children}


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(build(), f, indent=2)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
