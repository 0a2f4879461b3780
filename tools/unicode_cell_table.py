#!/usr/bin/env python3
"""Writes tests/data/unicode-cell.txt, the program's own Unicode data, from
the Unicode Character Database as Debian's unicode-data package installs it
(/usr/share/unicode):

    python3 tools/unicode_cell_table.py [UCD_DIRECTORY] > tests/data/unicode-cell.txt

The build compiles the table into the class library
(classlib/unicodecell.cmake), where the cells' rule and the characters a
person sees (classlib/characters.h) read it, never the toolkit's own tables,
which are older; the edit's test reads it too, with a reading of its own. Each
line is a range of code points with one Grapheme_Cluster_Break value, the same
flags and the same age:

    FIRST LAST BREAK FLAGS AGE

FIRST and LAST in hexadecimal, BREAK a Grapheme_Cluster_Break value
(GraphemeBreakProperty.txt; Other where it gives none), FLAGS letters, or "-"
for none:

    I  Default_Ignorable_Code_Point (DerivedCoreProperties.txt)
    W  White_Space (PropList.txt)
    C  general category Cc, a control character
    S  general category Cs, half of a character outside the basic plane
    F  general category Cf, a format character
    M  general category Mn, Mc or Me, a combining mark
    B  a character whose glyph is empty by design: the blank braille pattern,
       the Hangul fillers and the hieroglyph blanks, found by their names, and
       the blank-looking characters whose names do not say so (BLANK_LOOKING)
    P  Extended_Pictographic (emoji/emoji-data.txt)
    E  Emoji_Modifier_Base (emoji/emoji-data.txt): takes a skin tone
    K  Emoji_Modifier (emoji/emoji-data.txt): a skin tone
    U  unassigned (general category Cn) or private use (Co)

AGE is the version of Unicode that assigned the code point (DerivedAge.txt),
or "-" for one not assigned.
"""

import os
import re
import sys

LAST = 0x10FFFF
# Characters that draw nothing on their own, although their names do not say
# BLANK or FILLER: a notehead that is only a place for the dots and marks of
# the notes around it. The rest of what lists of blank-looking characters
# name is default-ignorable, white space, a control or format character, or a
# combining mark (the invisible stackers, the Duployan selector, the
# SignWriting fill and rotation modifiers), which a cell refuses alone.
BLANK_LOOKING = {
    0x1D159,  # MUSICAL SYMBOL NULL NOTEHEAD
}


def ranges(path, wanted=None):
    """(first, last, value) for each data line of a UCD file."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split(";")]
            if wanted is not None and fields[1] != wanted:
                continue
            first, _, last = fields[0].partition("..")
            yield int(first, 16), int(last or first, 16), fields[1]


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    size = LAST + 1
    category = ["Cn"] * size
    names = {}
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        start = None
        for line in f:
            fields = line.split(";")
            code, name, gc = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                start = code
                continue
            first = start if name.endswith(", Last>") else code
            start = None
            for c in range(first, code + 1):
                category[c] = gc
            names[code] = name

    flags = [set() for _ in range(size)]
    for first, last, _ in ranges(os.path.join(ucd, "DerivedCoreProperties.txt"),
                                 "Default_Ignorable_Code_Point"):
        for c in range(first, last + 1):
            flags[c].add("I")
    for first, last, _ in ranges(os.path.join(ucd, "PropList.txt"), "White_Space"):
        for c in range(first, last + 1):
            flags[c].add("W")
    for first, last, _ in ranges(os.path.join(ucd, "emoji", "emoji-data.txt"),
                                 "Extended_Pictographic"):
        for c in range(first, last + 1):
            flags[c].add("P")
    for property_name, letter in (("Emoji_Modifier_Base", "E"), ("Emoji_Modifier", "K")):
        for first, last, _ in ranges(os.path.join(ucd, "emoji", "emoji-data.txt"),
                                     property_name):
            for c in range(first, last + 1):
                flags[c].add(letter)
    ages = ["-"] * size
    for first, last, age in ranges(os.path.join(ucd, "DerivedAge.txt")):
        for c in range(first, last + 1):
            ages[c] = age
    blank = re.compile(r"\b(BLANK|FILLER)$")
    for code, name in names.items():
        # BLANK SYMBOL (U+2422) draws a glyph; the gap fillers are punctuation
        # that draws one too.
        if blank.search(name) and category[code] in ("Lo", "So") and "SYMBOL" not in name:
            flags[code].add("B")
    for code in BLANK_LOOKING:
        flags[code].add("B")
    by_category = {"Cc": "C", "Cs": "S", "Cf": "F", "Mn": "M", "Mc": "M", "Me": "M",
                   "Cn": "U", "Co": "U"}
    for c in range(size):
        if category[c] in by_category:
            flags[c].add(by_category[category[c]])

    grapheme_break = ["Other"] * size
    for first, last, value in ranges(os.path.join(ucd, "auxiliary",
                                                  "GraphemeBreakProperty.txt")):
        for c in range(first, last + 1):
            grapheme_break[c] = value

    version = "?"
    with open(os.path.join(ucd, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        match = re.match(r"# DerivedCoreProperties-(\S+)\.txt", f.readline())
        if match:
            version = match.group(1)
    print(f"# Made by tools/unicode_cell_table.py from the Unicode Character Database {version}")
    print("# (Debian's unicode-data); see the script for what the columns mean. Do not edit.")
    first = 0
    for c in range(1, size + 1):
        if (c == size or grapheme_break[c] != grapheme_break[first] or flags[c] != flags[first]
                or ages[c] != ages[first]):
            letters = "".join(sorted(flags[first])) or "-"
            print(f"{first:04X} {c - 1:04X} {grapheme_break[first]} {letters} {ages[first]}")
            first = c


if __name__ == "__main__":
    main()
