#!/usr/bin/env bash
# A drag on the desktop window's edge: the window opens landscape on the front view, then the X
# server resizes it step by step (every 20 ms) to a portrait shape and back, as a player's drag
# does, while `escape play --stats` lists every frame of more than half a 60 Hz frame's work and
# the worst. Each step is a new drawable size, and past the middle a new layout.
#   bench/desktop_resize.sh BUILD/escape [DISPLAY_NUMBER] [STEPS]
# Starts its own virtual display (Xvfb, 1920 x 1080) on :DISPLAY_NUMBER (default 58). Benchmarks (bench/).
set -euo pipefail
escape=${1:?usage: desktop_resize.sh BUILD/escape [DISPLAY_NUMBER] [STEPS]}
display=${2:-58}
steps=${3:-40}
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install -y xdotool)" >&2; exit 2; }
work=$(mktemp -d)
cleanup() {
    [[ -n ${game:-} ]] && kill "$game" 2>/dev/null || true
    [[ -n ${xvfb:-} ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT

[[ -e /tmp/.X11-unix/X$display ]] && { echo "display :$display is taken; name another" >&2; exit 2; }
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
[[ -e /tmp/.X11-unix/X$display ]] || { echo "Xvfb did not start on :$display" >&2; exit 2; }

cat >"$work/drag.txt" <<EOF
wait 3
tap NewGame
wait 5.1
tap AdvertClose
wait 2
where Back
wait $(( steps * 2 / 25 + 3 ))
quit
EOF
mkfifo "$work/drag.pipe"
"$escape" play --ads simulated --size 1280x720 --data-dir "$work/data" --script "$work/drag.txt" --stats \
    >"$work/drag.pipe" 2>"$work/stats.txt" &
game=$!
exec 3<"$work/drag.pipe"
read -r -t 60 _ <&3
# Only the frames of the drag are counted: those reported from here on.
from=$(( $(wc -l <"$work/stats.txt") + 1 ))
window=$(timeout 10 xdotool search --sync --name '^Escape' | head -1)
# From 1280 x 720 to 640 x 1000 and back, a step every 20 ms.
for pass in out back; do
    for i in $(seq 1 "$steps"); do
        t=$([[ $pass == out ]] && echo "$i" || echo $((steps - i)))
        xdotool windowsize "$window" $((1280 - 640 * t / steps)) $((720 + 280 * t / steps))
        sleep 0.02
    done
done
cat <&3 >/dev/null
exec 3<&-
wait "$game" || true
game=
tail -n +"$from" "$work/stats.txt" | grep '^escape stats: a frame of' >"$work/frames.txt" || true
echo "drag of $((2 * steps)) steps: $(wc -l <"$work/frames.txt") frames over 8 ms of work"
awk '{ print $6 }' "$work/frames.txt" | sort -n | tail -5 | tr '\n' ' ' |
    sed 's/^/the longest (ms): /; s/ $/\n/'
grep '^escape stats: first frame' "$work/stats.txt"
