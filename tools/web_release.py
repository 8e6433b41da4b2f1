#!/usr/bin/env python3
"""Makes the page's folder from the files the build made: versioned names, compressed copies.

    web_release.py STAGE OUT

Every file of STAGE but the page itself (index.html), its service worker (sw.js) and its
manifest gets a name with a hash of its content (js/main.js -> js/main.0123456789.js), so a
browser may keep it for good and a new build never meets an old copy. The page learns the
names from two tables written into index.html: an import map (for the modules' own imports)
and a JSON table (for the wasm, the font, the pictures, the cues). The service worker gets
the list of files it keeps (@PAGE_FILES@) and a version (@VERSION@). Each file that
compresses is also written as NAME.gz and, where Python has brotli, NAME.br, for the server.

OUT is emptied first; it is written beside and renamed, so a failed run leaves the old one.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

try:
    import brotli
except ImportError:  # gzip alone still serves, a little larger
    brotli = None

UNVERSIONED = {"index.html", "sw.js", "manifest.webmanifest"}
COMPRESSED = {".html", ".js", ".json", ".wasm", ".webmanifest", ".svg", ".css"}
# Only the installing browser asks for these; the page itself never draws them.
NOT_KEPT = re.compile(r"^(screenshot-.*|icon-512.*|icon-maskable.*)$")


def staged_files(stage):
    for folder, _, names in os.walk(stage):
        for name in sorted(names):
            yield os.path.relpath(os.path.join(folder, name), stage).replace(os.sep, "/")


def versioned(rel, data):
    stem, ext = os.path.splitext(rel)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{ext}"


def replace_names(text, names):
    # A name stands alone between quotes (or in url()), never as part of a longer name.
    for plain, hashed in sorted(names.items(), key=lambda n: -len(n[0])):
        text = re.sub(r'(["(])(\./)?' + re.escape(plain) + r'([")])', lambda m: m[1] + (m[2] or "") + hashed + m[3], text)
    return text


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: web_release.py STAGE OUT")
    stage, out = argv
    files = {rel: open(os.path.join(stage, rel), "rb").read() for rel in staged_files(stage)}
    for needed in UNVERSIONED:
        if needed not in files:
            sys.exit(f"web_release.py: {stage} has no {needed}")

    names = {rel: versioned(rel, data) for rel, data in files.items() if rel not in UNVERSIONED}
    written = {hashed: files[plain] for plain, hashed in names.items()}

    modules = {f"./{plain}": f"./{hashed}" for plain, hashed in names.items() if plain.startswith("js/")}
    # The modules are fetched side by side rather than one import after another (a worker's
    # script is not a module, main.js is the page's own script tag, and what is imported only
    # when it is used comes then).
    preloads = "".join(f'<link rel="modulepreload" href="./{hashed}">\n' for plain, hashed in sorted(names.items())
                       if plain.startswith("js/") and not plain.endswith("_worker.js")
                       and plain not in ("js/main.js", "js/qrcodegen.js"))
    tables = (
        '<script type="importmap">' + json.dumps({"imports": modules}, sort_keys=True) + "</script>\n"
        + '<script id="page-files" type="application/json">' + json.dumps(names, sort_keys=True) + "</script>\n"
        + preloads.rstrip("\n")
    )
    page = files["index.html"].decode()
    if "<!--page-files-->" not in page:
        sys.exit("web_release.py: index.html has no <!--page-files--> line for the tables")
    page = replace_names(page, names).replace("<!--page-files-->", tables, 1)
    written["index.html"] = page.encode()
    written["manifest.webmanifest"] = replace_names(files["manifest.webmanifest"].decode(), names).encode()

    kept = ["./", "./manifest.webmanifest"] + sorted(
        f"./{hashed}" for plain, hashed in names.items() if not NOT_KEPT.match(os.path.basename(plain)))
    version = hashlib.sha256("\n".join(kept).encode() + written["index.html"]).hexdigest()[:10]
    worker = files["sw.js"].decode()
    worker = worker.replace("@PAGE_FILES@", json.dumps(kept, indent=2)).replace("@VERSION@", version)
    written["sw.js"] = worker.encode()

    part = out.rstrip("/") + ".part"
    shutil.rmtree(part, ignore_errors=True)
    for rel, data in written.items():
        path = os.path.join(part, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        if os.path.splitext(rel)[1] in COMPRESSED:
            packed = gzip.compress(data, 9, mtime=0)
            if len(packed) < len(data):
                with open(path + ".gz", "wb") as f:
                    f.write(packed)
            if brotli:
                packed = brotli.compress(data, quality=11)
                if len(packed) < len(data):
                    with open(path + ".br", "wb") as f:
                        f.write(packed)
    shutil.rmtree(out, ignore_errors=True)
    os.replace(part, out)


if __name__ == "__main__":
    main(sys.argv[1:])
