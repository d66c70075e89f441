#!/usr/bin/env bash
# The walkthrough (tests/scenarios/walkthrough.txt) played in the desktop window under a virtual
# display: every tap a real click at the object's window point, every wait real frames, from a
# fresh progress folder, with the simulated adverts the console has; what its checks print must be
# what the console prints.
#   tests/desktop/walkthrough.sh BUILD/escape
# Exits 77 (skipped) when Xvfb is not installed. Tests (tests/desktop); slow: it plays in real time.
set -uo pipefail
escape=${1:?usage: walkthrough.sh BUILD/escape}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install -y xvfb): skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
script=$here/../scenarios/walkthrough.txt

work=$(mktemp -d)
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display

grep -v '^#' "$script" >"$work/walk.txt"
echo quit >>"$work/walk.txt"
timeout 1500 "$escape" play --ads simulated --size 720x1280 --data-dir "$work/data" --script "$work/walk.txt" \
    >"$work/walk.out" 2>"$work/walk.err"
status=$?
grep -v '^exit ' "${script%.txt}.out" >"$work/expected.out"
if [[ $status -ne 0 ]] || ! diff -u "$work/expected.out" "$work/walk.out"; then
    echo "FAIL: the walkthrough in the window (exit status $status)"
    tail -20 "$work/walk.err"
    exit 1
fi
echo "the walkthrough finished the game in the window: $(grep -c '^tap ' "$work/walk.txt") clicks"
