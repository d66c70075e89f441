"""The pictures of the simulated adverts. The engine's advert provider draws them over whichever
scene is on screen, by these names, so both scenes carry the same ones."""
import textwrap

FULL_SCREEN = (720, 1280)


def advert_pictures(pictures):
    """Adds the banner, the two full-screen faces and the close control to a scene's pictures."""
    pictures.placeholder("advert.banner", "ADVERT  (simulated banner)", "#dfe7f2", (640, 100))
    pictures.placeholder("advert.interstitial", "ADVERT\n(simulated)\n\nclose it with X\nat the top right",
                         "#dfe7f2", FULL_SCREEN)
    pictures.placeholder("advert.rewarded", "REWARDED ADVERT\n(simulated)\n\nwatch to the end\nfor the reward,\n"
                         "or close it with X", "#e6dff2", FULL_SCREEN)
    pictures.placeholder("advert.rewarded_done", "REWARD EARNED\n\nclose the advert\nwith X at the top right",
                         "#dff2e4", FULL_SCREEN)
    pictures.placeholder("advert.close", "X", "#f4f4f4", (100, 100))


def wrapped(text, width):
    """`text` broken into lines of at most `width` characters, for a multi-line stand-in picture."""
    return "\n".join(textwrap.wrap(text, width)) or " "
