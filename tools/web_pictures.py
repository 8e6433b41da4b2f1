#!/usr/bin/env python3
"""The page's pictures: the SVG sources, gathered into two files the page fetches whole.

    web_pictures.py SVG_DIR FIRST.json LATER.json LATER_REGEX NAME...

Each file is a JSON object {NAME: SVG text}. The pictures whose names match LATER_REGEX (the
tower's, the draws', ...) go into LATER.json, which the page fetches after its first frame;
the rest, which the farm draws from its first frame, into FIRST.json. Comments and the blanks
between elements are dropped; nothing else of a picture changes.
"""
import json
import os
import re
import sys

COMMENT = re.compile(r"<!--.*?-->", re.S)
BETWEEN = re.compile(r">\s+<")


def squeezed(svg):
    return BETWEEN.sub("><", COMMENT.sub("", svg)).strip()


def write(path, pictures):
    part = path + ".part"
    with open(part, "w", encoding="utf-8") as f:
        json.dump(pictures, f, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    os.replace(part, path)


def main(argv):
    if len(argv) < 4:
        sys.exit("usage: web_pictures.py SVG_DIR FIRST.json LATER.json LATER_REGEX NAME...")
    svg_dir, first_path, later_path, later, names = argv[0], argv[1], argv[2], re.compile(argv[3]), argv[4:]
    first, rest = {}, {}
    for name in names:
        with open(os.path.join(svg_dir, name + ".svg"), encoding="utf-8") as f:
            (rest if later.fullmatch(name) else first)[name] = squeezed(f.read())
    write(first_path, first)
    write(later_path, rest)


if __name__ == "__main__":
    main(sys.argv[1:])
