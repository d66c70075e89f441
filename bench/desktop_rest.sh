#!/usr/bin/env bash
# What a player feels in the desktop window: the CPU it uses while the title rests (10 s after a
# 3 s start, read from /proc), then a scripted start of a game (rest on the title, NEW GAME, the
# advert closed, a rest, three views walked with rests between) with every frame of more than a
# 60 Hz frame's work listed by `escape play --stats`.
#   bench/desktop_rest.sh BUILD/escape [DISPLAY_NUMBER]
# Starts its own virtual display (Xvfb) on :DISPLAY_NUMBER (default 57). Benchmarks (bench/).
set -euo pipefail
escape=${1:?usage: desktop_rest.sh BUILD/escape [DISPLAY_NUMBER]}
display=${2:-57}
work=$(mktemp -d)
cleanup() {
    [[ -n ${game:-} ]] && kill "$game" 2>/dev/null || true
    [[ -n ${xvfb:-} ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT

[[ -e /tmp/.X11-unix/X$display ]] && { echo "display :$display is taken; name another" >&2; exit 2; }
Xvfb ":$display" -screen 0 1000x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# The X11 driver only: a fallback to another driver would measure something else.
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
[[ -e /tmp/.X11-unix/X$display ]] || { echo "Xvfb did not start on :$display" >&2; exit 2; }

# CPU time (user + system) of a process in seconds.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

"$escape" play --size 720x1280 --data-dir "$work/rest" &
game=$!
sleep 3
before=$(cpu "$game")
sleep 10
after=$(cpu "$game")
kill "$game"
wait "$game" 2>/dev/null || true
game=
awk -v a="$before" -v b="$after" 'BEGIN { printf "title at rest: %.1f%% of a core over 10 s\n", (b - a) * 10 }'

cat >"$work/start.txt" <<EOF
wait 3
tap NewGame
wait 5.1
tap AdvertClose
wait 2
tap RightWall
wait 2
tap RightSofa
wait 2
tap CoffeeTable
wait 1
quit
EOF
"$escape" play --size 720x1280 --data-dir "$work/start" --script "$work/start.txt" --stats 2>&1 >/dev/null |
    grep '^escape stats'
