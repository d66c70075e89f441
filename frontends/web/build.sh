#!/usr/bin/env bash
# Builds the web game into OUTDIR: the engine and game compiled with em++, the page, and the content
# (what the title needs in one pack, which goes inside the page; the other scenes in another and the
# sounds as files, which the page fetches after the title shows), then site.py's page, icons,
# manifest, service worker and compressed copies. Front end (frontends/web).
#
#   frontends/web/build.sh [--test-hooks] [--ads ADS_JSON] [OUTDIR]      (default: build-web/site)
#
# --test-hooks links the page's test hooks into the engine (the command table the browser tests
# and measuring tools drive); a player is served a build without them.
# --ads takes the adverts' settings (publisher id, units, test switch) from ADS_JSON instead of
# frontends/web/ads.json (see the README's section on adverts).
#
# Needs Debian's emscripten (3.1.6, no ports), make and rsvg-convert; brotli if it is there.
# Work files go to build/web-work/KIND/ in the checkout, never into OUTDIR: OUTDIR holds only what the
# server sends, the same bytes whichever folders the checkout and OUTDIR are in.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
kind=player
out=
ads="$here/ads.json"
while [ $# -gt 0 ]; do
    arg="$1"
    shift
    case "$arg" in
        --test-hooks) kind=test-hooks ;;
        --ads) [ $# -gt 0 ] || { echo "build.sh: --ads needs a file" >&2; exit 2; }; ads="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; shift ;;
        -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "build.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
        *) [ -z "$out" ] || { echo "build.sh: one OUTDIR only (see --help)" >&2; exit 2; }; out="$arg" ;;
    esac
done
out="${out:-$root/build-web/site}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# One work folder for each kind of build: the objects are the same whatever OUTDIR is.
work="$root/build/web-work/$kind"
mkdir -p "$work/include" "$out/content"
rm -rf "$out/.work"  # where work files went before

# Debian's emscripten runs with the system Python and finds its acorn module through NODE_PATH.
export PATH="/usr/bin:$PATH"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
command -v em++ >/dev/null || { echo "build.sh: em++ not found (apt-get install -y emscripten)" >&2; exit 1; }

# RapidJSON is header-only: give em++ that folder alone, not the rest of /usr/include.
[ -e "$work/include/rapidjson" ] || ln -s /usr/include/rapidjson "$work/include/rapidjson"
rm -f "$work/include/nlohmann"  # what the engine read JSON with before

# The content goes in two packs (pack.py): what the title needs, which site.py puts inside the page;
# the other scenes and their pictures, which the page fetches after the title's first frame. Sounds
# stay separate files that the page fetches then too; the title's pack lists them so that the
# engine knows they exist.
content="$root/content"
python="$(command -v /usr/bin/python3 || command -v python3)"
"$python" "$here/pack.py" "$content" "$work/escape_title.data" "$out/escape_scenes.data"
# What older builds served as files of their own, and the page now holds.
rm -f "$out/escape_engine.data" "$out/escape_title.data" "$out/escape_engine.js" "$out/escape.js" "$out/a11y.js"
rm -rf "$out/content/sounds"
if [ -d "$content/sounds" ]; then cp -r "$content/sounds" "$out/content/sounds"; fi

make --no-print-directory -s -C "$root" -j"$(nproc)" -f "$here/web.mk" ROOT="$root" WORK="$work" \
    TEST_HOOKS="$([ "$kind" = test-hooks ] && echo 1 || echo 0)"
# (Copied only when it changed, so that an unchanged engine keeps its file's time.)
cmp -s "$work/engine/escape_engine.wasm" "$out/escape_engine.wasm" || cp "$work/engine/escape_engine.wasm" "$out/"

"$python" "$here/site.py" --ads "$ads" "$out" "$work/engine/escape_engine.js" "$work/escape_title.data"
echo "web game built in $out ($kind build)"
