#!/usr/bin/env bash
# The installed menu entry, icons and AppStream metainfo: both validators pass them, the entry's
# command and icon are ones the install put there, the icons are the sizes their folders say, and
# the metainfo's screenshots are pictures kept in docs/screenshots.
#   tests/packaging/menu_entry.sh BUILD_DIR
# Tests (tests/packaging).
set -uo pipefail
build=$(cd "${1:?usage: menu_entry.sh BUILD_DIR}" && pwd)
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
failures=0
trap '[[ $failures -eq 0 ]] && rm -rf "$work" || echo "files kept in $work"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/usr" >/dev/null || fail "cmake --install failed"
share=$work/usr/share
entries=("$share"/applications/*.desktop)
metainfos=("$share"/metainfo/*.metainfo.xml)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || fail "not one menu entry: ${entries[*]}"
[[ ${#metainfos[@]} -eq 1 && -f ${metainfos[0]} ]] || fail "not one metainfo file: ${metainfos[*]}"
entry=${entries[0]} metainfo=${metainfos[0]}

out=$(desktop-file-validate "$entry" 2>&1) && [[ -z $out ]] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"

id=$(basename "$entry" .desktop)
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ -x $work/usr/bin/${exec_line%% *} ]] || fail "the entry runs [$exec_line], which the install did not put in bin/"
[[ $(sed -n 's/^Icon=//p' "$entry") == "$id" ]] || fail "the entry's icon is not named $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<summary>..*</summary>" "$metainfo" || fail "the metainfo has no summary"
grep -q "<project_license>..*</project_license>" "$metainfo" || fail "the metainfo names no licence"
shots=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||')
[[ -n $shots ]] || fail "the metainfo shows no screenshot"
for shot in $shots; do
    [[ -f $checkout/docs/screenshots/$shot ]] || fail "the screenshot $shot is not in docs/screenshots"
done

# Every usual size of the icon theme, each picture that size, and the scalable picture.
for size in 16 22 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    [[ -f $png ]] || { fail "no ${size}px icon"; continue; }
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
    [[ $got == "${size}x$size" ]] || fail "the ${size}px icon is $got"
done
cmp -s "$share/icons/hicolor/scalable/apps/$id.svg" "$checkout/frontends/web/icon.svg" ||
    fail "the scalable icon is not the web page's icon"

if [[ $failures -eq 0 ]]; then echo "menu entry, icons and metainfo: all good"; else echo "$failures failures"; exit 1; fi
