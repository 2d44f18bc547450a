#!/usr/bin/env python3
"""Writes the view templates of the cross-promotion image advertisements, in both
orientations, under assets/Resources/TolvarInteractive/Vantrel/TolvarAds/Prefabs/:
{Landscape,Portrait}/{IconAd,BannerAd,InterstitialAd,NativeAd,InterstitialVideoAd,VideoAd,NativeVideoAd}.json.

Each template is a canvas above the menus whose root carries the view component, wired to
its widgets. The pictures (icon, still image) are filled in by code; the templates hold the
frames, the rating bar, the "PLAY" download control and, on the interstitial, the close
control with its ring. Places are chosen to sit in the main menu's free corners:
  icon: landscape top left under the exit button, portrait top right under the store;
  banner: landscape bottom right beside the round buttons, portrait above them;
  interstitial: the whole screen; native: a card in the middle of the screen.
The video views carry a video player on their root that draws into their video surface;
its picture is made by the player. The interstitial video adds the loading panel, the
countdown, the replay control and a ring that empties as the video plays; the small video
sits where the icon does (a muted clip with the game's name), the native video is the
native card with a video in place of the still image.
"""
import os

from widgets import PANEL_CORNERS, Rect, button, centered, ends, fill, image, label, node, repo_root, write_scene

NAVY, ORANGE, GOLD, WHITE, DIM = "#16213ef2", "#ff8c1aff", "#ffd166ff", "#ffffffff", "#000000d9"
STARS = "TolvarInteractive/Vantrel/TolvarAds/UI/Stars"
CLOSE = "TolvarInteractive/Vantrel/TolvarAds/UI/Close"
SORTING = 60  # above the menus' canvases, below the coin store's


def root(name, view, fields, *children):
    return node(name, None, {"type": "Canvas", "sortingOrder": SORTING}, fill().components()[0],
                dict(type=view, **fields), children=children)


def picture(name, rect, raycast=False):
    # Code gives it its picture before the view is seen.
    return node(name, rect, image(None, WHITE, raycast=raycast, preserve_aspect=True))


def rating(rect, star_h, value_size):
    """The five-star bar (filled by code) and the count beside it."""
    w = star_h * 5
    return node("Rating", rect, children=[
        node("StarsBack", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(0, 0), size=(w, star_h)),
             image(STARS, "#ffffff40", raycast=False)),
        node("StarsFill", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(0, 0), size=(w, star_h)),
             image(STARS, GOLD, raycast=False, fill_method="Horizontal", fill_amount=0.9)),
        label("RateValue", "(45.6K)", value_size, align="MiddleLeft",
              rect=Rect((0, 0), (1, 1), pos=((w + 8) / 2, 0), size=(-(w + 8), 0))),
    ])


def play_button(rect, height, caption="PLAY"):
    return node("Download", rect, image("Menus/UI/ButtonWide", ORANGE, sliced=ends("Menus/UI/ButtonWide", height)),
                button(), children=[
                    node("Glyph", Rect((0, 0.5), (0, 0.5), pos=(height * 0.55, -2), size=(height * 0.5, height * 0.5)),
                         image("Menus/Icons/Play", WHITE, raycast=False, preserve_aspect=True)),
                    label("Label", caption, int(height * 0.44), rect=Rect((0, 0), (1, 1), pos=(height * 0.25, -3))),
                ])


def icon_ad(portrait):
    name = "IconAd"
    rect = (Rect((1, 0), (1, 0), (1, 0), pos=(-24, 226), size=(168, 232)) if portrait
            else Rect((0, 0), (0, 0), (0, 0), pos=(24, 112), size=(168, 232)))
    p = f"{name}/Tile"
    tile = node("Tile", rect, image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS * 0.5), children=[
        picture("Icon", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 12), size=(120, 120))),
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(10, 10), size=(40, 22)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 22)), children=[
                 label("Text", "AD", 14, color="#16213eff")]),
        label("Name", "", 18, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 134), size=(-12, 24))),
        rating(Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 160), size=(110, 18)), 16, 12),
        play_button(Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -8), size=(120, 34)), 34),
    ])
    fields = {"Components": {"Name": f"{p}/Name", "Icon": f"{p}/Icon", "RateStarsFill": f"{p}/Rating/StarsFill",
                             "RateStarsValue": f"{p}/Rating/RateValue", "DownloadBtn": f"{p}/Download"},
              "IconTime": 12}
    return root(name, "TolvarAdsIcon", fields, tile)


def banner_ad(portrait):
    name = "BannerAd"
    rect = (Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -132), size=(680, 104)) if portrait
            else Rect((1, 1), (1, 1), (1, 1), pos=(-16, -14), size=(640, 100)))
    p = f"{name}/Strip"
    strip = node("Strip", rect, image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS * 0.6), children=[
        picture("Icon", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(12, 0), size=(80, 80))),
        label("Name", "", 24, align="MiddleLeft", rect=Rect((0, 0), (1, 0), (0, 0), pos=(104, 10), size=(-330, 30))),
        label("Promo", "", 17, align="MiddleLeft", color="#d7def0ff",
              rect=Rect((0, 0), (1, 0), (0, 0), pos=(104, 42), size=(-330, 24))),
        rating(Rect((0, 1), (0, 1), (0, 1), pos=(104, -12), size=(150, 18)), 16, 12),
        play_button(Rect((1, 0.5), (1, 0.5), (1, 0.5), pos=(-52, 0), size=(150, 52)), 52),
        node("Close", Rect((1, 0), (1, 0), (1, 0), pos=(-8, 8), size=(32, 32)),
             image("Menus/UI/ButtonRound", "#00000066"),
             button({"target": name, "component": "TolvarAdsBanner", "method": "CloseInterstitial"}),
             children=[node("X", centered(16, 16), image(CLOSE, WHITE, raycast=False))]),
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(8, 6), size=(34, 18)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 18)), children=[
                 label("Text", "AD", 12, color="#16213eff")]),
    ])
    fields = {"Components": {"Name": f"{p}/Name", "PromoText": f"{p}/Promo", "Icon": f"{p}/Icon",
                             "RateStarsFill": f"{p}/Rating/StarsFill", "RateStarsValue": f"{p}/Rating/RateValue",
                             "DownloadBtn": f"{p}/Download"}}
    return root(name, "TolvarAdsBanner", fields, strip)


def close_control():
    """The round close control: its ring fills over five seconds, then it can be tapped."""
    return node("Close", Rect((1, 0), (1, 0), (1, 0), pos=(-20, 20), size=(64, 64)), children=[
        node("Ring", fill(), image("Menus/UI/ButtonRound", "#ffffff40", raycast=False)),
        node("RingFill", fill(), image("Menus/UI/ButtonRound", GOLD, raycast=False, fill_method="Radial360",
                                       fill_amount=0)),
        node("Button", Rect((0, 0), (1, 1), size=(-10, -10)), image("Menus/UI/ButtonRound", "#16213eff"),
             button(interactable=False), children=[node("X", centered(26, 26), image(CLOSE, WHITE, raycast=False))]),
    ])


def interstitial_info(portrait):
    """The panel of a full-screen advert beside or below its picture: icon, name, promo text, rating, Play."""
    if portrait:
        return node("Info", Rect((0, 1), (1, 1), (0.5, 1), pos=(0, -60), size=(-60, 560)),
                    image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
            picture("Icon", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 36), size=(168, 168))),
            label("Name", "", 46, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 222), size=(-40, 60))),
            label("Promo", "", 26, color="#d7def0ff", rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 292), size=(-60, 70))),
            rating(Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(-40, 376), size=(260, 40)), 36, 22),
            play_button(Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -40), size=(420, 96)), 96, "PLAY NOW"),
        ])
    return node("Info", Rect((1, 0.5), (1, 0.5), (1, 0.5), pos=(-40, 20), size=(360, 520)),
                image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
        picture("Icon", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 30), size=(150, 150))),
        label("Name", "", 36, rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 196), size=(-30, 48))),
        label("Promo", "", 21, color="#d7def0ff", rect=Rect((0, 0), (1, 0), (0.5, 0), pos=(0, 250), size=(-40, 80))),
        rating(Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(-30, 344), size=(200, 30)), 28, 18),
        play_button(Rect((0.5, 1), (0.5, 1), (0.5, 1), pos=(0, -28), size=(290, 80)), 80, "PLAY NOW"),
    ])


def interstitial_ad(portrait):
    name = "InterstitialAd"
    p = f"{name}/Screen"
    if portrait:
        main = picture("AdImage", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 150), size=(680, 383)))
        info = interstitial_info(True)
    else:
        main = picture("AdImage", Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(40, -40), size=(800, 450)))
        info = interstitial_info(False)
    screen = node("Screen", fill(), image(None, "#0b1020ff"), children=[
        node("Background", fill(), image(None, "#ffffff59", raycast=False)),
        node("Shade", fill(), image(None, DIM, raycast=False)),
        main, info, close_control(),
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(20, 20), size=(60, 30)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 30)), children=[
                 label("Text", "AD", 18, color="#16213eff")]),
    ])
    fields = {"Components": {"Name": f"{p}/Info/Name", "PromoText": f"{p}/Info/Promo", "Icon": f"{p}/Info/Icon",
                             "AdBG": f"{p}/Background", "AdImage": f"{p}/AdImage",
                             "RateStarsFill": f"{p}/Info/Rating/StarsFill",
                             "RateStarsValue": f"{p}/Info/Rating/RateValue", "CloseBtn": f"{p}/Close/Button",
                             "CloseFill": f"{p}/Close/RingFill", "DownloadBtn": f"{p}/Info/Download"}}
    return root(name, "TolvarAdsInterstitial", fields, screen)


def native_details(img_h, portrait):
    """What a native card shows below its picture: icon, name, promo text, rating, Play and the AD badge."""
    return [
        picture("Icon", Rect((0, 0), (0, 0), (0, 0), pos=(16, img_h + 24), size=(84, 84))),
        label("Name", "", 28 if portrait else 24, align="MiddleLeft",
              rect=Rect((0, 0), (1, 0), (0, 0), pos=(112, img_h + 24), size=(-128, 34))),
        label("Promo", "", 18 if portrait else 16, align="MiddleLeft", color="#d7def0ff",
              rect=Rect((0, 0), (1, 0), (0, 0), pos=(112, img_h + 58), size=(-128, 26))),
        rating(Rect((0, 0), (0, 0), (0, 0), pos=(112, img_h + 88), size=(180, 20)), 18, 13),
        play_button(Rect((1, 1), (1, 1), (1, 1), pos=(-16, -14), size=(160, 52)), 52),
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(20, 20), size=(44, 22)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 22)), children=[
                 label("Text", "AD", 14, color="#16213eff")]),
    ]


def native_ad(portrait):
    name = "NativeAd"
    p = f"{name}/Card"
    w, h = (600, 560) if portrait else (460, 440)
    img_h = round((w - 24) * 9 / 16)
    card = node("Card", centered(w, h, 0, 40 if portrait else 10),
                image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
        picture("AdImage", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 12), size=(w - 24, img_h))),
    ] + native_details(img_h, portrait))
    fields = {"Components": {"Name": f"{p}/Name", "PromoText": f"{p}/Promo", "Icon": f"{p}/Icon",
                             "AdImage": f"{p}/AdImage", "RateStarsFill": f"{p}/Rating/StarsFill",
                             "RateStarsValue": f"{p}/Rating/RateValue", "DownloadBtn": f"{p}/Download"},
              "Panel": p}
    return root(name, "TolvarAdsNative", fields, card)


def video_player(target, mute=False):
    return {"type": "VideoPlayer", "targetImage": target, "mute": mute, "mixer": "Audio/MainMixer",
            "outputGroup": "SFX"}


def video_root(name, view, fields, player, *children):
    return node(name, None, {"type": "Canvas", "sortingOrder": SORTING}, fill().components()[0],
                dict(type=view, **fields), player, children=children)


def loader(rect):
    """Shown while the video is being prepared."""
    return node("Loader", rect, image(None, "#0b1020e6", raycast=False), children=[
        label("Text", "LOADING...", 28, color="#d7def0ff")])


def interstitial_video_ad(portrait):
    name = "InterstitialVideoAd"
    p = f"{name}/Screen"
    if portrait:
        video_rect = Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 150), size=(680, 383))
        info = interstitial_info(True)
    else:
        video_rect = Rect((0, 0.5), (0, 0.5), (0, 0.5), pos=(40, -40), size=(800, 450))
        info = interstitial_info(False)
    video = node("Video", video_rect, image(None, "#000000ff", raycast=False), children=[
        picture("AdImage", fill()),
        loader(fill()),
        node("Replay", centered(120, 120), image("Menus/UI/ButtonRound", ORANGE),
             button({"target": name, "component": "TolvarAdsInterstitialVideo", "method": "ReplayVideo"}),
             children=[label("Text", "REPLAY", 22)], active=False),
    ])
    countdown = node("Countdown", Rect((1, 0), (1, 0), (1, 0), pos=(-100, 20), size=(64, 64)),
                     image("Menus/UI/ButtonRound", "#00000099", raycast=False), children=[
                         label("Seconds", "", 28)])
    close = node("Close", Rect((1, 0), (1, 0), (1, 0), pos=(-20, 20), size=(64, 64)), children=[
        node("Ring", fill(), image("Menus/UI/ButtonRound", "#ffffff40", raycast=False)),
        node("RingFill", fill(), image("Menus/UI/ButtonRound", GOLD, raycast=False, fill_method="Radial360",
                                       fill_amount=1)),
        node("Button", Rect((0, 0), (1, 1), size=(-10, -10)), image("Menus/UI/ButtonRound", "#16213eff"),
             button(interactable=False), children=[node("X", centered(26, 26), image(CLOSE, WHITE, raycast=False))]),
    ])
    screen = node("Screen", fill(), image(None, "#0b1020ff"), children=[
        node("Background", fill(), image(None, "#ffffff59", raycast=False)),
        node("Shade", fill(), image(None, DIM, raycast=False)),
        video, info, countdown, close,
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(20, 20), size=(60, 30)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 30)), children=[
                 label("Text", "AD", 18, color="#16213eff")]),
    ])
    fields = {"Components": {"Name": f"{p}/Info/Name", "PromoText": f"{p}/Info/Promo", "Icon": f"{p}/Info/Icon",
                             "AdBG": f"{p}/Background", "AdImage": f"{p}/Video/AdImage",
                             "RateStarsFill": f"{p}/Info/Rating/StarsFill",
                             "RateStarsValue": f"{p}/Info/Rating/RateValue", "CloseBtn": f"{p}/Close/Button",
                             "CloseFill": f"{p}/Close/RingFill", "DownloadBtn": f"{p}/Info/Download"},
              "LoaderPanel": f"{p}/Video/Loader", "ReplayButton": f"{p}/Video/Replay",
              "VideoTimer": f"{p}/Countdown/Seconds"}
    return video_root(name, "TolvarAdsInterstitialVideo", fields, video_player(f"{p}/Video/AdImage"), screen)


def video_ad(portrait):
    name = "VideoAd"
    # Where the icon sits, wider: a 16:9 clip with the name and a download control under it.
    rect = (Rect((1, 0), (1, 0), (1, 0), pos=(-24, 226), size=(320, 250)) if portrait
            else Rect((0, 0), (0, 0), (0, 0), pos=(24, 112), size=(320, 250)))
    p = f"{name}/Tile"
    tile = node("Tile", rect, image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS * 0.5), children=[
        node("Frame", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 10), size=(300, 169)),
             image(None, "#000000ff", raycast=False), children=[picture("Picture", fill())]),
        label("Name", "", 20, align="MiddleLeft", rect=Rect((0, 1), (1, 1), (0, 1), pos=(12, -32), size=(-150, 30))),
        play_button(Rect((1, 1), (1, 1), (1, 1), pos=(-10, -12), size=(120, 40)), 40),
        node("AdBadge", Rect((0, 0), (0, 0), (0, 0), pos=(16, 16), size=(40, 22)),
             image("Menus/UI/Badge", GOLD, sliced=ends("Menus/UI/Badge", 22)), children=[
                 label("Text", "AD", 14, color="#16213eff")]),
    ])
    fields = {"AppName": f"{p}/Name", "Panel": p}
    return video_root(name, "TolvarAdsVideo", fields, video_player(f"{p}/Frame/Picture", mute=True), tile)


def native_video_ad(portrait):
    name = "NativeVideoAd"
    p = f"{name}/Card"
    w, h = (600, 560) if portrait else (460, 440)
    img_h = round((w - 24) * 9 / 16)
    card = node("Card", centered(w, h, 0, 40 if portrait else 10),
                image("Menus/UI/Panel", NAVY, sliced=PANEL_CORNERS), children=[
        node("Frame", Rect((0.5, 0), (0.5, 0), (0.5, 0), pos=(0, 12), size=(w - 24, img_h)),
             image(None, "#000000ff", raycast=False), children=[picture("AdImage", fill()), loader(fill())]),
    ] + native_details(img_h, portrait))
    fields = {"Components": {"Name": f"{p}/Name", "PromoText": f"{p}/Promo", "Icon": f"{p}/Icon",
                             "AdImage": f"{p}/Frame/AdImage", "RateStarsFill": f"{p}/Rating/StarsFill",
                             "RateStarsValue": f"{p}/Rating/RateValue", "DownloadBtn": f"{p}/Download"},
              "LoaderPanel": f"{p}/Frame/Loader", "Panel": p}
    return video_root(name, "TolvarAdsNativeVideo", fields, video_player(f"{p}/Frame/AdImage", mute=True), card)


if __name__ == "__main__":
    base = os.path.join(repo_root(), "assets", "Resources", "TolvarInteractive", "Vantrel", "TolvarAds", "Prefabs")
    for orientation in ("Landscape", "Portrait"):
        portrait = orientation == "Portrait"
        for make in (icon_ad, banner_ad, interstitial_ad, native_ad, interstitial_video_ad, video_ad, native_video_ad):
            view = make(portrait)
            write_scene(os.path.join(base, orientation, view["name"] + ".json"), [view])
