"""Small builders for the scene files of the menu screens.

A scene file is JSON: a list of objects, each with a name, optional tag and active flag,
its components (a "type" and the designers' field values) and its children. These
helpers keep the screens' generators short and alike. Coordinates follow the interface:
anchors are fractions of the parent (0, 0 top left, y down), sizes in canvas units of a
1280x720 layout (720x1280 in portrait).

    node("Play", Rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(360, 96)),
         image("Menus/UI/Button", "#3b82f6ff"), button(call("/MainMenu", "LUD_MainMenu", "PlayLevelsMode")),
         children=[label("Text", "PLAY", 44)])
"""
import json
import os


class Rect:
    """A RectTransform, with the values to use on a portrait screen when they differ."""

    def __init__(self, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0), portrait=None):
        self.values = {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                       "anchoredPosition": list(pos), "sizeDelta": list(size)}
        self.portrait = portrait  # another Rect, or None

    def components(self):
        out = [dict(type="RectTransform", **self.values)]
        if self.portrait is not None:
            out.append(dict(type="PortraitRect", **self.portrait.values))
        return out


def fill():
    """Covers the parent."""
    return Rect((0, 0), (1, 1))


def centered(w, h, x=0, y=0, portrait=None):
    return Rect((0.5, 0.5), (0.5, 0.5), pos=(x, y), size=(w, h), portrait=portrait)


def node(name, rect=None, *components, children=(), active=True, tag=None, template=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if template:
        o["template"] = template
    comps = (rect.components() if rect is not None else []) + [c for c in components if c]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = list(children)
    return o


# The rounded shapes, drawn sliced so that their corners keep their shape at any size:
# picture size and border (left, top, right, bottom) in picture pixels. The borders take
# the corner arcs whole (and the raised button's lip); what lies between them is uniform.
SLICED = {
    "Menus/UI/ButtonWide": ((512, 128), (48, 48, 48, 58)),
    "Menus/UI/Panel": ((768, 512), (52, 52, 52, 52)),
    "Menus/UI/PanelTall": ((512, 768), (52, 52, 52, 52)),
    "Menus/UI/Bar": ((512, 64), (32, 32, 32, 32)),
    "Menus/UI/Frame": ((256, 256), (48, 48, 48, 48)),
    "Menus/UI/Badge": ((256, 96), (48, 48, 48, 48)),
}

# Canvas units per picture pixel of a panel's corners: a 26-unit radius on every panel.
PANEL_CORNERS = 0.5


def ends(sprite, height):
    """The border scale that gives a shape `height` canvas units tall the ends its picture
    has: buttons, bars and badges stay pills at any width."""
    return height / SLICED[sprite][0][1]


def image(sprite=None, color="#ffffffff", raycast=True, fill_method=None, fill_amount=None, preserve_aspect=False,
          sliced=None):
    """sliced: for one of the SLICED shapes, the canvas units one picture pixel of its border
    takes (PANEL_CORNERS, or ends(sprite, height))."""
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced is not None:
        if sprite not in SLICED:
            raise ValueError(f"{sprite} has no slicing border")
        c["imageType"] = "Sliced"
        c["border"] = list(SLICED[sprite][1])
        c["borderScale"] = round(sliced, 4)
    if not raycast:
        c["raycastTarget"] = False
    if fill_method:
        c["fillMethod"] = fill_method
        c["fillAmount"] = 1 if fill_amount is None else fill_amount
    if preserve_aspect:
        c["preserveAspect"] = True
    return c


def text(value, size=32, align="MiddleCenter", color="#ffffffff"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color}


def call(target, component, method, arg=None):
    """One tap action: an operation of a component on the object at `target`."""
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(*actions, interactable=True):
    c = {"type": "Button", "onClick": list(actions)}
    if not interactable:
        c["interactable"] = False
    return c


def label(name, value, size=32, align="MiddleCenter", color="#ffffffff", rect=None):
    """A text that covers its parent and lets taps through."""
    t = text(value, size, align, color)
    t["raycastTarget"] = False
    return node(name, rect or fill(), t)


def canvas(name, *children, sorting=0):
    return node(name, None, {"type": "Canvas", "sortingOrder": sorting}, fill().components()[0],
                children=children)


def camera(color="#101828ff"):
    return node("MainCamera", None, {"type": "Camera", "backgroundColor": color}, tag="MainCamera")


def write_scene(path, objects):
    """Writes the scene file (stable formatting, so a regenerated file diffs cleanly)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": list(objects)}, f, indent=2)
        f.write("\n")


def repo_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def store_button(path):
    """The round coin-store button of the top-right corner; `path` is this object's own path
    in the scene (the store outlives the scene that made it, so the button opens it through
    a StoreOpener of its own). Put store_template() in the same scene."""
    return node("StoreButton", Rect((1, 0), (1, 0), pivot=(1, 0), pos=(-24, 20), size=(96, 96)),
                image("Menus/UI/ButtonRound", "#ff8c1aff"), button(call(path, "StoreOpener", "Open")),
                {"type": "StoreOpener", "StopTime": True},
                children=[node("Icon", centered(56, 56), image("Menus/Icons/Store", raycast=False, preserve_aspect=True))])


def store_template():
    """The coin store; the first scene that brings it keeps it for the whole run."""
    return node("Store", None, template="Menus/Store")


def theme_background():
    """The picture of the background theme the player chose, in the screen's orientation."""
    return node("Background", fill(), image("Menus/Backgrounds/Theme0", raycast=False), {"type": "ThemeBackground"})
