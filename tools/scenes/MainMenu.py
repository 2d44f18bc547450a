#!/usr/bin/env python3
"""Writes assets/scenes/MainMenu.json: the menu hub (modes, settings, sharing and links,
the theme picker with its purchase panels, the exit panel).

Landscape 1280x720: emblem and the two mode buttons on the left, the theme picker on the
right, the round buttons along the bottom, exit top left, the coin balance top right
(the 96x96 corner beside it stays free for the store button).
Portrait 720x1280: everything in one column, the round buttons in the bottom rows.
"""
import os

from widgets import PANEL_CORNERS, store_button, store_template, Rect, button, call, camera, canvas, centered, ends, fill, image, \
    label, node, repo_root, text, write_scene

MENU = "/MainMenu"
NAVY, ORANGE, BLUE, DANGER, WHITE, GOLD = "#16213ee6", "#ff8c1aff", "#3b82f6ff", "#e5484dff", "#ffffffff", "#ffd166ff"


def tap(method, arg=None):
    return button(call(MENU, "LUD_MainMenu", method, arg))


def top_left(x, y, w, h, portrait=None):
    return Rect((0, 0), (0, 0), (0, 0), pos=(x, y), size=(w, h), portrait=portrait)


def top_right(x, y, w, h, portrait=None):
    return Rect((1, 0), (1, 0), (1, 0), pos=(x, y), size=(w, h), portrait=portrait)


def bottom_left(x, y, w, h, portrait=None):
    return Rect((0, 1), (0, 1), (0, 1), pos=(x, y), size=(w, h), portrait=portrait)


def bottom_right(x, y, w, h, portrait=None):
    return Rect((1, 1), (1, 1), (1, 1), pos=(x, y), size=(w, h), portrait=portrait)


def icon(glyph, size, x=0, y=0, color=WHITE):
    return node("Icon", centered(size, size, x, y), image("Menus/Icons/" + glyph, color, raycast=False,
                                                           preserve_aspect=True))


def wide_button(name, rect, color, glyph, caption, method):
    """A 4:1 rounded button with its glyph on the left and a caption."""
    h = rect.values["sizeDelta"][1]
    heights = [h] + ([rect.portrait.values["sizeDelta"][1]] if rect.portrait else [])
    return node(name, rect, image("Menus/UI/ButtonWide", color, sliced=ends("Menus/UI/ButtonWide", min(heights))),
                tap(method), children=[
        node("Icon", Rect((0, 0.5), (0, 0.5), pos=(h * 0.55, 0), size=(h * 0.6, h * 0.6)),
             image("Menus/Icons/" + glyph, WHITE, raycast=False, preserve_aspect=True)),
        label("Label", caption, int(h * 0.42), rect=Rect((0, 0), (1, 1), pos=(h * 0.35, 0), size=(-h * 0.9, 0))),
    ])


def round_button(name, glyph, method, color=BLUE, rect=None, arg=None):
    # Inside a grid the grid places the button; the rectangle only has to exist.
    return node(name, rect or centered(84, 84), image("Menus/UI/ButtonRound", color), tap(method, arg), children=[icon(glyph, 46)])


def dialog(name, title, body, buttons, body_name="Message"):
    """A modal panel: a dim cover that takes every tap, a navy box, a title, a message and
    a row of buttons. Hidden until the menu shows it."""
    return node(name, fill(), image(None, "#000000a8"), active=False, children=[
        node("Box", centered(640, 400, portrait=centered(600, 400)), image("Menus/UI/Panel", "#16213eff", sliced=PANEL_CORNERS), children=[
            label("Title", title, 46, color=GOLD, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 30), size=(-40, 64))),
            label(body_name, body, 32, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 120), size=(-80, 110))),
        ] + buttons),
    ])


def dialog_button(name, caption, color, method, x):
    return node(name, Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(x, -36), size=(240, 72)),
                image("Menus/UI/ButtonWide", color, sliced=ends("Menus/UI/ButtonWide", 72)), tap(method),
                children=[label("Label", caption, 32)])


def theme_button(n, x, y, px, py):
    """Theme n's thumbnail; themes 1-3 carry a price badge with a coin inside."""
    kids = []
    if n:
        price = {1: 1000, 2: 2500, 3: 5000}[n]
        kids.append(node(f"Price{n}", Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -6), size=(132, 40)),
                         image("Menus/UI/Badge", NAVY, raycast=False, sliced=ends("Menus/UI/Badge", 40)), children=[
            node("Coin", Rect((0, 0.5), (0, 0.5), pos=(22, 0), size=(30, 30)),
                 image("Menus/Icons/Coin", raycast=False, preserve_aspect=True)),
            label("Amount", str(price), 24, color=GOLD, rect=Rect((0, 0), (1, 1), pos=(16, 0), size=(-40, 0))),
        ]))
        kids.append(node("Lock", Rect((1, 0), (1, 0), (1, 0), pos=(-6, 6), size=(34, 34)),
                         image("Menus/Icons/Lock", WHITE, raycast=False, preserve_aspect=True)))
    return node(f"Theme{n}", centered(192, 108, x, y, portrait=centered(192, 108, px, py)),
                image(f"Menus/Backgrounds/Theme{n}Thumb"), tap("ThemeCheck", n), children=kids)


def main_menu():
    # The coin badges sit inside their theme buttons: Highlight goes to a badge's parent.
    themes = node("ThemePicker", centered(480, 340, 310, 20, portrait=centered(480, 340, 0, 250)),
                  image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
        label("Title", "BACKGROUND", 34, color=GOLD, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 14), size=(-40, 48))),
        node("Buttons", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 76), size=(420, 240)), children=[
            theme_button(0, -108, -62, -108, -62),
            theme_button(1, 108, -62, 108, -62),
            theme_button(2, -108, 62, -108, 62),
            theme_button(3, 108, 62, 108, 62),
        ]),
        # A frame around the chosen theme, with a tick in its corner; the menu moves it into
        # that theme's button.
        node("Highlight", Rect((0, 0), (1, 1), size=(18, 18)), image("Menus/UI/Frame", ORANGE, raycast=False, sliced=0.32),
             children=[node("Tick", Rect((0, 0), (0, 0), (0, 0), pos=(4, 4), size=(38, 38)),
                            image("Menus/Icons/Check", GOLD, raycast=False, preserve_aspect=True))]),
    ])

    coins = node("CoinBalance", top_right(-136, 32, 220, 72),
                 image("Menus/UI/Badge", NAVY, raycast=False, sliced=ends("Menus/UI/Badge", 72)), children=[
        node("CoinIcon", Rect((0, 0.5), (0, 0.5), pos=(40, 0), size=(54, 54)),
             image("Menus/Icons/Coin", raycast=False, preserve_aspect=True)),
        node("CoinsText", Rect((0, 0), (1, 1), pos=(30, 0), size=(-92, 0)),
             dict(text("0", 36, "MiddleCenter", GOLD), raycastTarget=False)),
    ])

    # Round buttons in rows laid out by the grid: buttons the configuration hides leave
    # no hole.
    def grid(cell, gap, columns=0):
        return {"type": "GridLayout", "cellSize": [cell, cell], "spacing": [gap, gap], "columns": columns}

    tools = node("Tools", bottom_left(24, -24, 6 * 84 + 5 * 14, 84,
                                      portrait=Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -28),
                                                    size=(6 * 84 + 5 * 14, 84))),
                 grid(84, 14), children=[
        round_button("SettingsButton", "Settings", "OpenSettingsScreen"),
        round_button("ShareButton", "Share", "ShareGame"),
        round_button("RateButton", "Rate", "RateGame"),
        round_button("MoreGamesButton", "MoreGames", "OpenMoreGames"),
        round_button("PrivacyButton", "Privacy", "PrivacyDialogue"),
        round_button("ResetButton", "Reset", "ResetGame", DANGER),
    ])
    socials = node("Socials", bottom_right(-24, -24, 3 * 84 + 2 * 14, 84,
                                           portrait=Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -120),
                                                         size=(3 * 84 + 2 * 14, 84))),
                   grid(84, 14), children=[
        round_button("FacebookButton", "SocialLike", "LikeUs", "#1877f2ff"),
        round_button("YoutubeButton", "SocialVideo", "Youtube", DANGER),
        round_button("InstagramButton", "SocialPhoto", "Instagram", "#c13584ff"),
    ])

    title = node("Title", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 22), size=(700, 86),
                               portrait=Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 128), size=(680, 76))), children=[
        label("Shadow", "TRAMPOLINE TROOPER", 50, color="#0b1020c0",
              rect=Rect((0, 0), (1, 1), pos=(3, 4))),
        label("Text", "TRAMPOLINE TROOPER", 50),
    ])

    ui_canvas = canvas("Canvas",
        node("Background", fill(), image("Menus/Backgrounds/Theme0", raycast=False), {"type": "ThemeBackground"}),
        title,
        node("Emblem", centered(200, 200, -330, -130, portrait=centered(200, 200, 0, -322)),
             image("Menus/Logo", raycast=False, preserve_aspect=True)),
        wide_button("PlayButton", centered(420, 105, -330, 40, portrait=centered(480, 120, 0, -140)), ORANGE,
                    "Play", "PLAY", "PlayLevelsMode"),
        wide_button("SurvivalButton", centered(420, 105, -330, 168, portrait=centered(480, 120, 0, 0)), BLUE,
                    "Survival", "SURVIVAL", "PlaySurvivalMode"),
        themes,
        round_button("ExitButton", "Exit", "OpenExitScreen", DANGER, top_left(24, 24, 84, 84)),
        coins,
        store_button("/Canvas/StoreButton"),
        tools,
        socials,
        dialog("BuyThemePanel", "NEW THEME", "Buy this theme for 1000 coins?", [
            dialog_button("BuyButton", "BUY", ORANGE, "BuyBtnFunc", -136),
            dialog_button("CancelButton", "CANCEL", BLUE, "CloseBuyThemePanel", 136),
        ]),
        dialog("NotEnoughCoinsPanel", "NOT ENOUGH COINS", "You need 1000 coins to buy this item. You have 0.", [
            dialog_button("CloseButton", "CLOSE", BLUE, "CloseNotEnoughCoinsPanel", 0),
        ]),
        dialog("ExitScreen", "EXIT", "Leave the game?", [
            dialog_button("YesButton", "YES", DANGER, "ExitGame", -136),
            dialog_button("NoButton", "NO", BLUE, "CloseExitScreen", 136),
        ]),
        node("SettingsPanel", None, template="UI/SettingsPanel"),
    )

    c = "Canvas/"
    menu = node("MainMenu", None, {
        "type": "LUD_MainMenu",
        "NextScene": "LevelSelection",
        "SurvivalModeScene": "GamePlay",
        # Level selection is a menu: the loading screen comes later, before gameplay.
        "EnableLoadingScreen": False,
        "CurrentScene": "MainMenu",
        "FadeDuration": 0.5,
        "EnableIconAd": True,
        "EnableVideoAd": True,
        "SettingsScreen": c + "SettingsPanel",
        "ExitScreen": c + "ExitScreen",
        "Coins": c + "CoinBalance/CoinsText",
        "BuybtnDefault": c + "ThemePicker/Buttons/Theme0",
        "Buybtn1Coin": c + "ThemePicker/Buttons/Theme1/Price1",
        "Buybtn2Coin": c + "ThemePicker/Buttons/Theme2/Price2",
        "Buybtn3Coin": c + "ThemePicker/Buttons/Theme3/Price3",
        "Highlight": c + "ThemePicker/Highlight",
        "BuyThemePanel": c + "BuyThemePanel",
        "NotEnoughCoinsPanel": c + "NotEnoughCoinsPanel",
        "MainMenuUI": {
            "RateUs": c + "Tools/RateButton",
            "MoreGames": c + "Tools/MoreGamesButton",
            "Reset": c + "Tools/ResetButton",
            "Facebook": c + "Socials/FacebookButton",
            "Youtube": c + "Socials/YoutubeButton",
            "Instagram": c + "Socials/InstagramButton",
        },
        "BuyThemeText": c + "BuyThemePanel/Box/Message",
        "NotEnoughCoinsText": c + "NotEnoughCoinsPanel/Box/Message",
    })
    return [menu, camera("#0b1020ff"), ui_canvas, node("SFXController", None, template="Audio/SFXController"),
            store_template()]


if __name__ == "__main__":
    write_scene(os.path.join(repo_root(), "assets", "scenes", "MainMenu.json"), main_menu())
