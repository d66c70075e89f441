"""Each lock's clue as the house design writes it: the "clue_data" of every lock in
content/house/placements.json (the dial faces and their order, the lamp ring, the shade's windows,
the candles behind the doors, the hook numbers, the darts...). The kit and the view drawings take
every clue from here, and tests/content/clues_check.py reads the same data back into presses and
compares them with the answers the game exports, so a clue cannot drift from its lock.
Content tooling (tools/art)."""
import json
import pathlib

DESIGN = pathlib.Path(__file__).resolve().parents[2] / "content" / "house" / "placements.json"


def _load():
    out = {}
    for lock in json.loads(DESIGN.read_text())["locks"]:
        if "clue_data" in lock:
            out[lock["number"]] = lock["clue_data"]
    return out


LOCKS = _load()


def of(lock):
    """The clue data of lock `lock`; a lock without one stops the build, naming it."""
    if lock not in LOCKS:
        raise KeyError(f"lock {lock} has no clue_data in {DESIGN.name}")
    return LOCKS[lock]


def dial_sets():
    """{dial set: (faces in turning order, ring)} of every lock whose clue sets dials."""
    return {c["dials"]: (tuple(c["faces"]), c.get("ring", "brass")) for c in LOCKS.values() if c["kind"] == "dials"}


def dial_shows(lock):
    """The face each dial of the lock must show, dial 1 first, read from its clue."""
    c = of(lock)
    if "shows" in c:
        return list(c["shows"])
    if "darts" in c:  # each dial's frame colour is a dart's colour; the dart's number is the face
        return [c["darts"][colour] for colour in c["frames"]]
    if "potted" in c:  # the scorecard's balls, in the order potted, by their numbers on the table
        number = {b["words"]: b["number"] for b in c["balls"]}
        return [number[words] for words in c["potted"]]
    if "cards" in c:  # the pictures on the cards (by item), in the order of their numbers
        cards = [picture for item in c["cards"].values() for picture in item]
        return [face for face, _ in sorted(cards, key=lambda picture: picture[1])]
    raise KeyError(f"lock {lock}: its dial clue says no faces")


def taught(lock, shows):
    """What the clue of `lock` teaches, in the order a player acts on it, as words of its data
    ("grape", 2, "white", ...); `shows` is what the lamp and the television play, from the
    game's export ("rules" "shows")."""
    c = of(lock)
    kind = c["kind"]
    if kind == "dials":
        return dial_shows(lock)
    if kind == "order":
        return list(c["shows"])
    if kind == "candles":
        return list(c["doors"])
    if kind == "glow":
        return list(c["glowing"])
    if kind == "cushions":  # the symbol whose dot is filled at each place, place 1 first
        return [symbol for _, symbol in sorted((place, symbol) for symbol, places in c["dots"].items()
                                               for place in places)]
    if kind == "shade":
        return ["white" if window else "black" for window in c["windows"]]
    if kind == "television":  # the pictures it plays that are buttons of the painting
        return [c["pictures"][p] for p in shows["television"] if c["pictures"][p] in c["buttons"]]
    if kind == "lamp":  # each flash by its bulb's colour; -1 is the rest
        return [c["ring"][bulb]["colour"] for bulb in shows["lamp"] if bulb >= 0]
    if kind == "hand":
        return list(c["tag"])
    if kind == "coins":
        return list(c["placemat"])
    if kind == "orbs":
        return list(c["orbs_on"])
    raise KeyError(f"lock {lock}: no words for a clue of kind {kind!r}")
