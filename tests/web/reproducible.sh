#!/usr/bin/env bash
# Two web builds of the same sources, from two checkouts in different folders into two differently
# named output folders, must be byte-identical, file for file, and so get the same version; and
# the engine they serve players has no command table.
# Build test of the web front end (tests/web).
#
#   tests/web/reproducible.sh [WORK_DIR]     (default: a temporary folder, removed afterwards)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    work="$(cd "$1" && pwd)"
    rm -rf "$work/elsewhere" "$work/first"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi

# The second checkout: the files git knows of (committed, changed or new), copied to a folder of
# another name and depth.
copy="$work/elsewhere/a-longer-folder-name/escape"
mkdir -p "$copy"
(cd "$root" && git ls-files -z -c -o --exclude-standard | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf -) | tar -C "$copy" -xf -

"$root/frontends/web/build.sh" "$work/first/site" >/dev/null
"$copy/frontends/web/build.sh" "$work/elsewhere/out-2/web" >/dev/null

# Everything the server sends, and the version it keeps for ever.
if ! diff -rq "$work/first/site" "$work/elsewhere/out-2/web"; then
    echo "FAIL: two builds of the same sources differ" >&2
    exit 1
fi
echo "two builds in different folders are byte-identical (build $(cat "$work/first/site/.version"))"

# A player's engine has the page's calls, and not the test hooks' command table. (Its wasm's
# exports are renamed short; the engine's loader, inside the page, maps the page's names onto them.)
engine="$work/first/site/index.html"
if ! grep -qF 'Module["_web_start"]' "$engine"; then
    echo "FAIL: the engine's loader does not name the page's calls (web_start)" >&2
    exit 1
fi
if grep -qF 'Module["_web_command"]' "$engine"; then
    echo "FAIL: a player's engine has the command table (web_command)" >&2
    exit 1
fi
echo "a player's engine has no command table"
