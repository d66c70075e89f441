#!/usr/bin/env bash
# A lock's answer changed in the code reaches the tools with no other edit: a copy of the tree
# with the light panel's keypad (lock 12) rewired so that one press of its first button solves it
# is built, its export refreshed, and its lock walk and the search's count of the lock's answers
# must both change (the walk taps once; four answers make the lock one a player may open by trying).
# Tests (tests/content); slow: it builds the game once.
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
exit $status
