#!/usr/bin/env bash
# The first rooms played in the window by keyboard alone, under a virtual display (Xvfb), with
# real key presses (xdotool): Tab to a control by the words `--describe` prints for the focus,
# Enter or Space to press it, Escape to close the advert and to step back. The walk starts a new
# game, goes to the right-hand wall, picks up the remote from the cup on the coffee table, steps
# back to the front and goes through the arch; the printed words, and the window's title, must
# follow it. The window runs the simulated adverts (`--ads simulated`), whose interstitial it closes.
#   tests/desktop/keyboard_play.sh BUILD/escape
# Exits 77 (skipped) when Xvfb or xdotool is not installed. Tests (tests/desktop).
set -uo pipefail
escape=${1:?usage: keyboard_play.sh BUILD/escape}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "Xvfb and xdotool are not installed (apt-get install -y xvfb xdotool): skipped"; exit 77; }

work=$(mktemp -d)
failures=0
cleanup() {
    [[ -n ${game:-} ]] && kill "$game" 2>/dev/null
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
    [[ $failures -eq 0 ]] && rm -rf "$work" || echo "files kept in $work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display

out=$work/words.out
"$escape" play --ads simulated --describe --size 720x1280 --data-dir "$work/data" >"$out" 2>"$work/play.err" &
game=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --pid "$game" 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { fail "no window appeared"; exit 1; }

key() { xdotool key --window "$window" "$1"; sleep 0.25; }
# Waits until the printed words hold a line that begins with TEXT (the screen has answered).
heard() {
    for _ in $(seq 80); do
        grep -qF -- "$1" "$out" && return 0
        sleep 0.1
    done
    fail "never heard: $1"
    return 1
}
# Tabs until the focus is on the control called LABEL, then presses it with KEY (Return).
press() {
    local label=$1 with=${2:-Return}
    for _ in $(seq 40); do
        key Tab
        [[ $(grep '^focus: ' "$out" | tail -n 1) == "focus: $label"* ]] && { key "$with"; return 0; }
    done
    fail "Tab never reached \"$label\""
    return 1
}

heard "Escape, a room-escape game: the title screen."
press "new game"
heard "An advert fills the screen."
key Escape
heard "The living room seen from the front door"
press "the right-hand wall" space
heard "The right-hand wall:"
press "the sofa and coffee table"
press "the coffee table"
press "the cup and the remote"
press "the television remote"
heard "inventory slot 5, TV remote"
key Escape
key Escape
key Escape
key Escape
sleep 0.5
[[ $(grep -c "^The living room seen from the front door" "$out") -ge 2 ]] || fail "Escape did not step back to the front"
press "the arch into the inner room"
heard "The inner room"
# The window's title, its accessible name, names the screen.
sleep 0.3
title=$(xdotool getwindowname "$window")
[[ $title == "Escape - The inner room" ]] || fail "the window's title: [$title]"

kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
game=
if [[ $failures -ne 0 ]]; then
    echo "--- the words printed:"
    cut -c1-160 "$out"
    exit 1
fi
echo "the first rooms were played by keyboard"
