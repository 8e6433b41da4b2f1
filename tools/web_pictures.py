#!/usr/bin/env python3
"""The page's pictures: the SVG sources, laid out on two sheets the page fetches whole.

    web_pictures.py SVG_DIR FIRST.json LATER.json LATER_REGEX NAME...

The pictures whose names match LATER_REGEX (the tower's, the draws', ...) go on the LATER
sheet, which the page fetches after its first frame; the rest, which the farm draws from its
first frame, on the FIRST. Each file is a JSON object {"sheet": SVG text, "places": {NAME: [x,
y, width, height]}}: one SVG document holding every picture of the group as a nested <svg> at
its place, so the browser builds one document for the group, not one a picture. Each picture's
ids are prefixed with its name so that no two pictures' gradients or clips meet; comments and
the blanks between elements are dropped; nothing else of a picture changes.
"""
import json
import math
import os
import re
import sys

COMMENT = re.compile(r"<!--.*?-->", re.S)
BETWEEN = re.compile(r">\s+<")
ROOT = re.compile(r"<svg\b([^>]*)>(.*)</svg>\s*$", re.S)
ATTRIBUTE = re.compile(r'([\w:-]+)="([^"]*)"')
# Where a picture names one of its own ids: the id itself, url(#id), and (xlink:)href="#id".
ID_USE = re.compile(r'(\bid=")([^"]+)"|(url\(#)([^)]+)\)|(href="#)([^"]+)"')
GAP = 2  # logical pixels between pictures: nothing of one is ever drawn with another


def squeezed(svg):
    return BETWEEN.sub("><", COMMENT.sub("", svg)).strip()


def own_ids(name, body):
    def prefixed(m):
        lead = m.group(1) or m.group(3) or m.group(5)
        ident = m.group(2) or m.group(4) or m.group(6)
        close = ")" if m.group(3) else '"'
        return f"{lead}{name}-{ident}{close}"

    return ID_USE.sub(prefixed, body)


def parsed(name, svg):
    """(width, height, viewBox, body) of a picture; refuses one whose root it cannot read."""
    m = ROOT.search(squeezed(svg))
    if not m:
        sys.exit(f"web_pictures.py: {name}.svg: no <svg> root element")
    attributes = dict(ATTRIBUTE.findall(m.group(1)))
    try:
        w, h = float(attributes["width"]), float(attributes["height"])
    except (KeyError, ValueError):
        sys.exit(f"web_pictures.py: {name}.svg: the root needs a numeric width and height")
    view = attributes.get("viewBox", f"0 0 {attributes['width']} {attributes['height']}")
    return w, h, view, own_ids(name, m.group(2))


def shelves(sizes):
    """Places {name: (x, y)} for pictures {name: (w, h)} on shelves, tallest first, in a sheet
    about as wide as it is tall; and the sheet's size."""
    area = sum((w + GAP) * (h + GAP) for w, h in sizes.values())
    width = max([math.ceil(math.sqrt(area))] + [math.ceil(w) for w, _ in sizes.values()])
    places, x, y, shelf = {}, 0, 0, 0
    for name in sorted(sizes, key=lambda n: (-sizes[n][1], n)):
        w, h = sizes[name]
        if x > 0 and x + w > width:
            x, y, shelf = 0, y + shelf + GAP, 0
        places[name] = (x, y)
        x, shelf = x + math.ceil(w) + GAP, max(shelf, math.ceil(h))
    return places, width, max(1, y + shelf)


def num(v):
    return f"{v:g}"


def sheet(pictures):
    """The JSON object for a group {name: (w, h, viewBox, body)}."""
    places, width, height = shelves({n: p[:2] for n, p in pictures.items()})
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">']
    for name in sorted(pictures):
        w, h, view, body = pictures[name]
        x, y = places[name]
        parts.append(f'<svg x="{x}" y="{y}" width="{num(w)}" height="{num(h)}" viewBox="{view}">{body}</svg>')
    parts.append("</svg>")
    return {"sheet": "".join(parts), "places": {n: [*places[n], pictures[n][0], pictures[n][1]] for n in sorted(pictures)}}


def write(path, group):
    part = path + ".part"
    with open(part, "w", encoding="utf-8") as f:
        json.dump(sheet(group), f, ensure_ascii=False, separators=(",", ":"))
    os.replace(part, path)


def main(argv):
    if len(argv) < 4:
        sys.exit("usage: web_pictures.py SVG_DIR FIRST.json LATER.json LATER_REGEX NAME...")
    svg_dir, first_path, later_path, later, names = argv[0], argv[1], argv[2], re.compile(argv[3]), argv[4:]
    first, rest = {}, {}
    for name in names:
        with open(os.path.join(svg_dir, name + ".svg"), encoding="utf-8") as f:
            (rest if later.fullmatch(name) else first)[name] = parsed(name, f.read())
    write(first_path, first)
    write(later_path, rest)


if __name__ == "__main__":
    main(sys.argv[1:])
