#!/usr/bin/env python3
"""A static file server for the built web game: the content types the page needs, the build's
precompressed copies (brotli or gzip, as the browser accepts them by their q-values), HTTP/1.1
connections kept open, and cache rules that suit its versioned addresses. Front end
(frontends/web). Used by serve.sh and by the browser test.

    serve.py --directory SITE [--port PORT] [--lan] [--check]

Cache rules: an address with the served build's own `?v=` is never fetched twice (the version
changes with every build); anything else (the page, the service worker, the manifest, another
build's version) is checked every time, cheaply, through its ETag. Without --lan it answers this
machine only. With --check it only finds out whether it could listen on the port, and says so.
"""
import argparse
import errno
import functools
import http.server
import os
import socket
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
         ".mp3": "audio/mpeg", ".txt": "text/plain; charset=utf-8"}
# Content-Encoding for each copy the build writes, best first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
LONG_CACHE = "public, max-age=31536000, immutable"


def accepted_codings(header):
    """Accept-Encoding as {coding: q}; a coding with q=0 is refused, `*` stands for the others."""
    weights = {}
    for part in header.split(","):
        name, *params = [p.strip() for p in part.split(";")]
        if not name:
            continue
        q = 1.0
        for param in params:
            key, _, value = param.partition("=")
            if key.strip().lower() == "q":
                try:
                    q = min(max(float(value), 0.0), 1.0)
                except ValueError:
                    q = 0.0
        weights[name.lower()] = q
    return weights


def pick_encoding(header, available):
    """The coding to send, from `available` (best first), or None for the file as it is: the one
    the browser weighs highest, ours breaking ties."""
    weights = accepted_codings(header)
    best, best_q = None, 0.0
    for coding in available:
        q = weights.get(coding, weights.get("*", 0.0))
        if q > best_q:
            best, best_q = coding, q
    return best


def site_version(directory):
    """The version of the build in `directory`, as site.py wrote it, or None."""
    try:
        with open(os.path.join(directory, ".version"), encoding="utf-8") as f:
            return f.read().strip() or None
    except OSError:
        return None


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: a page's many files share a connection (every response says its length).
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(url.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        name = os.path.basename(path)
        if not os.path.isfile(path) or name.startswith(".") or "/." in url.path:
            self.send_error(404, "not part of the game")
            return
        copies = {coding: path + suffix for coding, suffix in ENCODINGS if os.path.isfile(path + suffix)}
        encoding = pick_encoding(self.headers.get("Accept-Encoding", ""), [c for c, _ in ENCODINGS if c in copies])
        served = copies[encoding] if encoding else path
        stat = os.stat(served)
        etag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'
        version = site_version(self.directory)
        versioned = version is not None and urllib.parse.parse_qs(url.query).get("v") == [version]
        headers = {"Content-Type": TYPES.get(os.path.splitext(path)[1], "application/octet-stream"),
                   "Cache-Control": LONG_CACHE if versioned else "no-cache",
                   "ETag": etag, "Vary": "Accept-Encoding", "X-Content-Type-Options": "nosniff"}
        if encoding:
            headers["Content-Encoding"] = encoding
        if name == "sw.js":
            headers["Service-Worker-Allowed"] = "/"
        if etag in {t.strip() for t in self.headers.get("If-None-Match", "").split(",")}:
            self.send_response(304)
            for key in ("Cache-Control", "ETag", "Vary"):
                self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body:
            with open(served, "rb") as f:
                self.copyfile(f, self.wfile)

    def log_message(self, *args):
        pass


def lan_address():
    """This machine's address on its local network, or None. Connecting a UDP socket sends nothing;
    it only picks the interface a packet would leave by."""
    for probe in ("192.168.0.1", "10.0.0.1", "172.16.0.1"):
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect((probe, 9))
                address = s.getsockname()[0]
                if not address.startswith("127."):
                    return address
        except OSError:
            continue
    return None


def main():
    parser = argparse.ArgumentParser(description="Serves the built web game.")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--directory", help="the built site (not needed with --check)")
    parser.add_argument("--lan", action="store_true", help="answer phones on the local network too")
    parser.add_argument("--check", action="store_true", help="only find out whether the port is free")
    args = parser.parse_args()
    if not args.directory and not args.check:
        parser.error("--directory is needed")
    handler = functools.partial(Handler, directory=args.directory)
    try:
        server = http.server.ThreadingHTTPServer(("0.0.0.0" if args.lan else "127.0.0.1", args.port), handler)
        if args.check:
            server.server_close()
            return 0
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print(f"serve: port {args.port} is already in use (another server running?); "
                  f"stop it or pick another port, for example: serve.sh {args.port + 1}", file=sys.stderr)
        else:
            print(f"serve: cannot listen on port {args.port}: {e.strerror}", file=sys.stderr)
        return 1
    with server:
        port = server.server_address[1]
        print(f"serving the web game at http://localhost:{port}/ (Ctrl-C stops)", flush=True)
        if args.lan:
            address = lan_address()
            if address:
                print(f"on a phone on the same network, open http://{address}:{port}/ (it plays there; "
                      "installing and offline play need https or localhost)", flush=True)
            else:
                print("no local network found: only this machine can open the game", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
