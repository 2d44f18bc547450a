#!/usr/bin/env python3
"""Writes assets/scenes/LevelSelection.json: the level selection screen.

One round button per playable level (the count comes from the project settings), laid
out in a grid inside LevelsPanel; the screen itself numbers them "1".."n" at start. Each
button holds its number, a lock glyph ("Lock") shown while the level is locked, and the
description of the level goes to the panel beside the grid.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from widgets import (PANEL_CORNERS, theme_background, store_button, store_template, Rect, button, call, camera, canvas,  # noqa: E402
                     centered, ends, fill, image, label, node, repo_root, text, write_scene)

NAVY = "#16213ee6"
ORANGE = "#ff8c1aff"
BLUE = "#3b82f6ff"
WHITE = "#ffffffff"
COIN = "#ffd166ff"
SCREEN = "/LevelSelection"

# What each level asks of the player comes from the levels' own table; levels beyond it
# (more playable levels than the table has) get the general goal.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "course"))
import make_levels  # noqa: E402

DESCRIPTIONS = [make_levels.description(i, level) for i, level in enumerate(make_levels.LEVELS, start=1)]
GENERAL = "Hop from pad to pad, land upright every time and reach the flag."


def playable_levels():
    path = os.path.join(repo_root(), "assets", "Resources", "TolvarInteractive", "Ludora", "LUDSettings.json")
    with open(path, encoding="utf-8") as f:
        return int(json.load(f)["PlayableLevels"])


def round_button(name, rect, icon, color, action):
    return node(name, rect, image("Menus/UI/ButtonRound", color), button(action),
                children=[node("Icon", Rect((0.2, 0.2), (0.8, 0.8)), image("Menus/Icons/" + icon, WHITE, raycast=False))])


def coin_balance():
    # Right of it, the top-right corner stays free for the store button (96x96).
    rect = Rect((1, 0), (1, 0), pivot=(1, 0), pos=(-136, 32), size=(210, 80),
                portrait=Rect((1, 0), (1, 0), pivot=(1, 0), pos=(-132, 32), size=(210, 80)))
    return node("CoinBalance", rect, image("Menus/UI/Badge", NAVY, raycast=False, sliced=ends("Menus/UI/Badge", 80)),
                children=[
        node("CoinIcon", Rect((0, 0.5), (0, 0.5), pos=(44, 0), size=(60, 60)),
             image("Menus/Icons/Coin", WHITE, raycast=False, preserve_aspect=True)),
        node("CoinsText", Rect((0, 0), (1, 1), pos=(36, 0), size=(-92, 0)),
             dict(text("0", 40, "MiddleCenter", COIN), raycastTarget=False), {"type": "CoinBalanceLabel"}),
    ])


# The level panel's inside in each orientation (its size less the margins and the header).
PANEL_INSIDE = {"landscape": (700, 320), "portrait": (620, 340)}


def level_buttons(count):
    """The buttons' rectangles in both orientations, centred in the panel; more levels
    than fit at full size make the buttons smaller."""

    def layout(orientation):
        width, height = PANEL_INSIDE[orientation]
        cols = min(count, 5 if count > 8 else (4 if orientation == "landscape" else 3))
        rows = math.ceil(count / cols)
        pitch = min(186, width / cols, height / rows)
        return cols, rows, pitch

    def grid(i, cols, rows, pitch):
        row, col = divmod(i, cols)
        in_row = min(cols, count - row * cols)
        x = (col - (in_row - 1) / 2) * pitch
        # Below the panel's header.
        y = (row - (rows - 1) / 2) * pitch + 28
        return round(x, 1), round(y, 1)

    land, port = layout("landscape"), layout("portrait")
    size = int(min(land[2], port[2]) * 150 / 186)
    out = []
    for i in range(count):
        lx, ly = grid(i, *land)
        px, py = grid(i, *port)
        rect = centered(size, size, lx, ly, portrait=centered(size, size, px, py))
        # No bound action: the screen gives each button its click when it numbers them. The
        # button's state colours the white shape: orange, darker when pressed, grey when locked.
        b = button()
        b.update(normalColor=ORANGE, pressedColor="#d9700fff", disabledColor="#6b7280ff")
        out.append(node("Level%d" % (i + 1), rect, image("Menus/UI/ButtonRound", WHITE), b, children=[
            label("Text", str(i + 1), int(72 * size / 150)),
            # A won level's best: its stars inside the button's foot, its flips just below it.
            node("Stars", Rect((0, 0.68), (1, 0.94)), dict(text("", int(28 * size / 100), "MiddleCenter", COIN),
                                                          raycastTarget=False), active=False),
            node("Flips", Rect((0, 1), (1, 1), (0.5, 0), pos=(0, 1), size=(40, 22)),
                 dict(text("", 18, "MiddleCenter", WHITE), raycastTarget=False), active=False),
            node("Lock", Rect((0.28, 0.28), (0.72, 0.72)), image("Menus/Icons/Lock", WHITE, raycast=False),
                 active=False),
        ]))
    return out


def main():
    count = playable_levels()
    info = [DESCRIPTIONS[i] if i < len(DESCRIPTIONS) else GENERAL for i in range(count)]
    screen = node("LevelSelection", None, {
        "type": "LUD_LevelSelection",
        "PreviousScene": "MainMenu",
        "NextScene": "PlayerSelection",
        "EnableLoadingScreen": False,
        "EnableLevelInfo": True,
        "EnableDynamicLabels": True,
        "LevelsPanel": "Canvas/LevelsPanel",
        "HighlightState": "Canvas/LevelsPanel/Highlight",
        "InfoPanel": "Canvas/InfoPanel",
        "InfoText": "Canvas/InfoPanel/InfoText",
        "LevelInfo": info,
        "LockedNotice": "Canvas/LevelsPanel/LockedNotice",
    })

    levels_panel = node(
        "LevelsPanel",
        Rect((0, 0), (0, 0), pivot=(0, 0), pos=(40, 140), size=(740, 420),
             portrait=Rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 250), size=(660, 440))),
        image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS),
        children=[node("Header", Rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 22), size=(-56, 48)),
                       dict(text("LEVELS", 34, "MiddleLeft", COIN), raycastTarget=False)),
                  # What opens a locked level, once one is tapped.
                  node("LockedNotice", Rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 22), size=(-56, 48)),
                       dict(text("", 26, "MiddleRight", WHITE), raycastTarget=False), active=False)]
        + level_buttons(count) + [
            # Corners too large for the round button shrink to fit: the frame becomes a ring.
            node("Highlight", fill(), image("Menus/UI/Frame", COIN, raycast=False, sliced=4), active=False)])

    info_panel = node(
        "InfoPanel",
        Rect((1, 0), (1, 0), pivot=(1, 0), pos=(-40, 140), size=(420, 420),
             portrait=Rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 720), size=(660, 300))),
        image("Menus/UI/PanelTall", NAVY, sliced=PANEL_CORNERS),
        children=[
            node("Header", Rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 22), size=(-56, 48)),
                 dict(text("MISSION", 34, "MiddleLeft", COIN), raycastTarget=False)),
            node("InfoText", Rect((0, 0), (1, 1), pos=(0, 40), size=(-56, -120)),
                 dict(text("", 28, "UpperLeft", WHITE), raycastTarget=False)),
        ])

    title = node("Title", Rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(640, 88),
                               portrait=Rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 140), size=(640, 88))),
                 children=[
                     # A dark copy just below keeps the title readable on a bright theme.
                     label("Shadow", "Select Level", 60, color="#00000099", rect=Rect((0, 0), (1, 1), pos=(3, 4))),
                     label("Text", "Select Level", 60),
                 ])

    back = round_button("BackButton", Rect((0, 0), (0, 0), pivot=(0, 0), pos=(24, 24), size=(96, 96)), "Back", BLUE,
                        call(SCREEN, "LUD_LevelSelection", "BackButton"))

    next_button = node(
        "NextButton",
        Rect((1, 1), (1, 1), pivot=(1, 1), pos=(-40, -36), size=(360, 90),
             portrait=Rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -90), size=(440, 110))),
        image("Menus/UI/ButtonWide", ORANGE, sliced=ends("Menus/UI/ButtonWide", 90)),
        button(call(SCREEN, "LUD_LevelSelection", "NextButton")),
        children=[
            label("Text", "Next", 48, rect=Rect((0, 0), (1, 1), pos=(-30, 0), size=(-60, 0))),
            node("Icon", Rect((1, 0.5), (1, 0.5), pivot=(1, 0.5), pos=(-28, 0), size=(56, 56)),
                 image("Menus/Icons/Next", WHITE, raycast=False)),
        ])

    objects = [
        screen,
        camera(),
        canvas("Canvas", theme_background(), title, back, coin_balance(), levels_panel, info_panel, next_button,
               store_button("/Canvas/StoreButton")),
        node("SFXController", template="Audio/SFXController"),
        store_template(),
    ]
    write_scene(os.path.join(repo_root(), "assets", "scenes", "LevelSelection.json"), objects)


if __name__ == "__main__":
    main()
