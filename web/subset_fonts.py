#!/usr/bin/python3
"""Cuts the game's fonts down to the characters a page can show, so that a phone downloads tens of
kilobytes of font instead of a megabyte and a half: Latin (with the accented letters of Western
and Central European languages), Russian's Cyrillic, punctuation, a few common symbols, and every character written
anywhere in the game's assets (a text the code builds from other characters needs them here). Kerning stays; hinting goes (the game's
rasteriser does not use it). A face that only stands in for another's missing characters keeps
just those.

Usage: subset_fonts.py ASSETS_DIR OUT_DIR FONT.ttf...   (Debian's fonttools)"""
import os
import sys

from fontTools import subset

RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x017F),  # Latin-1 Supplement, Latin Extended-A
    (0x0400, 0x045F),  # Cyrillic: Russian's letters and the others of its basic block
    (0x2000, 0x206F),  # General Punctuation (the spaces some locales group digits with too)
    (0x20AC, 0x20AC),  # the euro sign
    (0x2190, 0x2193),  # the four arrows
    (0x2212, 0x2212),  # the minus sign
    (0x25A0, 0x25CF),  # squares and circles
    (0x2605, 0x2606),  # stars
    (0x2713, 0x2717),  # check marks and crosses
]

# The text face draws a character from Comfortaa's regular face only where Quicksand's medium
# has none (its Cyrillic): font.cpp's RegularFace.
STANDS_IN_FOR = {"Comfortaa-Regular.ttf": "Quicksand-Medium.ttf"}


def authored_characters(assets):
    found = set()
    for root, _, names in os.walk(assets):
        for name in names:
            if name.endswith(".json"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    found.update(ord(c) for c in f.read())
    return found


def main():
    assets, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    unicodes = {u for first, last in RANGES for u in range(first, last + 1)} | authored_characters(assets)
    unicodes = {u for u in unicodes if u >= 0x20}
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    by_name = {os.path.basename(path): path for path in fonts}
    for font_path in fonts:
        font = subset.load_font(font_path, options)
        subsetter = subset.Subsetter(options)
        wanted = unicodes
        first_choice = by_name.get(STANDS_IN_FOR.get(os.path.basename(font_path)))
        if first_choice:
            wanted = unicodes - set(subset.load_font(first_choice, options).getBestCmap())
        subsetter.populate(unicodes=wanted)
        subsetter.subset(font)
        subset.save_font(font, os.path.join(out, os.path.basename(font_path)), options)


if __name__ == "__main__":
    main()
