#!/usr/bin/env bash
# The desktop game under a virtual display (Xvfb): starts a new game by clicking, walks a few
# views by clicking their hotspots and the back button (picking up an item on the way), compares
# the window's screenshots with the screenshot renderer's pictures of the same moments (played
# through `escape console`), checks the letterbox, a real pointer click (xdotool),
# the saved game across an orderly quit, a kill and SIGTERM, a window that sleeps at rest, and the
# message without a display. The window runs the simulated adverts (`--ads simulated`), as the
# console's reference does, but for one run as a player has it, with no advert network.
#   tests/desktop/xvfb_play.sh BUILD/escape BUILD/png_compare
# Exits 77 (skipped) when Xvfb is not installed. Tests (tests/desktop).
set -uo pipefail
escape=${1:?usage: xvfb_play.sh BUILD/escape BUILD/png_compare}
compare=${2:?usage: xvfb_play.sh BUILD/escape BUILD/png_compare}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install -y xvfb xdotool): skipped"; exit 77; }

work=$(mktemp -d)
failures=0
cleanup() {
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
    [[ $failures -eq 0 ]] && rm -rf "$work" || echo "files kept in $work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {  # expect WHAT EXPECTED ACTUAL
    [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
start_virtual_display

# play SCRIPT_NAME [options...]: runs the window with $work/SCRIPT_NAME.txt; output in .out/.err
play() {
    local name=$1
    shift
    timeout 60 "$escape" play --ads simulated --size 720x1280 --data-dir "$work/data" --script "$work/$name.txt" "$@" \
        >"$work/$name.out" 2>"$work/$name.err"
}

# --- 1. A new game, clicked through the window, and a walk of views -------------------------
# The same moments are played through the console, whose screenshots are the reference pictures.
# (Each stands well clear of the end of something timed, such as the remote's name tag, 1.5 s
# after its pick-up: the window's frames may overshoot a wait by a little.)
walk() {  # walk PREFIX: the command lines, with screenshots named PREFIX-*.png
    cat <<EOF
wait 3
screenshot $work/$1-title.png
scene
tap NewGame
wait 5.1
scene
screenshot $work/$1-advert.png
tap AdvertClose
wait 0.5
screenshot $work/$1-front.png
get MoveManager.wallNo
tap RightWall
wait 0.5
screenshot $work/$1-right.png
get MoveManager.wallNo
tap RightSofa
wait 0.5
tap CoffeeTable
wait 0.5
tap CupAndRemote
wait 0.5
tap Item5_Ari
wait 0.5
screenshot $work/$1-cup.png
get MoveManager.wallNo
picture Item5_Icon ItemManager.item5
tap Back
tap Back
tap Back
wait 0.5
screenshot $work/$1-back1.png
get MoveManager.wallNo
tap Back
wait 1
screenshot $work/$1-back2.png
get MoveManager.wallNo
EOF
}
walk win >"$work/new_game.txt"
play new_game || fail "new game: exit status $? ($(cat "$work/new_game.err"))"
# A walk by clicks: the right wall, the sofa's coffee table and its cup, where the remote is picked
# up into slot 5, then back to the right wall and home to the front.
expect "new game: scenes and views" "TitleScene GameScene MAE MIGI COFFEE1 1 MIGI MAE" \
    "$(tr '\n' ' ' <"$work/new_game.out" | sed 's/ $//')"

walk ref >"$work/reference.txt"
"$escape" console <"$work/reference.txt" >"$work/reference.out" 2>&1 || fail "console reference: $(cat "$work/reference.out")"
for shot in title advert front right cup back1 back2; do
    $compare same "$work/win-$shot.png" "$work/ref-$shot.png" || fail "window and renderer differ on $shot"
done
$compare differ "$work/win-title.png" "$work/win-front.png" || fail "new game did not leave the title"
$compare differ "$work/win-advert.png" "$work/win-front.png" || fail "the interstitial did not close"
$compare differ "$work/win-front.png" "$work/win-right.png" || fail "the right wall's hotspot did not change the view"

# Closing in order wrote the game out.
grep -q '^KEY_DATE2=1$' "$work/data/progress.sav" || fail "the saved game does not record a started game"

# --- 1b. Every click is answered where it lands: a ring shows for a moment, then goes, and the
# game is left as it was. The pixels along a line out from the click, before, just after and later.
along() { for dx in $(seq 8 2 46); do echo "pixel $((60 + dx)) 60"; done; }
cat >"$work/ripple.txt" <<EOF
wait 3
screenshot $work/ripple-before.png
frame
$(along)
touch 60 60
frame
screenshot $work/ripple-ring.png
frame
$(along)
wait 0.5
screenshot $work/ripple-after.png
frame
$(along)
scene
EOF
mv "$work/data" "$work/data.kept"
play ripple || fail "ripple: exit status $? ($(cat "$work/ripple.err"))"
rm -rf "$work/data" && mv "$work/data.kept" "$work/data"
before=$(sed -n '1,20p' "$work/ripple.out" | tr '\n' ' ')
ring=$(sed -n '21,40p' "$work/ripple.out" | tr '\n' ' ')
after=$(sed -n '41,60p' "$work/ripple.out" | tr '\n' ' ')
[[ "$ring" != "$before" ]] || fail "no ring where the click landed"
expect "ripple: the ring has gone" "$before" "$after"
expect "ripple: the game as it was" "TitleScene" "$(sed -n '61p' "$work/ripple.out")"

# --- 2. Restart: continue a saved game, then get killed ---------------------------------------
cat >"$work/resume.txt" <<EOF
store KEY_DATE2
put KEY_T1OPEN 1
put KEY_HAVEITEM30 1
wait 3
tap Continue
wait 5.1
scene
store KEY_T1OPEN
store KEY_HAVEITEM30
wait 1
kill
EOF
play resume || fail "resume: exit status $?"
expect "resume" "1 GameScene 1 1" "$(tr '\n' ' ' <"$work/resume.out" | sed 's/ $//')"

# --- 3. After the kill: the game kept what it had written out, and shows it as the console does
cat >"$work/after_kill.txt" <<EOF
store KEY_T1OPEN
store KEY_HAVEITEM30
wait 3
tap Continue
wait 5.1
screenshot $work/win-resumed.png
quit
EOF
cp "$work/data/progress.sav" "$work/console-store.sav"
play after_kill || fail "after kill: exit status $?"
expect "after kill" "1 1" "$(tr '\n' ' ' <"$work/after_kill.out" | sed 's/ $//')"
sed -e '1,2d' -e "s#$work/win-resumed#$work/ref-resumed#" -e '/^quit$/d' "$work/after_kill.txt" >"$work/ref_resumed.txt"
"$escape" console --store "$work/console-store.sav" <"$work/ref_resumed.txt" >/dev/null 2>&1 || fail "console resumed reference"
$compare same "$work/win-resumed.png" "$work/ref-resumed.png" || fail "the resumed game looks different in the window"

# --- 4. Windows of other shapes: one between the phone's and a square is filled by the game's
# canvas, which takes its shape; one wider than any layout serves (past 3:1) shows the landscape
# canvas between black bars. Clicks land through both.
cat >"$work/wide.txt" <<EOF
wait 3
screenshot $work/wide.png
tap NewGame
wait 5.1
scene
quit
EOF
for shape in "900x1000 fills" "1000x300 bars"; do
    read -r size check <<<"$shape"
    rm -rf "$work/data"
    timeout 60 "$escape" play --ads simulated --size "$size" --data-dir "$work/data" --script "$work/wide.txt" \
        >"$work/wide.out" 2>"$work/wide.err" || fail "$size window: exit status $?"
    $compare size "$work/wide.png" "${size%x*}" "${size#*x}" || fail "$size window screenshot size"
    if [[ $check == fills ]]; then
        $compare fills "$work/wide.png" || fail "$size window: the canvas does not fill it"
    else
        $compare bars "$work/wide.png" 3 1 || fail "$size window letterbox"
    fi
    expect "$size window: a click on the title's button" "GameScene" "$(cat "$work/wide.out")"
done

# --- 4b. As a player runs it, the window has no advert network -------------------------------
# No interstitial after NEW GAME, no banner, and both gates open free (their loads failed at once).
cat >"$work/no_network.txt" <<EOF
wait 3
tap NewGame
wait 6
scene
ads
get AdmobReward.LoadMiss
get AdmobReward2.LoadMiss
quit
EOF
rm -rf "$work/data"
timeout 60 "$escape" play --size 720x1280 --data-dir "$work/data" --script "$work/no_network.txt" \
    >"$work/no_network.out" 2>"$work/no_network.err" || fail "no network: exit status $?"
expect "no network: no advert, the gates open free" "GameScene - 1 1" \
    "$(tr '\n' ' ' <"$work/no_network.out" | sed 's/ $//')"

# --- 5. A real pointer click (xdotool) at the place the window says NewGame is ----------------
if command -v xdotool >/dev/null; then
    rm -rf "$work/data"
    cat >"$work/pointer.txt" <<EOF
wait 3
where NewGame
wait 4
scene
wait 4
scene
quit
EOF
    mkfifo "$work/pointer.pipe"
    timeout 60 "$escape" play --size 720x1280 --data-dir "$work/data" --script "$work/pointer.txt" \
        >"$work/pointer.pipe" 2>"$work/pointer.err" &
    game=$!
    exec 3<"$work/pointer.pipe"
    read -r -t 20 x y <&3
    window=$(xdotool search --sync --name '^Escape$' | head -1)
    xdotool mousemove --window "$window" "$x" "$y" click 1
    read -r -t 20 first <&3
    read -r -t 20 second <&3
    exec 3<&-
    wait "$game" || fail "pointer click: exit status $?"
    # The click starts the game: the title fades for a while, then the game scene shows.
    expect "pointer click" "GameScene" "$second"

    # Without a script the window sleeps while nothing moves, and wakes for the game's own
    # events: the same click, then the game scene's load 5 s later must still come (its managers
    # write their keys to the store, which is written out).
    rm -rf "$work/data"
    timeout 60 "$escape" play --size 720x1280 --data-dir "$work/data" --stats 2>"$work/rest.err" &
    game=$!
    window=$(xdotool search --sync --name '^Escape$' | head -1)
    sleep 3
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 8
    kill -TERM "$game"
    wait "$game"
    expect "resting window: exit status" 0 $?
    grep -q '^KEY_T1OPEN=0$' "$work/data/progress.sav" ||
        fail "resting window: the game scene did not load after the click ($(cat "$work/rest.err"))"
    # Xvfb has no direct rendering: GL there would be Mesa's llvmpipe, whose compiler's code alone
    # is 50 MB resident; the window draws with SDL's software renderer instead.
    grep -q "^escape stats: drawn by SDL's software renderer$" "$work/rest.err" ||
        fail "resting window: not drawn by SDL's software renderer under Xvfb ($(grep 'drawn by' "$work/rest.err"))"
fi

# --- 6. SIGTERM ends the game in order, with its store written -------------------------------
rm -rf "$work/data"
printf 'wait 3\ntap NewGame\nwait 60\n' >"$work/term.txt"
"$escape" play --size 720x1280 --data-dir "$work/data" --script "$work/term.txt" >/dev/null 2>"$work/term.err" &
game=$!
sleep 10
kill -TERM "$game"
wait "$game"
expect "SIGTERM: exit status" 0 $?
grep -q '^KEY_DATE2=1$' "$work/data/progress.sav" || fail "SIGTERM: the store was not written"

# --- 7. Without a display: how to play, and a non-zero status --------------------------------
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$escape" play 2>&1)
status=$?
[[ $status -ne 0 ]] || fail "no display: exit status 0"
grep -q "escape console" <<<"$out" || fail "no display: the message does not say how to play: $out"

[[ $failures -eq 0 ]] && echo "xvfb_play: all checks passed"
exit $((failures > 0))
