#!/usr/bin/env bash
# The window module is loaded only by the commands that draw: the executable itself needs none of
# the window's libraries, the console, --help and --version run with no module anywhere, and a
# command that draws without it names every place it looked; beside the executable it is found.
# Tests (tests/desktop).
#   window_module.sh BUILD/escape CONTENT
set -euo pipefail
escape=${1:?usage: window_module.sh BUILD/escape CONTENT}
# A copy outside its build folder reads the content of an installed game: name the checkout's.
export ESCAPE_CONTENT=${2:?usage: window_module.sh BUILD/escape CONTENT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "window_module: $*" >&2; exit 1; }

needed=$(readelf -d "$escape" | grep NEEDED || true)
if grep -Ei 'sdl|cairo|rsvg|glib|gobject|gio|libGL|libEGL|pango|png|X11' <<<"$needed"; then
    fail "the executable itself needs the window's libraries (above)"
fi

# A copy with no module beside it, nor at the installed place relative to it.
cp "$escape" "$work/escape"
[[ $(echo scene | "$work/escape" console) == TitleScene ]] || fail "the console did not answer without the module"
"$work/escape" --help >/dev/null || fail "--help needs the module"
"$work/escape" --version >/dev/null || fail "--version needs the module"
for command in play screenshot contact-sheet; do
    status=0
    "$work/escape" "$command" "$work/out" 2>"$work/err" || status=$?
    [[ $status == 2 ]] || fail "$command without the module: exit status $status, not 2"
    grep -qF "$work/escape_window.so: not there" "$work/err" || fail "$command does not name the module's place: $(cat "$work/err")"
    grep -qF "/escape/escape_window.so: not there" "$work/err" || fail "$command does not name the installed place: $(cat "$work/err")"
done
# The console's own screenshot says the same, as the command's error.
printf 'screenshot %s\n' "$work/shot.png" | "$work/escape" console >"$work/out" 2>&1 && fail "a screenshot without the module succeeded"
grep -qF "escape_window.so could not be loaded" "$work/out" || fail "the console's screenshot error: $(cat "$work/out")"

# Beside the executable (the build tree) it is found, by the commands and the console alike.
"$escape" screenshot "$work/title.png" >/dev/null
[[ -s $work/title.png ]] || fail "no screenshot from the built executable"
printf 'screenshot %s\n' "$work/console.png" | "$escape" console >/dev/null
[[ -s $work/console.png ]] || fail "no console screenshot from the built executable"
echo "window_module: ok"
