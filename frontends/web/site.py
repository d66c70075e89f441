#!/usr/bin/env python3
"""Finishes a web build in OUTDIR after the engine is compiled: the page with this build's version,
the icons and manifest that make the game installable, the service worker with the digest of every
file, and compressed copies (gzip, and brotli when Debian's `brotli` is there) for the server to
send. Front end (frontends/web); run by build.sh.

    python3 frontends/web/site.py [--ads ADS_JSON] OUTDIR ENGINE_LOADER TITLE_PACK

The page (index.html) carries all that the title needs but the engine's code: its own script
(escape.js) with the engine's loader (ENGINE_LOADER, Emscripten's) inside it, the accessible layer
(a11y.js) and the title's content pack (TITLE_PACK, pack.py), whose files are text. On a slow
network a request costs a long wait before its first byte: the page's bytes arrive while the
request for the engine's code, sent from the page's first lines, is still waiting for its own.

The adverts' settings come from ADS_JSON (default: ads.json beside this script): the network's
publisher id, the three advert units and the test switch. Without a publisher id the page asks
nothing of any advert network; with one, the build has ads.js, which the page fetches after the
title's first frame and which asks for the network's script.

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
    "orientation": "any",
    "background_color": "#000000",
    "theme_color": "#0e1626",
    "icons": [
        {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}

# The files the loading bar follows: the engine's code, which the page downloads before the title
# can show, and the other scenes' pack it fetches after (the bar shows again if a tap has to wait
# for it). The page checks each against its digest, to tell a damaged file from one that did not
# arrive.
SIZED_FILES = ["escape_engine.wasm", "escape_scenes.data"]
# Where index.html takes in what it carries, and where escape.js takes in the engine's loader.
PAGE_PARTS = re.compile(r"@(VERSION|TITLE_PACK|PAGE_SCRIPT|A11Y_SCRIPT)@")
LOADER_MARK = "// @ENGINE_LOADER@\n"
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


def inside_page(name, text):
    """TEXT, checked to come out of a <script> element of the page exactly as it went in: the HTML
    parser ends the element at "</script", reads "<!--" and "<script" specially inside it, and turns
    carriage returns into line feeds and NULs into U+FFFD."""
    lowered = text.lower()
    for bad in ("</script", "<!--", "<script"):
        if bad in lowered:
            sys.exit(f"site.py: {name} holds {bad!r}, which cannot stand inside the page")
    for char, what in (("\r", "a carriage return"), ("\0", "a NUL")):
        if char in text:
            sys.exit(f"site.py: {name} holds {what}, which the page would not keep")
    return text


def pack_text(path):
    """The title's content pack as text for the page, which reads its UTF-8 bytes back (escape.js)."""
    try:
        return inside_page(path.name, path.read_bytes().decode("utf-8"))
    except UnicodeDecodeError as e:
        sys.exit(f"site.py: {path.name} is not UTF-8 text ({e}), and the page carries it as text")


def with_loader(script, loader):
    """The page's script with the engine's loader in it, at the marker line."""
    if script.count(LOADER_MARK) != 1:
        sys.exit(f"site.py: escape.js needs one line {LOADER_MARK.strip()!r} for the engine's loader")
    return script.replace(LOADER_MARK, loader.rstrip("\n") + "\n")


def fill_page(page, parts):
    """index.html with each @PART@ replaced, in one pass (what goes in is not read for markers)."""
    missing = set(parts) - set(PAGE_PARTS.findall(page))
    if missing:
        sys.exit(f"site.py: index.html has no place for {', '.join(sorted(missing))}")
    return PAGE_PARTS.sub(lambda m: parts[m.group(1)], page)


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


# The adverts' settings: each key, what it holds, and what a value must look like.
ADS_KEYS = {"publisher": re.compile(r"^((ca-)?pub-[0-9]+)?$"), "banner": re.compile(r"^[0-9]*$"),
            "interstitial": re.compile(r"^[A-Za-z0-9_.-]*$"), "reward": re.compile(r"^[A-Za-z0-9_.-]*$")}


def ads_config(path):
    """The adverts' settings from PATH, checked: every key there, of its form, and nothing else."""
    try:
        config = json.loads(path.read_text())
    except (OSError, ValueError) as e:
        sys.exit(f"site.py: the adverts' settings {path} cannot be read: {e}")
    wanted = set(ADS_KEYS) | {"test"}
    if not isinstance(config, dict) or set(config) != wanted:
        sys.exit(f"site.py: {path} must hold exactly the keys {', '.join(sorted(wanted))}")
    for key, form in ADS_KEYS.items():
        if not isinstance(config[key], str) or not form.match(config[key]):
            sys.exit(f"site.py: {path}: {key} {config[key]!r} is not of the form {form.pattern}")
    if not isinstance(config["test"], bool):
        sys.exit(f"site.py: {path}: test must be true or false")
    return config


def main(argv):
    ads = HERE / "ads.json"
    if len(argv) >= 2 and argv[0] == "--ads":
        ads, argv = pathlib.Path(argv[1]), argv[2:]
    if len(argv) != 3:
        sys.exit(__doc__)
    out = pathlib.Path(argv[0]).resolve()
    loader, title_pack = (pathlib.Path(a) for a in argv[1:])
    icons(out)
    write_if_changed(out / "manifest.webmanifest", json.dumps(MANIFEST, indent=2) + "\n")

    # The page with what it carries, first without its version, to take the digest of what it holds...
    script = fill((HERE / "escape.js").read_text(), "BUILD", {
        "version": "dev", "sizes": {f: (out / f).stat().st_size for f in SIZED_FILES},
        "digests": {f: sha256(out / f) for f in SIZED_FILES}})
    config = ads_config(ads)
    script = fill(script, "ADS", config)
    # The page's side of the advert network, which it fetches after the title's first frame: only
    # a build with a publisher has one.
    if config["publisher"]:
        write_if_changed(out / "ads.js", (HERE / "ads.js").read_bytes())
    elif (out / "ads.js").exists():
        (out / "ads.js").unlink()
    script = inside_page("escape.js with the engine's loader", with_loader(script, loader.read_text()))
    template = (HERE / "index.html").read_text()
    parts = {"TITLE_PACK": pack_text(title_pack), "A11Y_SCRIPT": inside_page("a11y.js", (HERE / "a11y.js").read_text())}

    def page(version):
        versioned = script.replace('"version": "dev"', f'"version": "{version}"', 1)
        return fill_page(template, {**parts, "VERSION": version, "PAGE_SCRIPT": versioned})

    (out / "index.html").write_text(page("dev"))
    digests = {rel: sha256(out / rel) for rel in site_files(out)}
    version = hashlib.sha256(json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]

    # ...then with the version in it, which the service worker lists with its final digest.
    write_if_changed(out / "index.html", page(version))
    digests["index.html"] = sha256(out / "index.html")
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
