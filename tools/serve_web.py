#!/usr/bin/env python3
"""Serves the page's folder as a phone wants it: compressed, kept by the browser, on one connection.

    serve_web.py [--port N] [--bind ADDR] [--directory DIR]

- A file the build compressed (NAME.br, NAME.gz beside NAME) is sent compressed, brotli first,
  when the browser takes it (Accept-Encoding), with Content-Encoding and Vary.
- A versioned name (NAME.0123456789.EXT: the build puts a hash of the content in it) never
  changes, so the browser keeps it for a year without asking; every other file (the page, its
  service worker, its manifest) is asked for again each time (no-cache).
- HTTP/1.1 with keep-alive, so a phone pays one connection set-up, not one per file, and no
  answer waits on the one before it being acknowledged (no Nagle).
- Every answer has a Date header: the game's time check reads it.
Port 0 picks a free port; the first line printed says which ("serving on port N").
"""
import argparse
import http.server
import os
import re
import sys
import urllib.parse

VERSIONED = re.compile(r"\.[0-9a-f]{10}\.[A-Za-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".woff2": "font/woff2",
    ".woff": "font/woff",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ini": "text/plain; charset=utf-8",
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body are two writes: with Nagle's algorithm the body of every answer
    # after a connection's first would wait for the browser's delayed acknowledgement (40 ms).
    disable_nagle_algorithm = True
    server_version = "potatofarm"
    root = "."

    def log_message(self, format, *args):  # quiet: a page asks for many files
        pass

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if ".." in parts or any("\\" in p or "\0" in p for p in parts):
            return self.refuse(400, "bad path")
        file = os.path.join(self.root, *parts)
        if os.path.isdir(file):
            if not path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            return self.refuse(404, "not found")
        name = os.path.basename(file)
        ext = os.path.splitext(name)[1]
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")
                    if not re.search(r";\s*q=0(\.0*)?\s*$", e)}
        sent, encoding = file, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, enc
                break
        try:
            with open(sent, "rb") as f:
                body = f.read()
        except OSError:
            return self.refuse(403, "cannot be read")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if os.path.isfile(file + ".gz") or os.path.isfile(file + ".br"):
            self.send_header("Vary", "Accept-Encoding")
        if VERSIONED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def refuse(self, status, why):
        body = f"{status} {why}\n".encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)


def main(argv):
    parser = argparse.ArgumentParser(prog="serve_web.py", description="Serves the page's folder.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", default=".")
    args = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        print(f"serve_web.py: {args.directory} holds no index.html (build the page first)", file=sys.stderr)
        return 1
    Handler.root = os.path.abspath(args.directory)
    server_class = http.server.ThreadingHTTPServer
    if ":" in args.bind:
        import socket

        server_class = type("Server6", (http.server.ThreadingHTTPServer,), {"address_family": socket.AF_INET6})
    try:
        server = server_class((args.bind, args.port), Handler)
    except OSError as e:
        print(f"serve_web.py: cannot listen on {args.bind}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.daemon_threads = True
    print(f"serving on port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
