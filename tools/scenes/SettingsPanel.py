#!/usr/bin/env python3
"""Writes the music and sound settings panel's template, assets/Resources/UI/SettingsPanel.json.

A dim cover over the screen and a navy box: the title, one slider row for the music and
one for the effects, the reminders switch, Save and Discard along the bottom. LUD_GameSettings on the root
reads the sliders and closes the panel. The box fits both orientations unchanged.
"""
import os

from widgets import PANEL_CORNERS, Rect, button, call, centered, ends, fill, image, label, node, repo_root, write_scene

NAVY, ORANGE, BLUE, GOLD, TRACK, WHITE = "#16213eff", "#ff8c1aff", "#3b82f6ff", "#ffd166ff", "#0f172aff", "#ffffffff"
ROOT = "SettingsPanel"
KNOB = 40


def settings_call(method):
    return call(ROOT, "LUD_GameSettings", method)


def slider_row(name, caption, y, setter):
    path = f"{ROOT}/Box/{name}/Slider"
    slider = {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillRect": path + "/Fill Area/Fill",
              "handleRect": path + "/Handle Slide Area/Handle", "onValueChanged": [settings_call(setter)]}
    # The track catches the taps; the fill is a pill of its own, so it keeps round ends at
    # any value. The knob's slide area is narrower by the knob's width: it stays on the track.
    return node(name, Rect((0, 0.5), (1, 0.5), pos=(0, y), size=(-80, 60)), children=[
        label("Label", caption, 30, align="MiddleLeft", rect=Rect((0, 0), (0.3, 1))),
        node("Slider", Rect((0.33, 0.5), (1, 0.5), size=(-KNOB / 2, 24)),
             image("Menus/UI/Bar", TRACK, sliced=ends("Menus/UI/Bar", 24)), slider, children=[
            node("Fill Area", fill(), children=[
                node("Fill", fill(), image("Menus/UI/Bar", ORANGE, raycast=False, sliced=ends("Menus/UI/Bar", 24))),
            ]),
            node("Handle Slide Area", Rect((0, 0), (1, 1), size=(-KNOB, 0)), children=[
                node("Handle", Rect((1, 0), (1, 1), size=(KNOB, KNOB - 24)),
                     image("Menus/UI/ButtonRound", WHITE, raycast=False)),
            ]),
        ]),
    ])


def switch_row(name, caption, y):
    """A caption and an ON/OFF button; ReminderSwitch on the button flips and shows it."""
    path = f"{ROOT}/Box/{name}/Switch"
    return node(name, Rect((0, 0.5), (1, 0.5), pos=(0, y), size=(-80, 60)), children=[
        label("Label", caption, 30, align="MiddleLeft", rect=Rect((0, 0), (0.6, 1))),
        node("Switch", Rect((1, 0.5), (1, 0.5), (1, 0.5), size=(160, 60)),
             image("Menus/UI/ButtonWide", BLUE, sliced=ends("Menus/UI/ButtonWide", 60)),
             button(call(path, "ReminderSwitch", "Toggle")),
             {"type": "ReminderSwitch", "State": path + "/State"},
             children=[label("State", "ON", 30)]),
    ])


def panel_button(name, caption, color, method, x):
    return node(name, Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(x, -36), size=(240, 72)),
                image("Menus/UI/ButtonWide", color, sliced=ends("Menus/UI/ButtonWide", 72)),
                button(settings_call(method)), children=[label("Label", caption, 32)])


def settings_panel():
    box = node("Box", centered(640, 500), image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
        label("Title", "SETTINGS", 46, color=GOLD, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 30), size=(-40, 64))),
        slider_row("MusicRow", "Music", -90, "SetMusicVolume"),
        slider_row("SFXRow", "Effects", -10, "SetSFXVolume"),
        switch_row("RemindersRow", "Reminders", 70),
        panel_button("SaveButton", "SAVE", ORANGE, "SaveSettings", 136),
        panel_button("DiscardButton", "DISCARD", BLUE, "DiscardSettings", -136),
    ])
    return node(ROOT, fill(), image(None, "#000000c0"),
                {"type": "LUD_GameSettings", "MusicSlider": f"{ROOT}/Box/MusicRow/Slider",
                 "SFXSlider": f"{ROOT}/Box/SFXRow/Slider", "OnPanelClosed": []},
                children=[box])


if __name__ == "__main__":
    write_scene(os.path.join(repo_root(), "assets", "Resources", "UI", "SettingsPanel.json"), [settings_panel()])
