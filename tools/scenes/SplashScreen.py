#!/usr/bin/env python3
"""Writes assets/scenes/SplashScreen.json: the publisher's emblem, the game's emblem and
title, and a small turning loading ring; LUD_SplashScreen moves on to the main menu.

The splash is the first scene of a run, so it also brings the long-lived audio controller,
the mediation controller and the bootstrap that fetches the project's record from the
product server.
"""
import os

from widgets import PANEL_CORNERS, Rect, camera, canvas, centered, ends, fill, image, label, node, repo_root, write_scene

NAVY, GOLD, WHITE = "#16213ee6", "#ffd166ff", "#ffffffff"


def splash():
    ui_canvas = canvas("Canvas",
        node("Background", fill(), image(None, "#0b1020ff", raycast=False)),
        node("Glow", centered(900, 560, 0, -10, portrait=centered(640, 900, 0, -40)),
             image("Menus/UI/Panel", NAVY, raycast=False, sliced=PANEL_CORNERS)),
        # The brand's emblem: BrandLogo puts the project's brand picture in place.
        node("BrandLogo", centered(150, 150, -330, -170, portrait=centered(170, 170, 0, -370)),
             image("TolvarInteractive/BrandLogo/Strevon", raycast=False, preserve_aspect=True), {"type": "BrandLogo"}),
        node("Emblem", centered(300, 300, 0, -60, portrait=centered(300, 300, 0, -90)),
             image("Menus/Logo", raycast=False, preserve_aspect=True)),
        node("Title", centered(760, 80, 0, 140, portrait=centered(660, 80, 0, 130)), children=[
            label("Shadow", "TRAMPOLINE TROOPER", 54, color="#000000c0", rect=Rect((0, 0), (1, 1), pos=(3, 4))),
            label("Text", "TRAMPOLINE TROOPER", 54),
        ]),
        node("Loading", centered(420, 34, 0, 240, portrait=centered(420, 34, 0, 270)),
             image("Menus/UI/Bar", "#0b1020cc", raycast=False, sliced=ends("Menus/UI/Bar", 34)), children=[
            node("Fill", fill(), image("Menus/UI/Bar", GOLD, raycast=False, fill_method="Horizontal", fill_amount=0,
                                       sliced=ends("Menus/UI/Bar", 34)),
                 {"type": "SplashProgress"}),
        ]),
        label("LoadingText", "Loading...", 26, color=WHITE,
              rect=centered(420, 40, 0, 200, portrait=centered(420, 40, 0, 228))),
    )
    screen = node("SplashScreen", None,
                  {"type": "LUD_SplashScreen", "NextScene": "MainMenu", "WaitTime": 1.5, "FadeDuration": 0.3})
    return [screen, camera("#0b1020ff"), ui_canvas, node("SFXController", None, template="Audio/SFXController"),
            # Long-lived: schedules the reminder once per run, from the first scene.
            node("NotificationManager", None, template="Menus/NotificationManager"),
            # Long-lived: the mediation controller, there before the bootstrap asks it to start.
            node("Vantrel", None, {"type": "Vantrel"}),
            # Long-lived: probes the network, then fetches the project record and placements.
            node("Initializer", None, {"type": "LUD_Initializer"})]


if __name__ == "__main__":
    write_scene(os.path.join(repo_root(), "assets", "scenes", "SplashScreen.json"), splash())
