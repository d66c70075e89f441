"""The title scene: the title picture, the new-game, continue and privacy buttons, the panel that
asks before a new game erases a saved one, and the two full-screen covers."""
from .adverts import advert_pictures
from .common import CANVAS, Pictures, sound
from .layouts import TITLE_GROUPS, grouped, layout_table
from .game import BANNER_BAND, house_design
from .words import title_words

PRIVACY_POLICY_URL = "https://escape.example.com/privacy"
FULL_SCREEN = list(CANVAS)
# What the title's controls are called and what its screens show, for players who cannot see them.
LABELS = {"NewGame": "new game", "Continue": "continue", "Privacy": "privacy policy",
          "NewGameYes": "yes, start a new game", "NewGameNo": "no, keep the saved game"}
DESCRIPTIONS = {"Title": "Escape, a room-escape game: the title screen.",
                "NewGameCheck": "Start a new game? The saved game will be lost."}


def title_scene():
    pictures = Pictures()

    def picture(name):
        return pictures.file("title." + name, f"pictures/title/{name}.svg")

    def button(name, pos, size, calls, pressable=True, **extra):
        obj = {"name": name, "pos": pos, "size": list(size), "picture": picture(extra.pop("art", name)),
               "button": calls if pressable else {"calls": calls, "pressable": False}}
        obj.update(extra)
        return obj

    title_manager = {"type": "TitleManager", "fields": {
        "GAME": sound("start"), "push2": sound("push"),
        "Fadewall": "Fadewall", "NewGameCheck": "NewGameCheck", "Fadeinwall": "Fadeinwall",
        "Button_Go": "Button_Go", "continuity_Go": "Continue",
        "PrivacyPolicy_Url": PRIVACY_POLICY_URL,
    }}

    objects = [
        {"name": "TitleManager", "components": [title_manager]},
        # Loads the interstitial as the title starts; each start button shows it 4.5 s later, just
        # before the game scene loads: new game without a saved game, or yes and continue over one.
        {"name": "AdMobinterstitial", "components": [
            {"type": "AdMobinterstitial", "fields": {"Android_Interstitial": "interstitial-start"}}]},
        # On a screen of another shape its backdrop carries the sky and the ground on round it.
        {"name": "Title", "size": FULL_SCREEN, "picture": picture("title"), "touch": False,
         "backdrop": picture("backdrop")},
        # Where a banner still on screen from the game stands (back at the title from the end
        # panel): clear of the title's name and its buttons.
        {"name": "BannerBand", "pos": [0, CANVAS[1] / 2 - BANNER_BAND / 2], "size": [CANVAS[0], BANNER_BAND]},
        # Shown by the title when it starts. Continue is made pressable only over a saved game.
        {"name": "Button_Go", "active": False, "children": [
            button("NewGame", [0, -260], (440, 120), ["TitleManager.PushNewGame", "AdMobinterstitial.Push_Interstitial"], art="new_game"),
            button("Continue", [0, -410], (440, 120), ["TitleManager.PushLoadGame", "AdMobinterstitial.Push_Interstitial_2"], pressable=False,
                   art="continue"),
            button("Privacy", [0, -568], (360, 96), ["TitleManager.AAPush_Puraibasi"], art="privacy"),
        ]},
        # Its picture takes touches, so the title buttons beneath it rest while it asks.
        {"name": "NewGameCheck", "active": False, "pos": [0, -300], "size": [620, 440],
         "picture": picture("new_game_check"), "children": [
            button("NewGameYes", [-140, -120], (220, 100), ["TitleManager.NewGameCheck_Yes", "AdMobinterstitial.Push_Interstitial_2"], art="yes"),
            button("NewGameNo", [140, -120], (220, 100), ["TitleManager.NewGameCheck_No"], art="no"),
        ]},
        # Darkens the title while the game scene is on its way, and keeps every button from a second tap.
        {"name": "Fadewall", "active": False, "size": FULL_SCREEN, "cover": True, "picture": picture("cover"),
         "components": [{"type": "fadeout", "fields": {"fadetime": 2.0}}]},
        # The title's opening: fades away over 2 s and is hidden at 2.5 s. It is only a look, so it
        # lets touches through and the buttons answer from the first frame.
        {"name": "Fadeinwall", "size": FULL_SCREEN, "cover": True, "picture": picture("cover"),
         "touch": False, "components": [{"type": "fadein", "fields": {"fadetime": 2.0}}]},
    ]
    advert_pictures(pictures)
    scene = title_words({"scene": "TitleScene", "canvas": list(CANVAS), "pictures": pictures.table, "objects": objects},
                        LABELS, "NewGameNo", DESCRIPTIONS)
    scene["objects"], made = grouped(scene["objects"], TITLE_GROUPS)
    scene["layouts"] = layout_table(house_design(), made)
    scene["banner_band"] = "BannerBand"
    return scene
