#!/usr/bin/env bash
# `cmake --install` into a prefix and under DESTDIR: the installed game starts from its own tree,
# wherever that is, and never from the checkout; the checkout's build still reads the checkout; a
# content folder that is missing, or lacks a file or holds one cut short, is reported with the path
# looked in and the file; the tree holds what the game reads and not the design's sources.
#   tests/packaging/install_tree.sh BUILD_DIR
# Tests (tests/packaging).
set -uo pipefail
build=$(cd "${1:?usage: install_tree.sh BUILD_DIR}" && pwd)
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
failures=0
trap '[[ $failures -eq 0 ]] && rm -rf "$work" || echo "files kept in $work"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
unset ESCAPE_CONTENT

# starts BINARY: the game boots on its title scene from any working folder.
starts() {
    local out
    out=$(cd / && echo scene | "$1" console 2>&1)
    [[ $out == TitleScene ]] || fail "$1 did not start on the title: $out"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install --prefix failed"
DESTDIR="$work/staged" cmake --install "$build" --prefix /opt/escape >/dev/null || fail "DESTDIR install failed"
starts "$work/prefix/bin/escape"
starts "$work/staged/opt/escape/bin/escape"
starts "$build/escape"

# What the tree holds: the game's files, and none of the sources its content is built from.
tree=$work/prefix
for file in bin/escape share/escape/scenes/TitleScene.json share/escape/scenes/GameScene.json \
            share/escape/sounds/music.mp3 share/escape/pictures/title share/escape/content.list; do
    [[ -e $tree/$file ]] || fail "the install lacks $file"
done
for file in HOUSE.md STYLE.md house generated pictures/lists.json; do
    [[ ! -e $tree/share/escape/$file ]] || fail "the install carries the design's $file"
done
diff <(cd "$checkout/content" && find scenes pictures sounds -type f ! -name lists.json | sort) \
     <(cd "$tree/share/escape" && find scenes pictures sounds -type f | sort) >/dev/null ||
    fail "the installed content differs from the checkout's scenes, pictures and sounds"

# A damaged tree: each row is a name, what breaks it, and what the report must say besides the path.
# The binary is the installed one, or a copy of it put where no content was installed.
damage_cases=(
    "no content folder|rm -rf share/escape|there is no such folder"
    "a sound lost|rm share/escape/sounds/click.mp3|sounds/click.mp3 is missing"
    "a picture cut short|head -c 10 share/escape/pictures/hud/advert_banner.svg > cut && mv cut share/escape/pictures/hud/advert_banner.svg|pictures/hud/advert_banner.svg has 10 bytes, not the"
    "the title scene lost|rm share/escape/scenes/TitleScene.json|scenes/TitleScene.json is missing"
    "the pictures folder lost|rm -rf share/escape/pictures|pictures (a folder) is missing"
    "the list of files garbled|echo garbage > share/escape/content.list|not a size and a file: garbage"
)
for row in "${damage_cases[@]}"; do
    IFS='|' read -r name breaks says <<<"$row"
    copy=$work/damaged
    rm -rf "$copy" && cp -a "$work/prefix" "$copy"
    (cd "$copy" && eval "$breaks")
    for command in "console" "screenshot $work/shot.png"; do
        # shellcheck disable=SC2086
        out=$(cd / && echo scene | "$copy/bin/escape" $command 2>&1)
        status=$?
        [[ $status -eq 1 ]] || fail "$name: escape $command exited $status, not 1"
        [[ $out == *"in $copy/share/escape "* ]] || fail "$name: escape $command does not name the folder: $out"
        [[ $out == *"$says"* ]] || fail "$name: escape $command does not say [$says]: $out"
        ! grep -qx TitleScene <<<"$out" || fail "$name: escape $command went on to play: $out"
    done
done

# ESCAPE_CONTENT names a folder outright, over the installed one; a console given --content
# reads its own.
rm -rf "$work/damaged" && cp -a "$work/prefix" "$work/damaged" && rm -rf "$work/damaged/share/escape"
out=$(echo scene | ESCAPE_CONTENT="$checkout/content" "$work/damaged/bin/escape" console 2>&1)
[[ $out == TitleScene ]] || fail "ESCAPE_CONTENT was not read: $out"
out=$(echo scene | ESCAPE_CONTENT="$work/nowhere" "$build/escape" console 2>&1)
[[ $out == *"in $work/nowhere (ESCAPE_CONTENT names it)"* ]] || fail "a wrong ESCAPE_CONTENT is not reported: $out"
out=$(echo scene | "$work/damaged/bin/escape" console --content "$checkout/content" 2>&1)
[[ $out == TitleScene ]] || fail "the console's --content was not read: $out"

if [[ $failures -eq 0 ]]; then echo "install tree: all good"; else echo "$failures failures"; exit 1; fi
