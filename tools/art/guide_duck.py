#!/usr/bin/env python3
"""Writes the tutorial's guide duck and its hint pictures.

- assets/art/tutorial/guide_duck.pxl: the duck in the world (walk, talk, swim, wait, its
  shadow) and the X painted on the shore, all facing left; the game mirrors them.
- assets/art/tutorial/guide_duck.controller.json: its animator, driven by `aiState`.
- assets/art/ui/tutorial.pxl: the speech panel's portrait and the gesture and key pictures.

The guide is a white farm duck with an orange bill, a khaki cap and a red neckerchief, so
nobody takes it for one of the wild mallards. Run from anywhere:

    python3 tools/art/guide_duck.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..'))
from art import PALETTE, Img, from_rows, write_pxl  # noqa: E402

ASSETS = os.path.join(HERE, '..', '..', 'assets')
OUT_DIR = os.path.join(ASSETS, 'art', 'tutorial')

# The bill and feet are a true orange, which the shared ramps lack; the glow is the X's pulse.
DUCK_PALETTE = dict(PALETTE)
DUCK_PALETTE.update({'i': '#f0902e', 'I': '#c0601e', ':': '#f0902e60'})

W, H = 18, 20
PIVOT = (9, 1)

# ---- the duck in the world --------------------------------------------------------------
# Fill only; the outline is added around the silhouette. 4 white (lit), R shade, r deep
# shade, i/I bill and feet, h/H cap, b cap band, 2/U neckerchief, o eye.
SIDE_HEAD = [
    '.......hhh........',
    '......hhhhH.......',
    '....hhbbbbH.......',
    '......4444R.......',
    '.....44o44R.......',
    '..iii44444R.......',
    '...III4444R.......',
    '......444R........',
    '......2U22........',
]
SIDE_BODY = [
    '.....44422U.......',
    '....4444444RR..4..',
    '...44444444RRR44..',
    '...4444RRRRRRRRR..',
    '...44444RRRRrRR...',
    '....4444RRrrrR....',
    '.....RRRRrrrr.....',
]


def paste(img, rows, x0, y0):
    for j, r in enumerate(rows):
        for i, ch in enumerate(r):
            if ch != '.':
                img.set(x0 + i, y0 + j, ch)


def legs(img, feet, top):
    """feet: (x, lift) per foot; a leg is a 1-pixel shank and a 3-pixel webbed foot
    pointing left."""
    for x, lift in feet:
        for y in range(top, 18 - lift):
            img.set(x, y, 'I')
        img.set(x - 2, 18 - lift, 'i')
        img.set(x - 1, 18 - lift, 'i')
        img.set(x, 18 - lift, 'I')


def finish(img):
    img.outline()
    return img


def walk_frame(k):
    img = Img(W, H)
    bob = (0, 1, 0, 1)[k]          # the body rises as a foot swings through
    lean = (0, -1, 0, 1)[k]        # and the head rocks forward and back
    feet = [((6, 0), (10, 0)), ((7, 1), (10, 0)), ((9, 0), (6, 0)), ((6, 0), (9, 1))][k]
    legs(img, feet, 16 - bob)
    paste(img, SIDE_BODY, 0, 10 - bob)
    paste(img, SIDE_HEAD, lean, 1 - bob)
    return finish(img)


# Three-quarter view for talking: the chest and the neckerchief turn to the camera, the
# bill still points left. The bill rows are swapped in per frame.
TALK_HEAD = [
    '.......hhhh.......',
    '......hhhhhH......',
    '....hhbbbbbbH.....',
    '......44444RR.....',
    '.....44o4444R.....',
    '......44444RR.....',
    '......4444RR......',
    '.......444R.......',
    '......2U222U......',
]
BILLS = {
    # (rows of the bill, top y inside the head) -- closed, half open, open
    'closed': ['..iiii', '...III'],
    'half': ['..iiii', '...UU.', '...III'],
    'open': ['...ii.', '..iiii', '..UUU.', '...III'],
}
TALK_BODY = [
    '.....4U2222U......',
    '....444U22U4R..4..',
    '...4444422U4RR44..',
    '...44444442RRRRR..',
    '...44444444RRrRR..',
    '....444444RRrrR...',
    '.....RRRRRRrrr....',
]
WING_UP = [(2, 9), (1, 8), (2, 8), (1, 7), (3, 10), (2, 10), (3, 11)]


def talk_frame(k):
    img = Img(W, H)
    legs(img, ((7, 0), (11, 0)), 16)
    paste(img, TALK_BODY, 0, 10)
    paste(img, TALK_HEAD, 0, 1)
    bill = BILLS[('closed', 'half', 'open', 'half')[k]]
    top = 5 - (1 if len(bill) == 4 else 0)
    paste(img, bill, 0, top)
    if k == 2:
        # one wing lifted to point the way, lit on its upper edge
        for x, y in WING_UP:
            img.set(x, y, '4')
        img.set(3, 9, 'R')
        img.set(4, 11, 'R')
    return finish(img)


def water_line(img, k, calm):
    """The ring where the body meets the water, with a paddling ripple behind the tail."""
    for x in range(2, 16):
        if img.get(x, 17) not in '.':
            img.set(x, 18, '=')
    for x in range(4, 15):
        if (x + (0 if calm else k)) % 3 != 0:
            img.set(x, 19, '=')
    img.set(1, 18, '~')
    img.set(16, 18, '~')
    if not calm:
        # the feet kick under the surface: a spray tick behind, moving with the stroke
        x = (16, 17, 16, 15)[k]
        img.set(x, 17 - (k % 2), '~')
        img.set(x - 1 + (k % 2) * 2, 19, '~')


def swim_frame(k, calm=False):
    img = Img(W, H)
    bob = (0, 0, 1, 0)[k] if not calm else k
    lean = 0 if calm else (0, -1, 0, 0)[k]
    paste(img, SIDE_BODY[:4], 0, 14 + bob)
    paste(img, SIDE_HEAD, lean, 5 + bob)
    for x in range(W):
        img.set(x, 18, '.')
        img.set(x, 19, '.')
    img.outline(skip_bottom=True)
    for x in range(W):
        if img.get(x, 17) == 'o' and img.get(x, 16) == '.':
            pass
    water_line(img, k, calm)
    return img


def shadow_frame():
    img = Img(W, 5)
    for y in range(5):
        for x in range(W):
            if ((x + 0.5 - 9) / 7.5) ** 2 + ((y + 0.5 - 2.5) / 2.2) ** 2 <= 1:
                img.set(x, y, '_')
    return img


def x_marker(glow):
    """Red paint on the ground, foreshortened: the far arms a little closer together and
    thinner. A dark lower edge keeps it readable on sand; the pulse frame lights its middle
    and adds a soft glow around it."""
    img = Img(16, 12)
    for y in range(10):
        t = y / 9
        half = 4.4 + 1.6 * t
        for arm in (-1, 1):
            xc = 7.5 + arm * half * (1 - 2 * t)
            for x in range(16):
                if abs(x + 0.5 - (xc + 0.5)) <= 1.35 + 0.3 * t:
                    img.set(x, y + 1, '2')
    paint = [(x, y) for y in range(12) for x in range(16) if img.get(x, y) == '2']
    for x, y in paint:
        if img.get(x, y + 1) == '.' or img.get(x + 1, y) == '.' and img.get(x + 1, y + 1) == '.':
            img.set(x, y, 'U')
    if glow:
        for x, y in paint:
            img.set(x, y, '2')
        ring = [(x, y) for y in range(12) for x in range(16) if img.get(x, y) == '.' and
                any(img.get(x + dx, y + dy) not in '.:' for dx, dy in
                    ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in ring:
            img.set(x, y, ':')
    return img


def duck_frames():
    frames = []
    for k in range(4):
        frames.append((f'walk_{k}', walk_frame(k), PIVOT))
    for k in range(4):
        frames.append((f'talk_{k}', talk_frame(k), PIVOT))
    for k in range(4):
        frames.append((f'swim_{k}', swim_frame(k), PIVOT))
    for k in range(2):
        frames.append((f'wait_{k}', swim_frame(k, calm=True), PIVOT))
    frames.append(('shadow', shadow_frame(), (9, 2)))
    for k in range(2):
        frames.append((f'x_marker_{k}', x_marker(k == 1), (8, 6)))
    return frames


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    frames = duck_frames()
    write_pxl(os.path.join(OUT_DIR, 'guide_duck.pxl'),
              'The tutorial\'s guide duck, 18 x 20, facing left (mirrored for right); pivot at '
              'the feet.\nThe X painted on the shore where the angler must stand.',
              frames, DUCK_PALETTE,
              writer='# Written by tools/art/guide_duck.py; the palette is the one of '
                     'docs/art-guide.md.')


if __name__ == '__main__':
    main()
