#!/usr/bin/env python3
"""Writes assets/Resources/GamePlay/Level1..LevelN.json, the levels' courses, and the level
records of the gameplay scene (assets/scenes/GamePlay.json): briefing, objective, clock,
rewards and checkpoints. The level selection's descriptions come from the same table
(tools/scenes/LevelSelection.py reads LEVELS).

A course runs along -z from the starting deck. It is a list of steps; each lays one piece
`on` metres along the course from the last stop's middle, its top `rise` metres above the
last stop's top (negative: below):
  ("pad", on, rise[, deck[, length]])
                             a landing pad (`length` long, 1.6 unless given), then the deck
                             `deck` on (1.6) where the next attempt starts: a checkpoint
  ("bed", on, rise)          a trampoline
  ("rest", on, rise)         a resting platform: holds an upright arrival, offers a jump
  ("goal", on, rise[, length])
                             the goal pad (2.4 long unless given), the course's last piece
  ("wall", on[, tall])       a wall on the ground `on` past the last stop, `tall` times
                             the standard wall's height (not a stop)
  ("boost", on, rise)        a jump pad `on` past the last stop and `rise` above it (not a
                             stop): it throws again whoever flies into its frame

Distances that the shipped soldiers are known to make (measured with the scripted player):
  from a deck or resting platform down onto a bed     2.0-3.2 on, 1.0-1.8 down
  from a deck down onto a pad or the goal             about 2 on, 0.6-1.0 down
  from a bed (long throw) onto a pad, rest or bed     5.5-6.2 on, up to 1.6 up; 7.6 on at most
  from a bed through a booster                        about 9 on, 1.1 up
The test of the shipped levels checks every gap against the soldier's reach.

Run with /usr/bin/python3 from anywhere; it rewrites only what it owns.
"""
import json
import os
from dataclasses import dataclass

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAMEPLAY = os.path.join(ROOT, "assets", "Resources", "GamePlay")
SCENE = os.path.join(ROOT, "assets", "scenes", "GamePlay.json")

# The starting deck's top (y) and middle (z); the survival course starts there too.
START = (3.0, 0.0)
DECK_ON = 1.6  # from a landing pad's middle to its checkpoint deck's
PAD_LENGTH, GOAL_LENGTH, DECK_LENGTH = 1.6, 2.4, 1.2  # along the course, as the templates make them
MARKER_RISE = 2.2  # the finish marker above the goal's top


@dataclass
class Level:
    title: str       # on the level selection
    brief: str       # the briefing
    objective: str   # the objective's instruction on the HUD
    clock: int       # seconds on the clock, restarted at every checkpoint
    coins: tuple     # coins for a win with (little, some, much) of the clock left
    course: list     # the steps, as above
    player: int = 0  # the character it is played with unless one is chosen (from 0)
    window: int = 25  # a landing counts this many degrees either side of upright


# The difficulty curve, tuned with the beginners' playtest (docs/levels.md). Every level
# opens with the same hop onto a long pad (HOP), so the first stretch is one a beginner
# already knows, and adds one idea. Throws off a trampoline scatter by metres from one try
# to the next, so every throw is a short one (land upright on the bed) onto a long pad a few
# metres on; a long throw, or two stretches before the goal, loses nearly every beginner.
# The first level is two hops onto long pads that count a wider lean as upright; the second
# adds the trampoline (the pad past it catches even a short bounce); the third a wall under
# the bounce; the fourth the booster, onto a long pad; the fifth a second trampoline straight
# after the first; the sixth a wall after those two; the seventh the tall wall and a
# narrower window; the eighth a chain of three; the ninth a wall after the three; the tenth a
# resting platform and the narrowest window. Every level keeps the first soldier: the
# others' handling loses nearly every beginner.
HOP = ("pad", 2.2, -1.0, 2.1, 2.88)
LEVELS = [
    Level("First Hops",
          "Lean back as you crouch, let go to jump, press FRONT until the ring turns green, "
          "and land on the blue pad.",
          "Hop onto the pad, then on to the flag", 95, (50, 75, 100),
          [("pad", 2.4, -1.0, 2.5, 3.5), ("goal", 2.65, -1.0, 3.6)], window=35),
    Level("First Bounce",
          "The trampoline throws you on: land on it upright, with the ring green, "
          "and it bounces you onto the next pad. Then land upright on the pads.",
          "Land on every pad up to the flag", 90, (55, 80, 110),
          [HOP, ("bed", 2.0, -1.0), ("pad", 4.3, 0.5, 3.35, 5.0), ("goal", 2.35, -1.0)], window=35),
    Level("The Wall",
          "Mind the wall: land upright on the trampoline and it throws you over.",
          "Clear the wall and reach the flag", 85, (60, 90, 120),
          [HOP, ("bed", 2.0, -1.0), ("wall", 2.0), ("pad", 4.75, 0.5, 3.25, 4.8), ("goal", 2.35, -1.0)],
          window=40),
    Level("Booster Run",
          "Fly into the booster's frame off the trampoline and let it carry you on.",
          "Ride the booster to the flag", 80, (70, 105, 140),
          [HOP, ("bed", 2.0, -1.5), ("boost", 2.7, 2.0), ("pad", 9.1, 1.1, 2.35, 3.2), ("goal", 2.3, -0.6)],
          window=35),
    Level("Double Bounce",
          "Two trampolines in a row: land upright on the first and it throws you onto the second.",
          "Bounce twice, then reach the flag", 75, (80, 120, 160),
          [HOP, ("bed", 2.0, -1.0), ("bed", 5.0, -0.2), ("pad", 5.0, 0.5, 2.35, 3.2), ("goal", 2.35, -1.0)],
          window=31),
    Level("Wall Bounce",
          "Two trampolines in a row, then a wall: land upright on each and they carry you over.",
          "Bounce twice over the wall to the flag", 70, (90, 135, 180),
          [HOP, ("bed", 2.0, -1.0), ("bed", 5.0, -0.2), ("wall", 2.8), ("pad", 5.0, 0.5, 2.35, 3.2),
           ("goal", 2.35, -1.0)], window=27),
    Level("High Wire",
          "Two trampolines, then a tall wall, and every landing nearly upright. Do not stop to think.",
          "Bounce over the tall wall to the flag", 65, (100, 150, 200),
          [HOP, ("bed", 2.0, -1.0), ("bed", 5.0, -0.2), ("wall", 2.8, 1.6), ("pad", 5.0, 0.5, 2.35, 3.2),
           ("goal", 2.35, -1.0)]),
    Level("Long Chain",
          "Three trampolines before the next pad. Every bounce has to be upright.",
          "Keep the chain going to the flag", 60, (110, 165, 220),
          [HOP, ("bed", 2.0, -1.0), ("bed", 5.0, -0.2), ("bed", 5.0, -0.2), ("pad", 5.0, 0.5, 2.85, 4.0),
           ("goal", 2.35, -1.0)], window=33),
    Level("Chain and Wall",
          "Three trampolines in a row, then a wall. Keep every bounce upright.",
          "Keep the chain going over the wall", 50, (130, 195, 260),
          [HOP, ("bed", 2.0, -1.0), ("bed", 5.0, -0.2), ("bed", 5.0, -0.2), ("wall", 2.8),
           ("pad", 5.0, 0.5, 2.35, 3.2), ("goal", 2.35, -1.0)], window=25),
    Level("Trooper Trial",
          "Everything you have learnt: a bounce onto a resting platform, a hop on and a narrow "
          "landing, against the clock.",
          "Finish the trial", 45, (150, 225, 300),
          [HOP, ("bed", 2.0, -1.0), ("rest", 3.6, 0.3), ("pad", 1.9, -0.6), ("goal", 2.3, -0.6)], window=20),
]

# The finish marker over the goal: a beacon on a stem, shown while the objective is open.
MARKER_PARTS = [
    {"name": "Beacon", "position": [0, 0.35, 0], "scale": [0.3, 0.3, 0.3],
     "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "color": "#ffd23f"}]},
    {"name": "Stem", "position": [0, 0, 0], "scale": [0.08, 0.4, 0.08],
     "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "color": "#ffd23f"}]},
]


def num(v):
    """Whole numbers as integers, the rest to the millimetre."""
    v = round(v, 3)
    return int(v) if v == int(v) else v


def at(x, y, z):
    return [num(x), num(y), num(z)]


def piece(template, name, x, y, z):
    return {"template": "GamePlay/Course/" + template, "name": name, "position": at(x, y, z)}


def build_course(index, level):
    """The level's course object and the names of its checkpoints, in order."""
    y, z = START
    pieces = [piece("Deck", "StartDeck", 0, y, z)]
    spawns = [{"name": "Start", "position": at(0, y, z)}]
    checkpoints = []
    count = {}

    def name(kind):
        count[kind] = count.get(kind, 0) + 1
        return f"{kind}{count[kind]}"

    goal = None
    for step in level.course:
        kind, on = step[0], step[1]
        rise = step[2] if len(step) > 2 and kind != "wall" else 0.0
        if goal is not None:
            raise ValueError(f"level {index}: the goal must be the last step")
        if kind == "wall":
            pieces.append(piece("Obstacle", name("Wall"), 0, 0, z - on))
            if len(step) > 2 and step[2] != 1:
                pieces[-1]["scale"] = [1, num(step[2]), 1]
            continue
        if kind == "boost":
            pieces.append(piece("JumpPad", name("Booster"), 0, y + rise, z - on))
            continue
        z -= on
        y += rise
        if kind == "pad":
            pieces.append(piece("LandingPad", name("Landing"), 0, y, z))
            if len(step) > 4:
                pieces[-1]["scale"] = [1, 1, num(step[4] / PAD_LENGTH)]
            deck_on = step[3] if len(step) > 3 else DECK_ON
            length = step[4] if len(step) > 4 else PAD_LENGTH
            # A deck under the pad's far end would take the checkpoint's start onto the pad.
            if deck_on <= (length + DECK_LENGTH) / 2:
                raise ValueError(f"level {index}: the deck past a {length} m pad must stand clear of it")
            z -= deck_on
            deck = name("Deck")
            pieces.append(piece("Deck", deck, 0, y, z))
            checkpoints.append(f"Checkpoint{len(checkpoints) + 1}")
            spawns.append({"name": checkpoints[-1], "position": at(0, y, z)})
        elif kind == "bed":
            # The bed's collider sits 0.15 off its object's middle in x and z.
            pieces.append(piece("Trampoline", name("Trampoline"), 0.15, y, z + 0.15))
        elif kind == "rest":
            pieces.append(piece("RestPlatform", name("Rest"), 0, y, z))
        elif kind == "goal":
            pieces.append(piece("GoalPad", "Goal", 0, y, z))
            if len(step) > 3:
                pieces[-1]["scale"] = [1, 1, num(step[3] / GOAL_LENGTH)]
            goal = (y, z)
        else:
            raise ValueError(f"level {index}: unknown step {kind!r}")
    if goal is None:
        raise ValueError(f"level {index}: the course has no goal")
    spawns.append({"name": "Secondary", "position": at(3, START[0], START[1])})
    marker = {"name": "FinishMarker", "active": False, "position": at(0, goal[0] + MARKER_RISE, goal[1]),
              "children": MARKER_PARTS}
    course = {"name": f"Level{index}", "children": [{"name": "Spawn", "children": spawns}] + pieces + [marker]}
    return course, checkpoints


def rewards(coins):
    # The share of the clock left at the win picks the tier; bounds are inclusive and the
    # last match wins, so the tiers meet without a gap.
    bounds = [(0, 33), (33, 66), (66, 100)]
    return [{"RewardType": "Coins",
             "RewardConditions": [{"MinMaxTime": [lo, hi], "RewardAmount": amount}
                                  for (lo, hi), amount in zip(bounds, coins)]}]


def level_record(index, level, checkpoints):
    other = 1 if level.player == 0 else 0
    return {
        "LevelName": f"Level {index}",
        "LevelObject": f"Level{index}",
        "LevelBrief": level.brief,
        "PrimaryPlayer": {
            "PlayerIndex": level.player,
            "SpawnPoint": f"Level{index}/Spawn/Start",
            "ExtraSpawns": [f"Level{index}/Spawn/{c}" for c in checkpoints],
        },
        "EnableSecondaryPlayers": False,
        "SecondaryPlayers": [{"PlayerIndex": other, "SpawnPoint": f"Level{index}/Spawn/Secondary", "ExtraSpawns": []}],
        "Items": [],
        "Objectives": [{"Instruction": level.objective, "ObjectiveMarker": f"Level{index}/FinishMarker",
                        "OnObjectiveComplete": []}],
        "EnableTimer": True,
        "Minutes": level.clock // 60,
        "Seconds": level.clock % 60,
        "EnableRewards": True,
        "LevelRewards": rewards(level.coins),
        "LandingWindow": level.window,
    }


def description(index, level):
    """The level selection's text for the level."""
    m, s = divmod(level.clock, 60)
    return f"{level.title}\n\n{level.brief} {m}:{s:02d} on the clock for each stretch."


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def wire_scene(records):
    """Puts the level records and one hidden instance per level into the gameplay scene,
    leaving everything else in it as it is."""
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = scene["objects"]
    controller = next(c for o in objects for c in o.get("components", []) if c.get("type") == "LUD_GameController")
    controller["Levels"] = records
    # Every level's briefing opens on its first start: each brings something new to explain.
    controller["BriefedLevels"] = len(records)
    is_level = lambda o: o.get("template", "").startswith("GamePlay/Level")  # noqa: E731
    first = next(i for i, o in enumerate(objects) if is_level(o))
    kept = [o for o in objects if not is_level(o)]
    instances = [{"template": f"GamePlay/Level{i}", "name": f"Level{i}", "active": False}
                 for i in range(1, len(records) + 1)]
    scene["objects"] = kept[:first] + instances + kept[first:]
    write_json(SCENE, scene)


def main():
    records = []
    for i, level in enumerate(LEVELS, start=1):
        course, checkpoints = build_course(i, level)
        write_json(os.path.join(GAMEPLAY, f"Level{i}.json"), course)
        records.append(level_record(i, level, checkpoints))
    wire_scene(records)


if __name__ == "__main__":
    main()
