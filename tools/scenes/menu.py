"""The game scene's menu and everything behind it: the menu button and panel with the music switch,
the hint question and the 25 hint pages, the bonus-stage question, cover and end-panel button, and
the hidden shortcut panel. Positions come from the house design's screen layout (HUD)."""
from .common import ROOT, drawn_lists

PAGE_SIZE = (720, 1280)  # a hint page: its paper on the screen, which its backdrop dims round it
PANEL_FILL = "#efe6d2"
BUTTON_FILL = "#8a7a60"


def hint_pages(pictures, design):
    """The hint pages in play order: the drawn pages where they exist, else readable stand-ins made
    from the walkthrough's words."""
    names = []
    for n, page in enumerate(design["hint_pages"], start=1):
        drawn = f"pictures/hints/hint{n}.svg"
        if not (ROOT / "content" / drawn).exists():
            raise SystemExit(f"hint page {n} ({page['title']}) has no picture {drawn}: run python3 tools/build_scenes.py")
        names.append(pictures.file(f"hint.{n}", drawn))
    return names


def hint_answers(pictures, design):
    """Each hint page's answer, drawn apart from its page so that it can stay covered."""
    return [pictures.file(f"hint.answer.{n}", f"pictures/hints/answer{n}.svg")
            for n in range(1, len(design["hint_pages"]) + 1)]


def shortcut_target(design):
    """The one tap count of the four hidden counters."""
    targets = {s["target"] for s in design["shortcuts"]}
    assert len(targets) == 1, "the four hidden counters share one target count"
    return targets.pop()


def menu_scene(pictures, design):
    """(MoveManager fields, panels above the game, the bonus stage's question and cover above
    everything, the end panel included) of the menu and what lies behind it."""
    hud = {c["object"]: c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]}

    def picture(name, text, size, fill):
        """The drawing kit's picture of the object; one it does not draw stops the build."""
        return pictures.required_one(name, text.lower())

    def control(design_name, text, panel_at=(0, 0), name=None, art=None, **extra):
        """A control where the design puts it, inside a panel standing at `panel_at` (canvas units);
        `art` names a drawn picture file the kit's lists do not carry."""
        c = hud[design_name]
        cx, cy, w, h = c["rect"]
        name = name or design_name
        obj = {"name": name, "pos": [cx - panel_at[0], cy - panel_at[1]], "size": [w, h],
               "picture": pictures.file("ui." + art, f"pictures/hud/{art}.svg") if art
               else picture(name, text, (w, h), BUTTON_FILL),
               "button": list(c["calls"])}
        obj.update(extra)
        return obj

    def panel(name, text, pos, size, children, **extra):
        """A hidden panel; its picture takes touches so nothing beneath answers while it is open."""
        obj = {"name": name, "pos": list(pos), "size": list(size), "active": False,
               "picture": picture(name, text, size, PANEL_FILL), "children": children}
        obj.update(extra)
        return obj

    def question(name, text, at, panel_name):
        """The words of a panel's question, above its buttons: none where the panel's drawing
        carries them."""
        if panel_name in rects:
            return []
        return [{"name": name, "pos": list(at), "size": [460, 80], "touch": False,
                 "picture": picture(name, text, (460, 80), PANEL_FILL)}]

    # A drawn panel stands where the kit drew it round its buttons, with its words.
    rects = drawn_lists().get("panel_rects", {})

    def at(name, pos, size):
        return (tuple(rects[name][:2]), tuple(rects[name][2:])) if name in rects else (pos, size)

    pages = hint_pages(pictures, design)
    (menu_at, menu_size), (hint_q_at, hint_q_size), (bonus_q_at, bonus_q_size), (short_at, short_size) = (
        at("Menu_Go", (0, 240), (360, 400)), at("KouryakuCheck_Go", (0, 270), (480, 280)),
        at("OmkCheck_Go", (0, 70), (480, 280)), at("Short_Go", (0, 310), (480, 260)))
    answers = hint_answers(pictures, design)
    cover = hud["KouryakuCover_Go"]["rect"]
    # Shown in the cover's place once the cover is tapped; only words, like every picture's.
    answer = {"name": "KouryakuAnswer_Go", "pos": cover[:2], "size": cover[2:], "active": False, "touch": False,
              "picture": answers[0]}
    music_on = control("BGMON_Go", "MUSIC: ON", menu_at)
    music_off = control("BGMON_Go", "MUSIC: OFF", menu_at, name="BGMOFF_Go", active=False)
    objects = [
        control("MenuButton", "MENU"),
        panel("Menu_Go", "", menu_at, menu_size, [
            music_on, music_off, control("HintButton", "HINTS", menu_at), control("MenuClose", "CLOSE", menu_at)]),
        panel("KouryakuCheck_Go", "", hint_q_at, hint_q_size, [
            *question("HintQuestion", "Watch an advert to see the hints?", (0, 80), "KouryakuCheck_Go"),
            control("HintWatch", "WATCH", hint_q_at), control("HintNoWatch", "NO THANKS", hint_q_at)]),
        {"name": "Kouryaku_Go", "pos": [0, 0], "size": list(PAGE_SIZE), "active": False, "picture": pages[0],
         "backdrop": pictures.file("ui.page_dim", "pictures/hud/page_dim.svg"),
         "children": [answer,
                      control("KouryakuCover_Go", "SHOW THE ANSWER", art="hint_cover"),
                      control("KouryakuPageButton1_Go", "< PREV", art="prev"),
                      control("KouryakuPageButton2_Go", "NEXT >", art="next"),
                      control("HintClose", "CLOSE")]},
        panel("Short_Go", "", short_at, short_size, [
            *question("ShortQuestion", "Shortcut: open lock 1, no adverts?", (0, 70), "Short_Go"),
            control("ShortOk", "CONFIRM", short_at), control("ShortBack", "BACK", short_at)]),
    ]
    # Over the end panel, which leads to it, and over everything else.
    covers = [
        panel("OmkCheck_Go", "", bonus_q_at, bonus_q_size, [
            *question("BonusQuestion", "Watch an advert to play the bonus stage?", (0, 80), "OmkCheck_Go"),
            control("BonusWatch", "WATCH", bonus_q_at), control("BonusNoWatch", "NO THANKS", bonus_q_at)]),
        # Darkens the screen over the 3 s before the bonus stage loads; only a look, like every cover.
        {"name": "OmkFade_Go", "size": [720, 1280], "cover": True, "active": False, "touch": False,
         "picture": picture("OmkFade_Go", "", (720, 1280), "#1c1812"),
         "components": [{"type": "fadeout", "fields": {"fadetime": 2.5}}]},
    ]
    fields = {
        "Menu_Go": "Menu_Go", "BGMON_Go": "BGMON_Go", "BGMOFF_Go": "BGMOFF_Go",
        "KouryakuCheck_Go": "KouryakuCheck_Go", "Kouryaku_Go": "Kouryaku_Go", "Kouryaku_Sp": pages,
        "KouryakuCover_Go": "KouryakuCover_Go", "KouryakuAnswer_Go": "KouryakuAnswer_Go", "KouryakuAnswer_Sp": answers,
        "KouryakuPageButton1_Go": "KouryakuPageButton1_Go", "KouryakuPageButton2_Go": "KouryakuPageButton2_Go",
        "OmkCheck_Go": "OmkCheck_Go", "OmkFade_Go": "OmkFade_Go", "Short_Go": "Short_Go",
        "ShortTarget": shortcut_target(design),
    }
    return fields, objects, covers


def end_panel_button(objects, design, pictures):
    """The end panel's bonus-stage button, inside the end panel (made here, hidden, if the scene has
    none yet)."""
    hud = {c["object"]: c for v in design["views"] if v["name"] == "HUD" for c in v["controls"]}
    cx, cy, w, h = hud["BonusButton"]["rect"]
    end = next((o for o in objects if o["name"] == "OPENURL_Gamen2"), None)
    if end is None:
        end = {"name": "OPENURL_Gamen2", "pos": [0, 0], "active": False}
        objects.append(end)
    if any(child["name"] == "BonusButton" for child in end.get("children", [])):
        return  # the end panel places it already
    px, py = end.get("pos", [0, 0])
    end.setdefault("children", []).append({
        "name": "BonusButton", "pos": [cx - px, cy - py], "size": [w, h],
        "picture": pictures.required_one("BonusButton", "the bonus stage's button"),
        "button": list(hud["BonusButton"]["calls"])})
