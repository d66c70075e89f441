#!/usr/bin/env python3
# Runs the engine benchmarks once and prints each figure beside its floor, measured in the same run,
# with the ratio and the goal it is held to; then how the costs grow from 1 to 10 to 100 (and, for
# the walks a frame makes, 1000) times the game scene's objects. Benchmarks (bench/).
#   python3 bench/report.py [BUILD_DIR] [--cpu N]
# BUILD_DIR defaults to build/; --cpu pins the run to one core (taskset) on a shared machine.
import argparse
import json
import os
import shutil
import subprocess
import sys

# (label, benchmark, its floor, the floor's description, the most figure / floor may be)
PAIRS = [
    ("delayed calls: 100,000 at random delays", "DelayedCalls", "DelayedCalls_Floor", "a binary heap of the same calls", 3),
    ("game-scene frame", "GameSceneFrame", "GameSceneFrame_Floor", "the same values in plain arrays", 3),
    ("game-scene file read by the loader's reader", "GameSceneRead", "GameSceneLoad_Floor", "its file parsed by RapidJSON alone", 1.5),
    ("game-scene load from memory", "GameSceneLoad", "GameSceneLoad_Floor", "its file parsed by RapidJSON alone", 1.5),
    ("screen turned, then the draw list", "Rotate", "Rotate_Floor", "the draw list of the layout laid out anew", 1.5),
]
# (label, benchmark, its floor, the floor's description, the scales it runs at, the most figure /
# floor may be at 1x)
WALKS = (1, 10, 100, 1000)
SCALED = [
    ("tap on a button", "Tap", "Tap_Floor", "a linear scan of the same rectangles", WALKS, 3),
    ("tap on empty space", "TapEmpty", "TapEmpty_Floor", "a linear scan of the same rectangles", WALKS, 3),
    ("draw list", "DrawList", "DrawList_Floor", "a linear scan of the same rectangles", WALKS, 3),
    ("frame (tick and draw list)", "Frame", "DrawList_Floor", "the flat draw list", WALKS, 3),
    ("load", "Load", "Load_Floor", "parsing the same JSON (RapidJSON)", (1, 10, 100), None),
]
# Linear: n times the objects within 1.2 n times the cost, from 1x to the largest scale.
MOST_GROWTH = 1.2


def run(build, cpu):
    exe = os.path.join(build, "bench", "escape_bench")
    if not os.path.exists(exe):
        sys.exit(f"report: {exe} is missing; build first (cmake --build {build})")
    names = [b for _, b, f, _, _ in PAIRS] + [f for _, b, f, _, _ in PAIRS]
    names += [b for _, b, _, _, _, _ in SCALED] + [f for _, _, f, _, _, _ in SCALED]
    command = [exe, "--benchmark_format=json", "--benchmark_filter=^(" + "|".join(names) + ")(/[0-9]+)?$"]
    if cpu is not None and shutil.which("taskset"):
        command = ["taskset", "-c", str(cpu)] + command
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    data = json.loads(out)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {b["name"]: b["real_time"] * scale[b["time_unit"]] for b in data["benchmarks"]}
    return times, data.get("context", {})


def shown(seconds):
    for unit, factor in (("s", 1), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= factor:
            return f"{seconds / factor:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def verdict(ok):
    return "yes" if ok else "NO"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--cpu", type=int, default=None)
    args = parser.parse_args()
    times, context = run(args.build, args.cpu)

    rows = [("measure", "figure", "floor", "floor is", "ratio", "goal", "met")]
    for label, name, floor, what, most in PAIRS:
        f, base = times[name], times[floor]
        rows.append((label, shown(f), shown(base), what, f"{f / base:.1f}x", f"<= {most}x", verdict(f / base <= most)))
    for label, name, floor, what, scales, most in SCALED:
        for n in scales:
            f, base = times[f"{name}/{n}"], times[f"{floor}/{n}"]
            goal = most if n == 1 else None
            rows.append((f"{label} at {n}x the game scene", shown(f), shown(base), what, f"{f / base:.1f}x",
                         f"<= {goal}x" if goal else "", verdict(f / base <= goal) if goal else ""))
    rows.append(("", "", "", "", "", "", ""))
    rows.append(("growth", "each step of 10x", "1x -> largest", "floor 1x -> largest", "", "goal", "met"))
    for label, name, floor, _, scales, _ in SCALED:
        t = [times[f"{name}/{n}"] for n in scales]
        b = [times[f"{floor}/{n}"] for n in scales]
        steps = " ".join(f"{t[i + 1] / t[i]:.1f}x" for i in range(len(t) - 1))
        most = MOST_GROWTH * scales[-1]
        rows.append((f"{label} 1x -> {scales[-1]}x", steps, f"{t[-1] / t[0]:.0f}x", f"{b[-1] / b[0]:.0f}x", "",
                     f"<= {most:.0f}x", verdict(t[-1] / t[0] <= most)))

    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for i, r in enumerate(rows):
        print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    if context.get("library_build_type") == "debug":
        print("\nnote: Debian's libbenchmark is built without NDEBUG, hence its \"built as DEBUG\" warning; "
              "our code is built with -O2 -DNDEBUG (RelWithDebInfo), and the timed loops are ours.")


if __name__ == "__main__":
    main()
