#!/usr/bin/env python3
"""Writes assets/scenes/LoadingScreen.json: the screen between a menu and the scene it
opens. The emblem, "Loading...", the bar (or the spinning icon, as LoadingType says) and
one gameplay tip picked at random at start."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from widgets import theme_background, Rect, camera, canvas, centered, ends, image, label, node, repo_root, write_scene  # noqa: E402

NAVY = "#16213ee6"
ORANGE = "#ff8c1aff"
WHITE = "#ffffffff"

TIPS = [
    "Tip: lean back while you crouch, then let go to jump.",
    "Tip: land upright on the pads, a leaning landing ends the run.",
    "Tip: a trampoline throws you farther when you land on it leaning back.",
    "Tip: spin forwards or backwards in the air to straighten up before you land.",
    "Tip: each pad you reach is a checkpoint: the next try starts there.",
    "Tip: finish early for a bigger coin reward.",
]


def main():
    screen = node("LoadingScreen", None, {
        "type": "LUD_LoadingScreen",
        "DelayTime": 0.5,
        "LoadingType": "Bar",
        "LoadingBar": "Canvas/LoadingBar",
        "LoadingIcon": "Canvas/LoadingIcon",
        "LoadingBarFill": "Canvas/LoadingBar/Fill",
        "TipText": "Canvas/TipPanel/TipText",
        "Tips": TIPS,
    })

    logo = node("Logo", centered(260, 260, 0, -110, portrait=centered(380, 380, 0, -250)),
                image("Menus/Logo", WHITE, raycast=False, preserve_aspect=True))
    loading = node("Loading", centered(700, 70, 0, 80, portrait=centered(660, 70, 0, 40)), children=[
        label("Shadow", "Loading...", 52, color="#00000099", rect=Rect((0, 0), (1, 1), pos=(3, 4))),
        label("Text", "Loading...", 52),
    ])
    # A pill with the fill a pill inside it: the fill grows with rounded ends.
    bar = node("LoadingBar", centered(640, 44, 0, 160, portrait=centered(560, 44, 0, 140)),
               image("Menus/UI/Bar", NAVY, raycast=False, sliced=ends("Menus/UI/Bar", 44)),
               children=[node("Fill", Rect((0, 0), (1, 1), size=(-12, -12)),
                              image("Menus/UI/Bar", ORANGE, raycast=False, fill_method="Horizontal", fill_amount=0,
                                    sliced=ends("Menus/UI/Bar", 32)))])
    icon = node("LoadingIcon", centered(110, 110, 0, 170, portrait=centered(120, 120, 0, 140)),
                image("Menus/Icons/Spinner", WHITE, raycast=False), {"type": "SpinningIcon", "DegreesPerSecond": 300},
                active=False)
    tip = node("TipPanel",
               Rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(1120, 76),
                    portrait=Rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(660, 130))),
               image("Menus/UI/Badge", NAVY, raycast=False, sliced=ends("Menus/UI/Badge", 76)),
               children=[label("TipText", TIPS[0], 28, rect=Rect((0, 0), (1, 1), size=(-64, -16)))])

    objects = [
        screen,
        camera(),
        canvas("Canvas", theme_background(), logo, loading, bar, icon, tip),
        node("SFXController", template="Audio/SFXController"),
    ]
    write_scene(os.path.join(repo_root(), "assets", "scenes", "LoadingScreen.json"), objects)


if __name__ == "__main__":
    main()
