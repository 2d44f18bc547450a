"""Writes the player selection screen, assets/scenes/PlayerSelection.json.

Landscape: the character's portrait on the left between the two arrows, its name and
attribute bars on the right, Back / rewarded video / Play along the bottom. Portrait:
the same pieces stacked. The coin balance sits top right, leaving the corner itself
free for the store's round button.

Positions are top-left boxes (x, y, w, h) in canvas units, one for each orientation.
"""
import json
import os

from widgets import PANEL_CORNERS, theme_background, store_button, store_template, Rect, button, call, camera, canvas, ends, \
    image, label, node, repo_root, write_scene

NAVY = "#16213ee6"
ORANGE = "#ff8c1aff"
BLUE = "#3b82f6ff"
DISABLED = "#6b7280ff"
COIN = "#ffd166ff"
BAR_BACK = "#0f172aff"

SCREEN = "PlayerSelection"
COMPONENT = "LUD_PlayerSelection"

def attributes(template):
    """The bars of a character (0..100), read from its gameplay template
    (Resources/Characters/<template>.json): jump force, spin speed, and how steady the spin
    stays once the button is let go (the idle damping)."""
    path = os.path.join(repo_root(), "assets", "Resources", "Characters", template + ".json")
    with open(path, encoding="utf-8") as f:
        handle = next(c for c in json.load(f)["components"] if c["type"] == "PlayerHandle")
    def bar(value):
        return max(0, min(100, round(value)))
    return [bar((handle["JumpSpeed"] - 400) / 5), bar(handle["RotateSpeed"] * 1.5),
            bar(handle.get("IdleAngularDamping", 0) * 20)]


# The characters, in save-file order.
CHARACTERS = [
    dict(PlayerName="Trooper", PlayerInfo="", Attributes=attributes("Soldier"), PurchaseType="None",
         VirtualItemPrice=0, LevelRequired=0),
    dict(PlayerName="Commando", PlayerInfo="Reach level 2 to unlock", Attributes=attributes("Soldier2"),
         PurchaseType="LevelBased", VirtualItemPrice=0, LevelRequired=2),
    dict(PlayerName="Paratrooper", PlayerInfo="Unlock for 300 coins", Attributes=attributes("Soldier3"),
         PurchaseType="VirtualItem", VirtualItemPrice=300, LevelRequired=0),
]
ATTRIBUTES = ["Jump", "Spin", "Steady"]


def box(landscape, portrait):
    """A rectangle anchored at its parent's top left, in both orientations."""
    def r(b):
        x, y, w, h = b
        return Rect((0, 0), (0, 0), (0, 0), pos=(x, y), size=(w, h))
    out = r(landscape)
    out.portrait = r(portrait)
    return out


def tap(method, arg=None):
    return call(SCREEN, COMPONENT, method, arg)


def icon(name, sprite, land, port, color="#ffffffff"):
    return node(name, box(land, port), image(sprite, color, raycast=False, preserve_aspect=True))


def portrait_panel():
    troopers = [node("Trooper%d" % (i + 1), box((40, 16, 360, 360), (60, 16, 360, 360)),
                     image("Menus/Characters/Trooper%d" % (i + 1), "#ffffffff", raycast=False, preserve_aspect=True),
                     active=(i == 0))
                for i in range(len(CHARACTERS))]
    lock = node("LockCanvas", box((40, 16, 360, 360), (60, 16, 360, 360)), image(None, "#0b1220a6", raycast=False),
                children=[icon("LockGlyph", "Menus/Icons/Lock", (100, 100, 160, 160), (100, 100, 160, 160))],
                active=False)
    info = node("PlayerInfoObject", box((20, 382, 400, 48), (40, 382, 400, 48)),
                image("Menus/UI/Badge", "#0f172aee", raycast=False, sliced=ends("Menus/UI/Badge", 48)),
                children=[label("PlayerInfoText", "", 24)], active=False)
    return node("PortraitPanel", box((150, 140, 440, 440), (120, 240, 480, 440)),
                image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS),
                children=troopers + [lock, info])


def arrow(name, glyph, method, land, port):
    return node(name, box(land, port), image("Menus/UI/ButtonRound", BLUE), button(tap(method)),
                children=[icon("Glyph", glyph, (20, 20, 56, 56), (20, 20, 56, 56))])


def attribute_row(i, title):
    y = 120 + i * 70
    yp = 100 + i * 62
    return node("Attribute%d" % (i + 1), box((30, y, 400, 48), (40, yp, 560, 48)), children=[
        label("Label", title, 28, align="MiddleLeft", rect=box((0, 0, 100, 48), (0, 0, 120, 48))),
        node("BarBack", box((110, 8, 290, 32), (130, 8, 430, 32)), image("Menus/UI/Bar", BAR_BACK, raycast=False, sliced=ends("Menus/UI/Bar", 32))),
        node("Fill", box((110, 8, 290, 32), (130, 8, 430, 32)),
             image("Menus/UI/Bar", ORANGE, raycast=False, fill_method="Horizontal", fill_amount=0.5,
                   sliced=ends("Menus/UI/Bar", 32))),
    ])


def info_panel():
    purchase = node("PurchaseButton", box((95, 330, 280, 80), (160, 300, 320, 80)),
                    image("Menus/UI/ButtonWide", ORANGE, sliced=ends("Menus/UI/ButtonWide", 80)),
                    button(tap("PurchasePlayer", "VirtualItem")),
                    children=[icon("CoinIcon", "Menus/Icons/Coin", (26, 16, 48, 48), (30, 16, 48, 48)),
                              label("Caption", "Unlock", 30, rect=box((70, 0, 120, 80), (80, 0, 130, 80))),
                              label("PurchaseAmount", "300", 32, color=COIN, align="MiddleLeft",
                                    rect=box((190, 0, 80, 80), (212, 0, 96, 80)))],
                    active=False)
    return node("InfoPanel", box((736, 140, 470, 440), (40, 700, 640, 400)),
                image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS),
                children=[label("PlayerName", CHARACTERS[0]["PlayerName"], 48,
                                 rect=box((20, 24, 430, 70), (20, 20, 600, 70)))]
                + [attribute_row(i, t) for i, t in enumerate(ATTRIBUTES)] + [purchase])


def wide_button(name, sprite_color, glyph, caption, method, land, port, active=True, caption_color="#ffffffff"):
    height = min(land[3], port[3])
    return node(name, box(land, port), image("Menus/UI/ButtonWide", sprite_color,
                                             sliced=ends("Menus/UI/ButtonWide", height)), button(tap(method)),
                children=[icon("Glyph", glyph, (24, 20, 48, 48), (20, 20, 48, 48)),
                          label("Text", caption, 36, color=caption_color,
                                rect=Rect((0, 0), (1, 1), pos=(30, 0), size=(-70, 0)))],
                active=active)


def coin_label():
    # Kept up to date also when the coin store sells something.
    node_ = label("CoinsAmount", "0", 34, color=COIN, rect=Rect((0, 0), (1, 1), pos=(30, 0), size=(-74, 0)))
    node_["components"].append({"type": "CoinBalanceLabel"})
    return node_


def balance():
    return node("CoinBalance", box((920, 30, 220, 72), (404, 36, 188, 72)),
                image("Menus/UI/Badge", "#0f172ae6", raycast=False, sliced=ends("Menus/UI/Badge", 72)),
                children=[icon("CoinIcon", "Menus/Icons/Coin", (14, 10, 52, 52), (12, 10, 52, 52)),
                          # Kept up to date also when the coin store sells something.
                          coin_label()])


def screen():
    players = [dict(c, PlayerObject="Canvas/PortraitPanel/Trooper%d" % (i + 1)) for i, c in enumerate(CHARACTERS)]
    ui = {
        "PlayerName": "Canvas/InfoPanel/PlayerName",
        "PlayerInfoText": "Canvas/PortraitPanel/PlayerInfoObject/PlayerInfoText",
        "PlayerInfoObject": "Canvas/PortraitPanel/PlayerInfoObject",
        "CoinsAmount": "Canvas/CoinBalance/CoinsAmount",
        "PurchaseButton": "Canvas/InfoPanel/PurchaseButton",
        "PurchaseAmount": "Canvas/InfoPanel/PurchaseButton/PurchaseAmount",
        "AtrributeFillBars": ["Canvas/InfoPanel/Attribute%d/Fill" % (i + 1) for i in range(len(ATTRIBUTES))],
        "PlayLevel": "Canvas/NextButton",
        "NextPlayer": "Canvas/NextPlayer",
        "PreviousPlayer": "Canvas/PreviousPlayer",
    }
    selection = node(SCREEN, None, {
        "type": COMPONENT, "PreviousScene": "LevelSelection", "NextScene": "GamePlay", "EnableLoadingScreen": True,
        "SelectionUI": ui, "Players": players, "LockCanvas": "Canvas/PortraitPanel/LockCanvas",
        "RewardedVideoButton": "Canvas/RewardedVideoButton"})
    # A dark copy just below keeps the title readable on a bright theme, as on the other screens.
    title = node("Title", box((240, 28, 640, 84), (20, 140, 680, 84)), children=[
        label("Shadow", "Choose Your Trooper", 56, color="#00000099", rect=Rect((0, 0), (1, 1), pos=(3, 4))),
        label("Text", "Choose Your Trooper", 56),
    ])
    return [
        camera(),
        selection,
        canvas("Canvas", theme_background(), title, balance(), portrait_panel(),
               arrow("PreviousPlayer", "Menus/Icons/Back", "SelectPrevious", (36, 312, 96, 96), (12, 412, 96, 96)),
               arrow("NextPlayer", "Menus/Icons/Next", "SelectNext", (608, 312, 96, 96), (612, 412, 96, 96)),
               info_panel(),
               wide_button("BackButton", BLUE, "Menus/Icons/Back", "Back", "BackButton",
                           (40, 608, 260, 84), (24, 1164, 200, 84)),
               wide_button("RewardedVideoButton", "#22a06bff", "Menus/Icons/Video", "+100", "WatchVideo",
                           (510, 608, 260, 84), (240, 1164, 216, 84), active=False),
               wide_button("NextButton", ORANGE, "Menus/Icons/Play", "Play", "NextButton",
                           (980, 608, 260, 84), (472, 1164, 224, 84)),
               store_button("/Canvas/StoreButton")),
        store_template(),
    ]


if __name__ == "__main__":
    write_scene(os.path.join(repo_root(), "assets", "scenes", "PlayerSelection.json"), screen())
