#!/usr/bin/env bash
# A lock's answer changed in the code reaches the tools with no other edit: a copy of the tree
# with the light panel's keypad (lock 12) rewired so that one press of its first button solves it
# is built, its export refreshed, and its lock walk and the search's count of the lock's answers
# must both change (the walk taps once; four answers make the lock one a player may open by trying).
# The lamp still flashes the old answer, so the clue check must fail on lock 12; once the lamp's
# sequence is drawn anew (it flashes the first bulb alone) the check must pass again, while the
# house design's words of that answer, written for the old lamp, must now be named as stale.
# Tests (tests/content); slow: it builds the game (and then once more, a file changed).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$work"

# The plant: the first button of the lock-12 keypad takes a fresh signal straight to 6.
old='{to({{4, 5}}, 1), to({{1, 2}}, 0), to({{2, 3}, {5, 6}}, 0), to({{3, 4}}, 0)}'
new='{to({{0, 6}}, 1), to({{1, 2}}, 0), to({{2, 3}, {5, 6}}, 0), to({{3, 4}}, 0)}'
grep -qF "$old" "$work/locks/puzzles.cpp" || { echo "the keypad row to plant in is not in locks/puzzles.cpp"; exit 1; }
python3 - "$work/locks/puzzles.cpp" "$old" "$new" <<'EOF'
import pathlib, sys
p = pathlib.Path(sys.argv[1])
p.write_text(p.read_text().replace(sys.argv[2], sys.argv[3], 1))
EOF

cd "$work"
{ cmake -S . -B build -DESCAPE_BENCHMARKS=OFF && cmake --build build -j "${ESCAPE_JOBS:-6}" --target escape; } \
  > "$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
build/escape classes --json > content/generated/classes.json
python3 tools/lock_walks.py >/dev/null

status=0
before=$(grep -c '^tap ' "$root/tests/scenarios/lock_12.txt")
after=$(grep -c '^tap ' tests/scenarios/lock_12.txt)
if cmp -s "$root/tests/scenarios/lock_12.txt" tests/scenarios/lock_12.txt; then
  echo "FAIL: the lock walk of lock 12 did not change"; status=1
else
  echo "the lock walk of lock 12 changed: $before taps before, $after after"
fi
was=$(python3 "$root/tools/house_search.py" --list-locks --tables "$root/content/generated/classes.json" | grep '^lock 12:')
now=$(python3 tools/house_search.py --list-locks | grep '^lock 12:')
echo "the search before: $was"
echo "the search after:  $now"
[ "$now" = "lock 12: 4 answers, may open by trying" ] || { echo "FAIL: the search did not see the new answer"; status=1; }

# The clue of lock 12 still shows the old answer: the check must say so, naming the lock.
if python3 tests/content/clues_check.py > "$work/clues.log" 2>&1; then
  echo "FAIL: the clue check passed with the lamp showing the old answer"; status=1
elif grep -q '^FAIL: lock 12:' "$work/clues.log"; then
  echo "the clue check is red: $(grep '^FAIL: lock 12:' "$work/clues.log")"
else
  echo "FAIL: the clue check failed, but not on lock 12:"; cat "$work/clues.log"; status=1
fi

# Draw the clue anew: the lamp flashes the first bulb, then stays dark. The check passes again.
old_lamp='{{0, Frame::kKeep}, {1, 0}, {2, 1}, {3, 2}, {0, 3}, {2, 0},'
keep='{Frame::kKeep, Frame::kKeep}'
new_lamp="{{0, Frame::kKeep}, {Frame::kKeep, 0}, $keep, $keep, $keep, $keep,"
grep -qF "$old_lamp" sequences/frames.cpp || { echo "the lamp's row to redraw is not in sequences/frames.cpp"; exit 1; }
python3 -c 'import pathlib, sys; p = pathlib.Path(sys.argv[1]); p.write_text(p.read_text().replace(sys.argv[2], sys.argv[3], 1))' \
  sequences/frames.cpp "$old_lamp" "$new_lamp"
cmake --build build -j "${ESCAPE_JOBS:-6}" --target escape > "$work/build2.log" 2>&1 || { tail -40 "$work/build2.log"; exit 1; }
build/escape classes --json > content/generated/classes.json
if python3 tests/content/clues_check.py > "$work/clues2.log" 2>&1; then
  echo "the lamp drawn anew: the clue check passes again"
else
  echo "FAIL: the clue check stays red with the lamp drawn anew:"; cat "$work/clues2.log"; status=1
fi
# The house design's words still give the old answer: the document's check must say so, naming the lock.
if python3 tools/house_doc.py --check > "$work/doc.log" 2>&1; then
  echo "FAIL: the house design's answer of lock 12 still passes with the lamp drawn anew"; status=1
elif grep -q 'lock 12:' "$work/doc.log"; then
  echo "the house design's words are red: $(grep 'lock 12:' "$work/doc.log")"
else
  echo "FAIL: the house design's words failed, but not on lock 12:"; cat "$work/doc.log"; status=1
fi
exit $status
