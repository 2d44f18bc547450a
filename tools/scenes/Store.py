"""Writes the coin store's template, assets/Resources/Menus/Store.json.

The store object carries its own canvas, drawn above the scenes' canvases (and below the
screen fader), so the panel covers whichever scene opened it. Four item cards in a row
on a landscape screen, two by two on a portrait one.

Only items with a use in play are sold (the game reads the shield and the parachute in
play); each card says what its item does.
"""
import os

from widgets import PANEL_CORNERS, Rect, button, call, centered, ends, fill, image, label, node, repo_root, write_scene

NAVY = "#16213ee6"
ORANGE = "#ff8c1aff"
BLUE = "#3b82f6ff"
DANGER = "#e5484dff"
DISABLED = "#6b7280ff"
COIN = "#ffd166ff"

ITEMS = [
    # name, description, identifier, currency, price, picture
    ("Shield", "Takes one crash in every try: back on the last deck.", "shield", "Coins", 800, "Menus/Store/Item2"),
    ("Parachute", "Slows one fall in every try into a soft landing.", "parachute", "Coins", 1200,
     "Menus/Store/Item3"),
]

CARD_W, CARD_H = 230, 330
CARD_W_P, CARD_H_P = 280, 360


def card_rect(i):
    # Landscape: one row across the middle of the box; portrait: two by two.
    x = (i - (len(ITEMS) - 1) / 2) * (CARD_W + 20)
    col, row = i % 2, i // 2
    xp = (col - 0.5) * (CARD_W_P + 24)
    rows = (len(ITEMS) + 1) // 2
    yp = (row - (rows - 1) / 2) * (CARD_H_P + 24) + 40
    return centered(CARD_W, CARD_H, x, 0, portrait=centered(CARD_W_P, CARD_H_P, xp, yp))


def item_card(i, item):
    # The texts and picture are filled in from the item by the store at creation; the same
    # values here keep the file readable on its own.
    name, description, _, currency, price, picture = item
    buyable = currency == "Coins"
    price_icon = "Menus/Icons/Coin" if buyable else "Menus/Icons/Star"
    return node(
        "Item%d" % (i + 1), card_rect(i),
        image("Menus/UI/PanelTall", BLUE if buyable else DISABLED, sliced=PANEL_CORNERS), button(),
        children=[
            node("Icon", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 24), size=(128, 128),
                              portrait=Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 28), size=(150, 150))),
                 image(picture, "#ffffffff", raycast=False, preserve_aspect=True)),
            label("Name", name, 26, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 154), size=(-20, 40),
                                              portrait=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 180), size=(-20, 40)))),
            # What it does in play, in the card's own words (the store itself shows no description).
            label("Use", description, 18, color="#e6edf5ff",
                  rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 196), size=(-24, 60),
                            portrait=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 222), size=(-24, 60)))),
            # The price row: badge, currency glyph and the "Price" text, all direct children.
            node("PriceBadge", Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -18), size=(190, 64)),
                 image("Menus/UI/Badge", "#0f172aff", raycast=False, sliced=ends("Menus/UI/Badge", 64))),
            node("PriceIcon", Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(-64, -28), size=(44, 44)),
                 image(price_icon, "#ffffffff" if buyable else "#d1d5dbff", raycast=False)),
            label("Price", str(price), 28, color=COIN if buyable else "#d1d5dbff",
                  rect=Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(22, -18), size=(130, 64))),
        ])


def store():
    items = [{"Name": n, "Description": d, "Identifier": ident, "Currency": cur, "Price": price, "Icon": icon,
              "ItemButton": "Store/StorePanel/Box/Items/Item%d" % (i + 1)}
             for i, (n, d, ident, cur, price, icon) in enumerate(ITEMS)]
    box = node(
        "Box", centered(1060, 620, portrait=centered(660, 1120)),
        # Opaque, like the menus' dialogs: the screen below stays out of the way.
        image("Menus/UI/Panel", "#16213eff", sliced=PANEL_CORNERS),
        children=[
            label("Title", "STORE", 56, color=COIN, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 28), size=(-360, 80),
                                                  portrait=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 36), size=(-40, 80)))),
            node("Balance", Rect((1, 0), (1, 0), (1, 0), pos=(-36, 36), size=(220, 72),
                                 portrait=Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 128), size=(240, 72))),
                 image("Menus/UI/Badge", "#0f172aff", raycast=False, sliced=ends("Menus/UI/Badge", 72)),
                 children=[
                     node("CoinIcon", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(14, 0), size=(52, 52)),
                          image("Menus/Icons/Coin", raycast=False)),
                     label("Coins", "0", 34, color=COIN, rect=Rect((0, 0), (1, 1), pos=(28, 0), size=(-70, 0))),
                 ]),
            node("Items", fill(), children=[item_card(i, it) for i, it in enumerate(ITEMS)]),
            node("CloseButton", Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -30), size=(300, 84),
                                     portrait=Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -40), size=(360, 96))),
                 image("Menus/UI/ButtonWide", DANGER, sliced=ends("Menus/UI/ButtonWide", 84)),
                 button(call("Store", "LUD_StoreManager", "CloseStore")),
                 children=[
                     node("Glyph", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(28, 0), size=(52, 52)),
                          image("Menus/Icons/Back", raycast=False)),
                     label("Text", "Close", 38, rect=Rect((0, 0), (1, 1), pos=(26, 0), size=(-60, 0))),
                 ]),
        ])
    panel = node("StorePanel", fill(), image(None, "#000000b3"), children=[box], active=False)
    return node("Store", None,
                {"type": "Canvas", "sortingOrder": 100},
                fill().components()[0],
                {"type": "LUD_StoreManager", "VirtualItems": items, "StorePanel": "Store/StorePanel",
                 "Coins": "Store/StorePanel/Box/Balance/Coins"},
                children=[panel])


if __name__ == "__main__":
    write_scene(os.path.join(repo_root(), "assets", "Resources", "Menus", "Store.json"), [store()])
