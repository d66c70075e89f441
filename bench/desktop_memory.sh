#!/usr/bin/env bash
# The desktop window's memory over a walk: the walkthrough (tests/scenarios/walkthrough.txt) played
# by real clicks under a virtual display, cut after its first 20 taps (20 views opened, items taken
# on the way) and then whole; for each, the peak resident memory `escape play --stats` reports,
# beside its floor, a bare SDL window with the renderer the window picks (`escape_bare_window`).
#   bench/desktop_memory.sh BUILD/escape [BUILD/bench/escape_bare_window]
# Benchmarks (bench/).
set -euo pipefail
escape=${1:?usage: desktop_memory.sh BUILD/escape [BUILD/bench/escape_bare_window]}
bare=${2:-$(dirname "$escape")/bench/escape_bare_window}
here=$(cd "$(dirname "$0")" && pwd)
walk=$here/../tests/scenarios/walkthrough.txt
work=$(mktemp -d)
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1000x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

grep -v '^#' "$walk" >"$work/whole.txt"
# The first 20 taps and the waits after them.
awk '/^tap / { if (++taps > 20) exit } { print }' "$work/whole.txt" >"$work/twenty.txt"
for name in twenty whole; do echo quit >>"$work/$name.txt"; done

peak() {  # peak SCRIPT: the peak memory in MB of the window playing it
    "$escape" play --size 720x1280 --data-dir "$work/data-$1" --script "$work/$1.txt" --stats 2>&1 >/dev/null |
        sed -n 's/.*peak memory \([0-9.]*\) MB.*/\1/p'
}
floor=$([[ -x $bare ]] && "$bare" 720 1280 || echo "?")
printf 'desktop window peak RSS after 20 views:         %6s MB (floor %s MB, a bare SDL window with its renderer; goal <= 120 MB)\n' \
    "$(peak twenty)" "$floor"
printf 'desktop window peak RSS after the walkthrough:  %6s MB (floor %s MB; goal <= 120 MB)\n' "$(peak whole)" "$floor"
