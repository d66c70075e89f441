#!/usr/bin/env python3
"""Finishes a web build in OUTDIR after the engine is compiled: the page and its script with this
build's version, the icons and manifest that make the game installable, the service worker with
the digest of every file, and compressed copies (gzip, and brotli when Debian's `brotli` is there)
for the server to send. Front end (frontends/web); run by build.sh.

    python3 frontends/web/site.py OUTDIR

The version is a digest of everything the page can fetch, so an unchanged build keeps its version
and a changed one gets a new one. Run again on a changed OUTDIR, it makes a new deploy of it.
"""
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent

# Icons drawn from icon.svg: (file, pixels). The picture keeps clear of the edges, so the large
# one is also the maskable icon that phones crop into their own shape.
ICONS = [("icons/icon-192.png", 192), ("icons/icon-512.png", 512), ("icons/apple-touch-icon.png", 180)]

MANIFEST = {
    "name": "Escape from the old house",
    "short_name": "Escape",
    "description": "A room-escape game: look around the old house, find what it hides, get out.",
    "id": "./",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    "background_color": "#000000",
    "theme_color": "#0e1626",
    "icons": [
        {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}

# The files the loading bar follows: those the page downloads before the title can show, and the
# other scenes' pack it fetches after (the bar shows again if a tap has to wait for it). The page
# checks each against its digest, to tell a damaged file from one that did not arrive.
SIZED_FILES = ["escape_engine.wasm", "escape_title.data", "escape_scenes.data"]
# Worth compressing; the sounds (MP3) and icons (PNG) are compressed already.
COMPRESS = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".txt"}
SKIP = {"sw.js"}  # the service worker is not a file of the build it keeps


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def write_if_changed(path, data):
    data = data.encode() if isinstance(data, str) else data
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def fill(template, marker, value):
    """The template with the object after `const NAME = ` on the marker line replaced by `value`."""
    pattern = re.compile(r"^(\s*const " + marker + r" = ).*;$", re.M)
    if not pattern.search(template):
        sys.exit(f"site.py: no 'const {marker} = ...;' line to fill")
    return pattern.sub(lambda m: m.group(1) + json.dumps(value, sort_keys=True) + ";", template, count=1)


def icons(out):
    source = HERE / "icon.svg"
    (out / "icons").mkdir(parents=True, exist_ok=True)
    # The page's own icon is the drawing itself: a fraction of the bytes of a PNG, while the title loads.
    write_if_changed(out / "icons/icon.svg", source.read_bytes())
    for name, size in ICONS:
        path = out / name
        if path.exists() and path.stat().st_mtime >= source.stat().st_mtime:
            continue
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(path), str(source)], check=True)


def site_files(out):
    """Every file the page may fetch, relative to OUTDIR, sorted."""
    files = []
    for path in sorted(out.rglob("*")):
        rel = path.relative_to(out).as_posix()
        if path.is_dir() or rel.startswith(".") or "/." in rel or rel in SKIP or path.suffix in (".gz", ".br"):
            continue
        files.append(rel)
    return files


def compress(out, files):
    brotli = shutil.which("brotli")
    wanted = set()
    for rel in files:
        path = out / rel
        if path.suffix not in COMPRESS:
            continue
        data = path.read_bytes()
        gz = out / (rel + ".gz")
        wanted.add(gz)
        # mtime=0 and no file name inside: the same input gives the same bytes.
        write_if_changed(gz, gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            br = out / (rel + ".br")
            wanted.add(br)
            if not br.exists() or br.stat().st_mtime < path.stat().st_mtime:
                subprocess.run([brotli, "-q", "11", "-f", "-o", str(br), str(path)], check=True)
    for stale in list(out.rglob("*.gz")) + list(out.rglob("*.br")):
        if stale not in wanted and not stale.relative_to(out).as_posix().startswith("."):
            stale.unlink()
    return brotli is not None


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    out = pathlib.Path(argv[0]).resolve()
    icons(out)
    write_if_changed(out / "manifest.webmanifest", json.dumps(MANIFEST, indent=2) + "\n")

    # The page and its script, first as written, to take the digest of what they hold...
    page = (HERE / "index.html").read_text()
    script = fill((HERE / "escape.js").read_text(), "BUILD", {
        "version": "dev", "sizes": {f: (out / f).stat().st_size for f in SIZED_FILES},
        "digests": {f: sha256(out / f) for f in SIZED_FILES}})
    (out / "index.html").write_text(page)
    (out / "escape.js").write_text(script)
    digests = {rel: sha256(out / rel) for rel in site_files(out)}
    version = hashlib.sha256(json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]

    # ...then with the version in them, which the service worker lists with their final digests.
    write_if_changed(out / "index.html", page.replace("@VERSION@", version))
    write_if_changed(out / "escape.js", script.replace('"version": "dev"', f'"version": "{version}"', 1))
    for rel in ("index.html", "escape.js"):
        digests[rel] = sha256(out / rel)
    worker = fill((HERE / "sw.js").read_text(), "BUILD", {"version": version, "files": digests})
    write_if_changed(out / "sw.js", worker)
    # For the server: only this version's addresses may be kept for ever.
    write_if_changed(out / ".version", version + "\n")

    has_brotli = compress(out, site_files(out) + ["sw.js"])
    print(f"site.py: build {version}, {len(digests)} files kept offline, gzip"
          + (" and brotli" if has_brotli else " (brotli not installed)") + " copies")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
