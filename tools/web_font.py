#!/usr/bin/env python3
"""The page's font: the game's font cut down to the characters the game can draw.

    web_font.py FONT OUT.woff2 SOURCE...

The characters are every printable ASCII one (numbers, Latin) and every character inside a
string literal of the given C++ sources, so a new text in the game brings its letters along;
of a page script (.js), every character beyond ASCII in it, for the page's own boxes are in
the game's font too (their texts are in template literals as often as in quotes).
The VTT source tables (TSI0-TSI5) are dropped: browsers refuse a font whose TSI3 is empty.
Kept as small as it goes: no hinting, no glyph names, only the naming strings a font must
have, only the layout features canvas text uses, and WOFF2 (brotli; Debian's python3-brotli).
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# A C++ string literal, with an optional u8/L/u/U prefix; escapes are kept whole.
LITERAL = re.compile(r'(?:u8|[LuU])?"((?:[^"\\\n]|\\.)*)"')


def game_characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            if path.endswith(".js"):
                chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
                continue
            for line in f:
                for literal in LITERAL.findall(line):
                    chars.update(ch for ch in literal if ord(ch) >= 0x80)
    return chars


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: web_font.py FONT OUT.woff2 SOURCE...")
    font_path, out_path, sources = argv[0], argv[1], argv[2:]
    chars = game_characters(sources)

    font = TTFont(font_path)
    for tag in ("TSI0", "TSI1", "TSI2", "TSI3", "TSI5"):
        if tag in font:
            del font[tag]
    options = subset.Options()
    options.hinting = False  # drawn at device pixels on sharp screens; hints only add bytes
    options.flavor = "woff2"
    options.glyph_names = False
    options.name_IDs = [1, 2, 3, 4, 6]  # family, style, id, full name, PostScript name
    options.name_languages = [0x409]
    options.layout_features = ["kern"]  # Hangul syllables come whole; spacing is all it needs
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    # Written beside and renamed, so a failed run never leaves half a font behind.
    part = out_path + ".part"
    font.flavor = "woff2"
    font.save(part)
    os.replace(part, out_path)
    hangul = sum(1 for ch in chars if "\uac00" <= ch <= "\ud7a3")
    print(f"web font: {len(chars)} characters ({hangul} Hangul syllables)")


if __name__ == "__main__":
    main(sys.argv[1:])
