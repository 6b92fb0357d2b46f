#!/usr/bin/env python3
"""The glint over cave gold and the "+N" that rises when it is taken: assets/art/props/gold_glint.pxl.

The glint is drawn above the cave's darkness, so a coin pile out of the flashlight's pool still
twinkles now and then. The numbers are 3 x 5 glyphs at twice their size with a dark outline,
in the coin's gold."""
import os

PALETTE = [("o", "#2b1d2e"), ("3", "#f2d64b"), ("4", "#f4f1e8"), ("H", "#a8803a")]

GLINTS = [
    [".......", ".......", ".......", "...3...", ".......", ".......", "......."],
    [".......", ".......", "...3...", "..343..", "...3...", ".......", "......."],
    ["...3...", "...3...", "..343..", "33444 33".replace(" ", ""), "..343..", "...3...", "...3..."],
    [".......", "...3...", "...4...", ".34443.", "...4...", "...3...", "......."],
]
BLANK = ["......."] * 7

GLYPHS = {
    "+": ["...", ".#.", "###", ".#.", "..."],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "5": ["###", "#..", "###", "..#", "###"],
}


def number(text):
    """The glyphs side by side, doubled, gold with a shade under and a one-pixel dark outline."""
    cols = []
    for k, ch in enumerate(text):
        if k:
            cols.append(["."] * 5)
        g = GLYPHS[ch]
        for x in range(3):
            cols.append([g[y][x] for y in range(5)])
    w, h = len(cols) * 2, 10
    px = [["." for _ in range(w + 2)] for _ in range(h + 2)]
    for x, col in enumerate(cols):
        for y, c in enumerate(col):
            if c == "#":
                for dx in (0, 1):
                    for dy in (0, 1):
                        px[1 + y * 2 + dy][1 + x * 2 + dx] = "3"
    # A darker gold under every stroke gives the numbers the coins' own shading.
    for y in range(h, 0, -1):
        for x in range(w + 2):
            if px[y][x] == "." and px[y - 1][x] == "3":
                px[y][x] = "H"
    out = [row[:] for row in px]
    for y in range(h + 2):
        for x in range(w + 2):
            if px[y][x] != ".":
                continue
            if any(0 <= y + dy < h + 2 and 0 <= x + dx < w + 2 and px[y + dy][x + dx] in "3H"
                   for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                out[y][x] = "o"
    return ["".join(r) for r in out]


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "props")
    lines = ["# The glint over cave gold (a twinkle, then a rest) and the \"+N\" that rises when",
             "# it is taken. Written by tools/art/gold_glint.py; the palette is the one of",
             "# docs/art-guide.md.", "palette"]
    lines += [f"{c} {v}" for c, v in PALETTE]
    for k, rows in enumerate(GLINTS + [BLANK]):
        lines += ["", f"frame glint_{k} pivot 3 3"] + rows
    for n in ("2", "3", "5"):
        rows = number("+" + n)
        lines += ["", f"frame plus_{n} pivot {len(rows[0]) // 2} 0"] + rows
    with open(os.path.join(root, "gold_glint.pxl"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
