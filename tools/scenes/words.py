"""The words of the scenes, for players who cannot see the picture: each view's description and
each control's label from the house design, what each slot, dial, close-up and hint page shows
from the item table and the design's puzzles, the objects drawn over a control that tell its
state (a lit lamp, the selection frame), and which control steps back out (the Escape key). The
game's console (`describe`, `press`), the window's keyboard focus and the web page's accessible
layer read them from the scene."""
import re

from art import clues
from art.kit import DIAL_FACES

from .inventory import closeup_changed_words
from .common import slot_changed
from .lock_design import lock_puzzles

# The bonus stage's views, which share one cell of the scene: the first one's words are the cell's own.
BONUS_VIEWS, BONUS_CELL = ("1_2", "1_3"), "BonusStage"
# The controls that step back out of what is on screen: the back button and each panel's way out.
BACK = ["Back", "About_Item_Modori", "MenuClose", "HintNoWatch", "HintClose", "ShortBack", "BonusNoWatch"]
# The words of the screen around the house (the panels, the music switch, the strip's frame and
# spent mark, a hint page's answer) are the house design's own: its "screen_words".
# Puzzle controls the design names by their number alone; the view shows each one's picture,
# which the puzzle's description lists in button order: a player hears both.
# What a thing shown over a puzzle control says about it, by its design label: the control
# already says which lamp or button it is ("lamp 2, the shell, lit").
STATES = [(r"^flame of |\blit$", "lit"), (r"\bpressed in$", "pressed in")]
# Things the game shows in turn from a picture list, whose design label is a note on those
# pictures: the list, and what each of its pictures says (the television's, from its clue: "a sun");
# what a player hears the thing called is the house design's screen words ("shown").
SHOWN = {"TV_Picture": ("TV_Sp", [p if p in ("dark", "static") else f"a {p}" for p in clues.of(4)["pictures"]])}


def spoken(label):
    """A design label as a player hears it: without the design's notes in brackets or after a
    semicolon ("the red tall taper (candle 1); lights only..." -> "the red tall taper")."""
    return re.split(r" \(|; ", label)[0].strip()


def objects_by_name(objects):
    found = {}
    todo = list(objects)
    while todo:
        obj = todo.pop()
        found[obj["name"]] = obj
        todo += obj.get("children", [])
    return found


def _set_words(pictures, names, words, variants=()):
    """Each picture of `names` says the words beside it, and where `variants` gives them, what it
    says instead once the game has changed the thing it shows (the first that holds)."""
    variants = list(variants) + [[]] * (len(names) - len(variants))
    for name, text, when in zip(names, words, variants):
        if text and name in pictures:
            pictures[name].setdefault("words", text)
            if when:
                pictures[name].setdefault("words_when", when)


def game_words(scene, design):
    """Adds the words to the built game scene, in place."""
    objects = objects_by_name(scene["objects"])
    pictures = scene["pictures"]
    views = {v["name"]: v for v in design["views"]}

    screen = design["screen_words"]
    # Views: what the design says each one shows, and what it shows instead once the game has
    # changed it (the first variant whose condition holds).
    def variants(view):
        return [{"if": v["if"], "text": v["shows"]} for v in view.get("shows_when", [])]
    for name, view in views.items():
        cell = objects.get(name)
        if cell is None or name == "HUD" or name in BONUS_VIEWS:
            continue
        cell["describe"] = view["shows"]
        if variants(view):
            cell["describe_when"] = variants(view)
    # The bonus stage's views share one cell: it reads as the view the player is in now, and as
    # the first one when nothing else holds.
    cell = objects.get(BONUS_CELL)
    if cell is not None:
        first, *rest = BONUS_VIEWS
        when = []
        for name in rest + [first]:
            here = {"field": "MoveManager.wallNo", "is": name}
            when += [{"if": {"all": [here, v["if"]]}, "text": v["text"]} for v in variants(views[name])]
            if name != first:
                when.append({"if": here, "text": views[name]["shows"]})
        cell["describe"] = views[first]["shows"]
        if when:
            cell["describe_when"] = when
    for name, text in screen["panels"].items():
        if name in objects:
            objects[name]["describe"] = text

    # Controls and the things shown over them: their design labels. A hidden control (the
    # shortcut corners) stays unnamed, as it stays unseen; covers and frames of the screen around
    # the view are no things of the house.
    for view in design["views"]:
        for control in view["controls"]:
            # The navigation bar's controls are named in the design after the bar they sit on.
            obj = objects.get(control["object"]) or objects.get(control["object"].rsplit(".", 1)[-1])
            if obj is None or control.get("hidden") or "describe" in obj:  # (a view is described, not named)
                continue
            pressed = "button" in obj
            if pressed or (view["name"] != "HUD" and control["kind"] in ("flag", "puzzle", "pickup")):
                obj["label"] = spoken(control["label"])
                if control.get("label_when"):
                    obj["label_when"] = [{"if": v["if"], "text": spoken(v["label"])} for v in control["label_when"]]
    for name, text in screen["music"].items():
        if name in objects:
            objects[name]["label"] = text
    for name in SHOWN:
        if name in objects:
            objects[name]["label"] = screen["shown"][name]
    for name in BACK:
        if name in objects:
            objects[name]["back"] = True

    items = {item["number"]: item["name"] for item in design.get("items", [])}
    # An item whose picture stays while the game changes it (the bottle uncorked, then poured out)
    # is read in the words its house design gives for that change.
    item_variants = {item["number"]: [{"if": v["if"], "text": v["name"]} for v in item.get("name_when", [])]
                     for item in design.get("items", [])}
    closeup_changed = closeup_changed_words(design)
    fields = {o["name"]: o["components"][0].get("fields", {}) for o in scene["objects"] if o.get("components")}

    # Slots: the item each picture of a slot's list shows; the frame and the spent mark over it.
    item_fields = fields["ItemManager"]
    if "Item_Flame" in objects:
        objects["Item_Flame"]["label"] = screen["held"]
    for k in range(1, 11):
        changed, closeup_form = slot_changed().get(k, (None, None))
        words = ["empty"] + [items.get(n, "") for n in (k, k + 10, k + 20)]
        words.append(closeup_changed.get(closeup_form, items.get(changed, "")) if changed else "")
        words += [items.get(k + 30, ""), items.get(k + 40, "")]
        shown = [None, k, k + 10, k + 20, None, k + 30, k + 40]
        _set_words(pictures, item_fields.get(f"item{k}", []), words, [item_variants.get(n) for n in shown])
        spent = f"Item_Kesi{k}"
        if spent in objects:
            objects[spent]["label"] = screen["spent"]
        slot = objects.get(f"Item{k}_Icon")
        if slot is not None:
            # The one frame moves to the slot held; each slot has its own spent mark.
            slot["status"] = ([{"over": "Item_Flame"}] if "Item_Flame" in objects else []) + (
                [spent] if spent in objects else [])
    # The close-up: the item, or what has changed about it.
    closeup = [items.get(n) or closeup_changed.get(n, "") for n in range(len(item_fields.get("about_Item", [])))]
    _set_words(pictures, item_fields.get("about_Item", []), closeup, [item_variants.get(n) for n in range(len(closeup))])

    # Hint pages: the nudge; the answer is read once its cover is tapped and it shows.
    pages = [f"Page {n} of {len(design['hint_pages'])}: {page['title']}. {page['nudge']}"
             for n, page in enumerate(design["hint_pages"], start=1)]
    _set_words(pictures, fields["MoveManager"].get("Kouryaku_Sp", []), pages)
    _set_words(pictures, fields["MoveManager"].get("KouryakuAnswer_Sp", []), [p["answer"] for p in design["hint_pages"]])
    if "KouryakuAnswer_Go" in objects:
        objects["KouryakuAnswer_Go"]["label"] = screen["answer"]
    for list_name, words in SHOWN.values():
        _set_words(pictures, fields["MoveManager"].get(list_name, []), words)

    # Puzzles: the face each dial shows; the lamps, flames and pressed-in buttons over their controls.
    lock_fields = fields["ButtonPassManager"]
    for puzzle in lock_puzzles(design):
        if puzzle.is_dial_set:
            set_name = puzzle.set_name
            faces = [f"shows {face}" if face.isdigit() else f"shows the {face}" for face in map(str, DIAL_FACES[set_name][0])]
            for k in sorted(puzzle.controls):
                for list_name in (f"{set_name}_Sp", f"{set_name}_{k}_Sp"):
                    _set_words(pictures, lock_fields.get(list_name, []), faces)
            continue
        shown = {}
        for control in puzzle.view["controls"]:
            m = re.match(r"(.*)\[(\d+)\]$", control["object"])
            if m and not control.get("calls") and control["object"] in objects:
                shown.setdefault(m.group(1), {})[int(m.group(2))] = control["object"]
        for entries in shown.values():
            if sorted(entries) == list(range(len(puzzle.controls))):
                for k, control in puzzle.controls.items():
                    obj = objects.get(control["object"])
                    if obj is not None and "button" in obj:
                        obj.setdefault("status", []).append(entries[k - 1])
                        shown_over = objects[entries[k - 1]]
                        for pattern, state in STATES:
                            if re.search(pattern, shown_over.get("label", "")):
                                shown_over["label"] = state
    return scene


def title_words(scene, labels, back, descriptions):
    """Adds the title scene's words: `labels` by object, the `back` control, and `descriptions`."""
    objects = objects_by_name(scene["objects"])
    for name, text in labels.items():
        objects[name]["label"] = text
    objects[back]["back"] = True
    for name, text in descriptions.items():
        objects[name]["describe"] = text
    return scene
