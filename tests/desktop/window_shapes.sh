#!/usr/bin/env bash
# The window on monitors of several shapes, under a virtual display (Xvfb) of each size: opened
# with no size asked for, it takes most of the monitor in the shape of the layout that fits it
# (landscape on a landscape monitor) and the game fills it without bars; then the window is
# resized by the X server (as a player dragging its edge) to the other layout, where the game
# fills it again, keeps the view it showed, and a click at a control's new place presses it.
#   tests/desktop/window_shapes.sh BUILD/escape BUILD/png_compare [FOLDER]
# With FOLDER, the screenshots are kept there (MONITOR-title.png, -front.png, -resized.png,
# -right.png) for a person to look at. Exits 77 (skipped) when Xvfb or xdotool is not installed.
# Tests (tests/desktop).
set -uo pipefail
escape=${1:?usage: window_shapes.sh BUILD/escape BUILD/png_compare [FOLDER]}
compare=${2:?usage: window_shapes.sh BUILD/escape BUILD/png_compare [FOLDER]}
keep=${3:-}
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
expect() {  # expect WHAT EXPECTED ACTUAL
    [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
[[ -n $keep ]] && mkdir -p "$keep"

# MONITOR (the virtual screen) and the size the window is then dragged to, of the other layout.
cases=(
    "1920x1080 700x1000"
    "1280x1024 560x1000"
    "1080x1920 1000x560"
)
for case in "${cases[@]}"; do
    read -r monitor resized <<<"$case"
    mw=${monitor%x*} mh=${monitor#*x} rw=${resized%x*} rh=${resized#*x}
    start_virtual_display "$monitor"
    shots=$work/$monitor
    mkdir -p "$shots"
    cat >"$work/play.txt" <<EOF
wait 3
screenshot $shots/title.png
tap NewGame
wait 5.1
tap AdvertClose
wait 0.5
screenshot $shots/front.png
where RightWall
wait 3
screenshot $shots/resized.png
get MoveManager.wallNo
tap RightWall
wait 0.5
screenshot $shots/right.png
get MoveManager.wallNo
quit
EOF
    rm -rf "$work/data" "$work/play.pipe"
    mkfifo "$work/play.pipe"
    timeout 60 "$escape" play --ads simulated --data-dir "$work/data" --script "$work/play.txt" \
        >"$work/play.pipe" 2>"$work/play.err" &
    game=$!
    exec 3<"$work/play.pipe"
    # The script says where the right-hand wall is on the opening size; then the window is dragged.
    read -r -t 30 x y <&3
    window=$(timeout 10 xdotool search --sync --name '^Escape' 2>/dev/null | head -1)
    xdotool windowsize "$window" "$rw" "$rh"
    read -r -t 30 kept <&3
    read -r -t 30 wall <&3
    exec 3<&-
    wait "$game" || fail "$monitor: exit status $? ($(cat "$work/play.err"))"
    game=
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=

    # Opened on most of the monitor, turned as it is, filled by the game.
    read -r w h < <(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$shots/title.png")
    [[ -n ${w:-} ]] || { fail "$monitor: no screenshot ($(cat "$work/play.err"))"; continue; }
    (( (w > h) == (mw > mh) )) || fail "$monitor: the window opened ${w}x${h}, turned the other way from the monitor"
    (( w <= mw && h <= mh )) || fail "$monitor: the window (${w}x${h}) is larger than the monitor"
    (( w * 10 >= mw * 8 || h * 10 >= mh * 8 )) || fail "$monitor: the window (${w}x${h}) is small on the monitor"
    for shot in title front; do
        $compare fills "$shots/$shot.png" || fail "$monitor: bars around the game on the $shot"
    done
    # Dragged to the other layout: filled again, the same view, and the wall's control at its new place.
    $compare size "$shots/resized.png" "$rw" "$rh" || fail "$monitor: the window was not resized"
    $compare fills "$shots/resized.png" || fail "$monitor: bars around the game once resized"
    expect "$monitor: the view kept across the resize" "MAE" "$kept"
    expect "$monitor: a click at the wall's new place" "MIGI" "$wall"
    $compare differ "$shots/resized.png" "$shots/right.png" || fail "$monitor: the view did not change"
    if [[ -n $keep ]]; then
        for shot in title front resized right; do cp "$shots/$shot.png" "$keep/$monitor-$shot.png"; done
    fi
done

[[ $failures -eq 0 ]] && echo "window_shapes: all checks passed"
exit $((failures > 0))
