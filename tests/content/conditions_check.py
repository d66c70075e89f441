"""The tools' reader of the export's conditions (tools/scenes/conditions.py): each written form it
names fact by fact as the searches keep them, each form they cannot keep stops the tool naming
it, and a lock's tray cells come out as the codes each cell may hold. Tests (tests/content).

    python3 tests/content/conditions_check.py"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from scenes.conditions import cells_and_facts, tokens  # noqa: E402


def field(path, value=1):
    return {"field": path, "is": value}


COIN = "ItemManager.Coin_In"
BOARD = "ItemManager.Set_In"
LISTS = {COIN: (4, [1, 2, 3, 4]), BOARD: (6, [1, 2, 3])}

# (what, written condition, the tokens it names)
NAMED = [
    ("a lock open", field("MoveManager.t7open"), ["t7open"]),
    ("a lock still shut", field("MoveManager.t7open", 0), ["!t7open"]),
    ("an item found", field("ItemManager.haveItem25"), ["item25"]),
    ("an item not found", field("ItemManager.haveItem11", 0), ["!item11"]),
    ("a use flag", field("ItemManager.tama_In"), ["tama_In"]),
    ("a panel's cell", field("ItemManager.Panel1_In[0]"), ["Panel1_In[0]"]),
    ("a slot selected", field("ItemManager.item_Flame_Set", 5), ["slot5"]),
    ("the climb armed", field("MoveManager.Back2_In", 0), ["!Back2_In"]),
    ("all of two", {"all": [field("ItemManager.haveItem25"), field("ItemManager.item_Flame_Set", 5)]},
     ["item25", "slot5"]),
    ("all of nothing", {"all": []}, []),
]

# (what, written condition) the searches cannot keep as bits
REFUSED = [
    ("any of two facts", {"any": [field("MoveManager.t7open"), field("ItemManager.key_In")]}),
    ("all with an any inside", {"all": [{"any": [field("MoveManager.t7open")]}]}),
    ("a flag at 2", field("MoveManager.t7open", 2)),
    ("a field of another object", field("ButtonPassManager.buttonNo", 1)),
    ("a slot that shows an item", {"slot": 6, "shows": 25}),
]

# (what, lock condition, tray, codes each cell may hold, other facts)
LOCKS = [
    ("coins in order", {"all": [field(COIN + f"[{i}]", c) for i, c in enumerate([3, 2, 1, 4])]},
     COIN, [[3], [2], [1], [4]], []),
    ("an orb on the odd pedestals, the flower watered",
     {"all": [{"any": [field(BOARD + f"[{cell}]", c) for c in (1, 2, 3)]} for cell in (0, 2, 4)]
      + [field("ItemManager.tama10_In")]},
     BOARD, [[1, 2, 3], [0, 1, 2, 3]] * 3, ["tama10_In"]),
    ("no tray", field("ItemManager.nezi_In"), None, None, ["nezi_In"]),
]


def refused(run):
    try:
        run()
    except SystemExit as e:
        return str(e)
    return None


def main():
    faults = []
    for what, cond, want in NAMED:
        got = refused(lambda: tokens(cond)) or tokens(cond)
        if got != want:
            faults.append(f"{what}: {got}, expected {want}")
    for what, cond in REFUSED:
        why = refused(lambda: tokens(cond))
        if not why or "condition" not in why:
            faults.append(f"{what}: read as {tokens(cond) if not why else why}, expected the tool to stop naming it")
    for what, cond, tray, allowed, facts in LOCKS:
        got = cells_and_facts(cond, LISTS)
        if got != (tray, allowed, facts):
            faults.append(f"{what}: {got}, expected {(tray, allowed, facts)}")
    if refused(lambda: cells_and_facts({"all": [field(COIN + "[0]", 1), field(BOARD + "[0]", 1)]}, LISTS)) is None:
        faults.append("a lock reading two trays was read")
    for f in faults:
        print("FAIL:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
