#!/usr/bin/env bash
# Builds the web game into OUTDIR: the engine and game compiled with em++, the page, and the content
# (what the title needs packed for the engine; the other scenes in one file and the sounds as files,
# which the page fetches after the title shows), then site.py's icons, manifest, service worker and
# compressed copies. Front end (frontends/web).
#
#   frontends/web/build.sh OUTDIR      (default: build-web/site)
#
# Needs Debian's emscripten (3.1.6, no ports), make and rsvg-convert; brotli if it is there.
# Work files go to OUTDIR/.work.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build-web/site}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$out/.work"
mkdir -p "$work/include" "$out/content"

# Debian's emscripten runs with the system Python and finds its acorn module through NODE_PATH.
export PATH="/usr/bin:$PATH"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
command -v em++ >/dev/null || { echo "build.sh: em++ not found (apt-get install -y emscripten)" >&2; exit 1; }

# nlohmann-json is header-only: give em++ that folder alone, not the rest of /usr/include.
[ -e "$work/include/nlohmann" ] || ln -s /usr/include/nlohmann "$work/include/nlohmann"

# What the title needs is packed into the engine's file system; the other scenes and their pictures
# go into escape_scenes.data, which the page fetches after the title's first frame; sounds stay
# separate files that the page fetches then too, and the pack lists them so that the engine knows
# they exist.
content="$root/content"
stage="$work/pack.new"
rm -rf "$stage"
mkdir -p "$stage"
python="$(command -v /usr/bin/python3 || command -v python3)"
"$python" "$here/pack.py" "$content" "$stage" "$out/escape_scenes.data"
rm -rf "$out/content/sounds"
if [ -d "$content/sounds" ]; then cp -r "$content/sounds" "$out/content/sounds"; fi
if [ -d "$work/pack" ] && diff -r -q "$stage" "$work/pack" >/dev/null; then
    rm -rf "$stage"
else
    rm -rf "$work/pack"
    mv "$stage" "$work/pack"
    touch "$work/pack.stamp"
fi

make --no-print-directory -s -j"$(nproc)" -f "$here/web.mk" ROOT="$root" OUT="$out" WORK="$work"

"$python" "$here/site.py" "$out"
echo "web game built in $out"
