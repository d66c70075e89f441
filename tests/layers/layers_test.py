#!/usr/bin/env python3
"""The include check of tools/check_layers.py: the tree as it stands passes, and each planted
wrong include in a small tree is named. Tests (tests/layers)."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

# (what, files of a small tree, a piece of the message each problem must hold; none: no problem)
CASES = [
    ("downwards only", {"views/a.cpp": '#include "state/m.h"\n#include "platform/e.h"\n',
                        "game/g.cpp": '#include "views/a.h"\n'}, []),
    ("the engine reaching the game", {"platform/e.cpp": '#include "state/m.h"\n'}, ["a higher layer (state)"]),
    ("the shared state reaching a subsystem", {"state/m.h": '#include "inventory/i.h"\n'}, ["a higher layer (inventory)"]),
    ("one subsystem reaching another", {"sequences/f.cpp": '#include "views/navigation.h"\n'},
     ["a subsystem beside it (views)"]),
    ("a subsystem reaching the registration", {"menu/m.cpp": '#include "game/register.h"\n'}, ["a higher layer (game)"]),
    ("two subsystems including each other", {"locks/a.cpp": '#include "inventory/b.h"\n',
                                             "inventory/b.cpp": '#include "locks/a.h"\n'},
     ["(locks)", "(inventory)", "include each other"]),
    ("a front end's shared part reaching a front end", {"frontends/render/r.cpp": '#include "frontends/desktop/w.h"\n'},
     ["a higher layer (frontends/desktop)"]),
]


def main():
    failed = []
    found = check_layers.problems(ROOT)
    if found:
        failed.append("the tree: " + "; ".join(found))
    for what, files, expected in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            for name, text in files.items():
                path = pathlib.Path(tmp) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            found = check_layers.problems(tmp)
        if len(found) != len(expected) or any(e not in f for e, f in zip(expected, found)):
            failed.append(f"{what}: expected {expected}, found {found}")
    for line in failed:
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
