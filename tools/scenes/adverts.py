"""The pictures of the simulated adverts. The engine's advert provider draws them over whichever
scene is on screen, by these names, so both scenes carry the same ones (drawn by tools/art/hud.py)."""
import textwrap

ADVERTS = {"advert.banner": "banner", "advert.interstitial": "interstitial", "advert.rewarded": "rewarded",
           "advert.rewarded_done": "rewarded_done", "advert.close": "close"}


def advert_pictures(pictures):
    """Adds the banner, the full-screen faces and the close control to a scene's pictures."""
    for name, art in ADVERTS.items():
        pictures.file(name, f"pictures/hud/advert_{art}.svg")


def wrapped(text, width):
    """`text` broken into lines of at most `width` characters, for a multi-line stand-in picture."""
    return "\n".join(textwrap.wrap(text, width)) or " "
