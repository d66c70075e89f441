#!/usr/bin/env python3
"""Plays the console scenarios again by words alone: every `tap NAME` of a scenario becomes
`press LABEL`, the label the scene gives that control, and the scenario must print what it prints
when tapped. So every walk of the tests, the first rooms, each lock and the ending among them, is
one a player who cannot see the picture can make from the game's words (`describe`, `press`).

    python3 tools/word_walks.py ESCAPE            every scenario that taps
    python3 tools/word_walks.py ESCAPE NAME...    the scenarios named (tests/scenarios/NAME.txt)
    python3 tools/word_walks.py --show NAME       print the scenario as it is played by words

A scenario that taps what no player can press (a control with no label, such as the hidden
shortcut corners, or one that is not pressable, to show that nothing happens) is played by words
up to that tap and is listed as such; NOT_BY_WORDS says which, and why.
"""
import concurrent.futures
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENARIOS = ROOT / "tests" / "scenarios"
# The advert's close control is the advert provider's own, not an object of a scene.
PROVIDER = {"AdvertClose": "close the advert"}
# Scenarios that tap on purpose what a player cannot press by its words, and why.
NOT_BY_WORDS = {
    "title_no_saved_game": "taps Continue while there is nothing to continue, to show that nothing happens",
    "title_killed_during_wait": "taps Continue while there is nothing to continue",
    "title_saved_game": "taps the title's buttons under the cover of a starting game, to show that they rest",
    "every_hotspot": "taps the hidden shortcut corners, which have no words as they have no look",
    "off_canvas_touches": "taps objects parked beside the canvas or under another, to show that the taps are refused",
    "button_pass_1": "works the first button pass, which the house keeps parked beside the canvas",
}


def labels():
    """{object name: label} of every labelled object of both scenes, also under the names that
    reach it through a manager's field (`ItemManager.Coin_Go[0]`)."""
    out = dict(PROVIDER)
    for scene in (ROOT / "content" / "scenes").glob("*.json"):
        todo = list(json.loads(scene.read_text())["objects"])
        fields = {}
        while todo:
            obj = todo.pop()
            if "label" in obj:
                out[obj["name"]] = obj["label"]
            for component in obj.get("components", []):
                fields.update({f"{obj['name']}.{k}": v for k, v in component.get("fields", {}).items()})
            todo += obj.get("children", [])
        for path, value in fields.items():
            entries = value if isinstance(value, list) else [value]
            for i, name in enumerate(entries):
                if isinstance(name, str) and name in out:
                    out[f"{path}[{i}]" if isinstance(value, list) else path] = out[name]
    return out


def by_words(script, named):
    """The script with every tap made a press; None when it taps something without words."""
    lines = []
    for line in script.splitlines():
        words = line.split()
        if words[:1] == ["tap"] and len(words) == 2:
            if words[1] not in named:
                return None
            line = f"press {named[words[1]]}"
        lines.append(line)
    return "\n".join(lines) + "\n"


def tapping():
    return sorted(p.stem for p in SCENARIOS.glob("*.txt") if any(
        line.startswith("tap ") for line in p.read_text().splitlines()))


def main(argv):
    if argv[:1] == ["--show"]:
        print(by_words((SCENARIOS / f"{argv[1]}.txt").read_text(), labels()) or "(taps something without words)", end="")
        return 0
    if not argv:
        print(__doc__)
        return 2
    escape, names = argv[0], argv[1:] or [n for n in tapping() if n not in NOT_BY_WORDS]
    named = labels()
    failed = []
    with tempfile.TemporaryDirectory() as work:
        def play(name):
            script = by_words((SCENARIOS / f"{name}.txt").read_text(), named)
            if script is None:
                return name, None
            played = pathlib.Path(work) / f"{name}.txt"
            played.write_text(script)
            (pathlib.Path(work) / f"{name}.out").write_text((SCENARIOS / f"{name}.out").read_text())
            return name, subprocess.run(["bash", str(SCENARIOS / "run_scenario.sh"), escape, str(played)],
                                        capture_output=True, text=True)
        # A few at a time: each is a console of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for name, run in pool.map(play, names):
                if run is None:
                    failed.append(f"{name}: taps a control that has no words")
                    continue
                print(f"{'ok' if run.returncode == 0 else 'DIFFERS':8} {name}")
                if run.returncode:
                    print(run.stdout[-3000:])
                    failed.append(name)
    if failed:
        print("not played by words:", ", ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
