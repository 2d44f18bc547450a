#!/usr/bin/env python3
"""Writes the two consent dialogue templates,
assets/Resources/TolvarInteractive/Vantrel/Privacy/Prefabs/Consent-Dialogue (Landscape).json and
... (Portrait).json.

Each carries its own canvas, drawn above the scenes' canvases and the store (and below the
screen fader), and a dim cover that keeps taps from the game below. A navy box: the title
with the privacy glyph, what is asked and what each answer does, the privacy policy and
terms of service links, and ACCEPT and CLOSE. ConsentDialogue on the root takes the taps.
"""
import os

from widgets import PANEL_CORNERS, Rect, button, call, ends, image, label, node, repo_root, write_scene

NAVY, ORANGE, BLUE, GOLD, INK, LINK, BODY = ("#16213eff", "#ff8c1aff", "#3b82f6ff", "#ffd166ff", "#0f172aff",
                                             "#93c5fdff", "#e5e7ebff")
PREFABS = "TolvarInteractive/Vantrel/Privacy/Prefabs"

BODY_TEXT = ("We and our advertising partners would like to use your device's advertising identifier "
             "to show you ads that suit your interests and to measure how they perform.\n\n"
             "Tap ACCEPT to allow personalised ads. Tap CLOSE to play on with ads that are not "
             "personalised; we will ask again next time.")


def top(x, y, w, h):
    """A rectangle hung from the top middle of its parent, `y` units down."""
    return Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(x, y), size=(w, h))


def bottom(x, y, w, h):
    """A rectangle standing on the bottom middle of its parent, `y` units up."""
    return Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(x, -y), size=(w, h))


def action_button(root, name, caption, color, method, rect, height):
    return node(name, rect, image("Menus/UI/ButtonWide", color, sliced=ends("Menus/UI/ButtonWide", height)),
                button(call(root, "ConsentDialogue", method)), children=[label("Label", caption, 36)])


def link_button(root, name, caption, method, rect, height):
    return node(name, rect, image("Menus/UI/Badge", INK, sliced=ends("Menus/UI/Badge", height)),
                button(call(root, "ConsentDialogue", method)), children=[label("Label", caption, 26, color=LINK)])


def dialogue(orientation):
    root = f"Consent-Dialogue ({orientation})"
    if orientation == "Landscape":
        reference, box_size = [1280, 720], (940, 560)
        title = [node("Glyph", top(-172, 30, 64, 64), image("Menus/Icons/Privacy", GOLD, raycast=False,
                                                            preserve_aspect=True)),
                 label("Title", "YOUR PRIVACY", 46, color=GOLD, rect=top(40, 28, 400, 68))]
        body = label("Body", BODY_TEXT, 28, align="UpperCenter", color=BODY, rect=top(0, 120, 820, 200))
        links = [link_button(root, "PrivacyButton", "Privacy Policy", "OpenPrivacyURL", top(-170, 340, 300, 52), 52),
                 link_button(root, "TermsButton", "Terms of Service", "OpenTermsofServiceURL",
                             top(170, 340, 300, 52), 52)]
        actions = [action_button(root, "CloseButton", "CLOSE", BLUE, "CloseConsentDialogue",
                                 bottom(-160, 36, 280, 84), 84),
                   action_button(root, "AcceptButton", "ACCEPT", ORANGE, "AcceptConsentStatus",
                                 bottom(160, 36, 280, 84), 84)]
    else:
        reference, box_size = [720, 1280], (640, 1060)
        title = [node("Glyph", top(0, 44, 104, 104), image("Menus/Icons/Privacy", GOLD, raycast=False,
                                                           preserve_aspect=True)),
                 label("Title", "YOUR PRIVACY", 50, color=GOLD, rect=top(0, 160, 560, 72))]
        body = label("Body", BODY_TEXT, 31, align="UpperCenter", color=BODY, rect=top(0, 256, 560, 340))
        links = [link_button(root, "PrivacyButton", "Privacy Policy", "OpenPrivacyURL", top(0, 610, 380, 60), 60),
                 link_button(root, "TermsButton", "Terms of Service", "OpenTermsofServiceURL",
                             top(0, 686, 380, 60), 60)]
        # The answer that keeps the player's choice is the one nearest the thumb.
        actions = [action_button(root, "AcceptButton", "ACCEPT", ORANGE, "AcceptConsentStatus",
                                 bottom(0, 148, 440, 96), 96),
                   action_button(root, "CloseButton", "CLOSE", BLUE, "CloseConsentDialogue",
                                 bottom(0, 36, 440, 96), 96)]
    box = node("Box", Rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=box_size),
               image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=title + [body] + links + actions)
    cover = node("Cover", Rect((0, 0), (1, 1)), image(None, "#000000c8"))
    return node(root, None,
                {"type": "Canvas", "referenceResolution": reference, "sortingOrder": 900},
                Rect((0, 0), (1, 1)).components()[0],
                {"type": "ConsentDialogue"},
                children=[cover, box])


if __name__ == "__main__":
    folder = os.path.join(repo_root(), "assets", "Resources", *PREFABS.split("/"))
    for o in ("Landscape", "Portrait"):
        write_scene(os.path.join(folder, f"Consent-Dialogue ({o}).json"), [dialogue(o)])
