#!/usr/bin/env bash
# Builds the web game into OUTDIR: the engine and game compiled with em++, the page, and the content
# (scenes and pictures packed for the engine, sounds as files the page fetches), then site.py's
# icons, manifest, service worker and compressed copies. Front end (frontends/web).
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

# The scenes and the title's pictures are packed into the engine's file system. The game's other
# pictures travel as one file, content/pictures.json ({path: SVG}), that the page fetches once the
# title shows and writes into that file system before a tap can start the game. Sounds stay
# separate files that the page fetches after the first frame; the pack lists them so that the
# engine knows they exist.
content="$root/content"
python="$(command -v /usr/bin/python3 || command -v python3)"
stage="$work/pack.new"
rm -rf "$stage"
mkdir -p "$stage/pictures"
cp -r "$content/scenes" "$stage/scenes"
[ -d "$content/pictures/title" ] && cp -r "$content/pictures/title" "$stage/pictures/title"
"$python" - "$content" "$out/content/pictures.json" "$stage/scenes" <<'PY'
import json, pathlib, sys
content, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for scene in pathlib.Path(sys.argv[3]).glob("*.json"):  # the packed scenes without their indentation
    scene.write_text(json.dumps(json.loads(scene.read_text()), separators=(",", ":")))
files = {p.relative_to(content).as_posix(): p.read_text() for p in sorted((content / "pictures").rglob("*.svg"))
         if p.relative_to(content / "pictures").parts[0] != "title"}
text = json.dumps(files, sort_keys=True, separators=(",", ":"))
if not target.exists() or target.read_text() != text:
    target.write_text(text)
PY
: > "$stage/sounds.txt"
rm -rf "$out/content/sounds"
if [ -d "$content/sounds" ]; then
    cp -r "$content/sounds" "$out/content/sounds"
    (cd "$content" && find sounds -type f | LC_ALL=C sort) > "$stage/sounds.txt"
fi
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
