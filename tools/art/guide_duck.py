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
    '....44444444R..4..',
    '...444444RRRR44R..',
    '...44444R4444RRR..',
    '...4444R44444RRr..',
    '....444RRRRRRrr...',
    '.....RRRrrrrr.....',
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
    '...4444422U4RR44R.',
    '...444444424RRRRR.',
    '...4444444R444RRr.',
    '....444444RRRRrr..',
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
    # no outline along the waterline: the body goes on under the surface
    img.outline(skip_bottom=True)
    water_line(img, k, calm)
    return img


def shadow_frame():
    img = Img(W, 5)
    for y in range(5):
        for x in range(W):
            if ((x + 0.5 - 9) / 7.5) ** 2 + ((y + 0.5 - 2.5) / 2.2) ** 2 <= 1:
                img.set(x, y, '_')
    return img


# The X, 14 x 10, foreshortened: the far arms thinner and closer together.
X_PAINT = [
    '.222......222.',
    '..222....222..',
    '...222..222...',
    '....222222....',
    '.....2222.....',
    '....222222....',
    '..2222..2222..',
    '.2222....2222.',
    '2222......2222',
    '222........222',
]


def x_marker(glow):
    """Red paint on the ground, no outline: a darker lower edge keeps it readable on sand.
    The pulse frame lights the crossing and adds a soft glow around it."""
    img = Img(16, 12)
    for j, r in enumerate(X_PAINT):
        for i, ch in enumerate(r):
            if ch != '.':
                img.set(i + 1, j + 1, ch)
    paint = [(x, y) for y in range(12) for x in range(16) if img.get(x, y) == '2']
    for x, y in paint:
        if img.get(x, y + 1) == '.':
            img.set(x, y, 'U')
    if glow:
        # the brighter centre of the crossing
        for x, y in ((7, 5), (8, 5), (7, 6), (8, 6)):
            img.set(x, y, 'i')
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


def controller():
    """aiState picks the clip: 0 idle, 1 walking in, 2 talking, 3 swimming, 4 waiting."""
    def state(name, frames, **timing):
        st = {'name': name, 'sheet': 'guide_duck.pxl', 'frames': frames}
        st.update(timing)
        st['loop'] = True
        return st
    states = [
        state('Idle', ['talk_0'], durations=[1.0]),
        state('Walk', [f'walk_{k}' for k in range(4)], frameDuration=0.14),
        state('Talk', [f'talk_{k}' for k in range(4)], durations=[0.16, 0.1, 0.22, 0.1]),
        state('Swim', [f'swim_{k}' for k in range(4)], frameDuration=0.18),
        state('Wait', ['wait_0', 'wait_1'], durations=[0.8, 0.7]),
    ]
    transitions = [{'from': 'any', 'to': st['name'],
                    'conditions': [{'param': 'aiState', 'op': '==', 'value': n}]}
                   for n, st in enumerate(states)]
    return {'parameters': [{'name': 'aiState', 'type': 'int', 'default': 0}],
            'defaultState': 'Idle', 'states': states, 'transitions': transitions}


def write_controller(path):
    doc = controller()
    lines = ['{', ' "parameters": [']
    lines.append('  ' + json.dumps(doc['parameters'][0]))
    lines.append(' ],')
    lines.append(' "defaultState": "Idle",')
    lines.append(' "states": [')
    lines.append(',\n'.join('  ' + json.dumps(st) for st in doc['states']))
    lines.append(' ],')
    lines.append(' "transitions": [')
    lines.append(',\n'.join('  ' + json.dumps(t) for t in doc['transitions']))
    lines.append(' ]')
    lines.append('}')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    assert json.load(open(path)) == doc


# ---- the hint pictures (interface palette) -----------------------------------------------
import ui_art  # noqa: E402
from pxl_io import write_pxl as write_ui_pxl  # noqa: E402
from ui_art import Grid, rounded_box  # noqa: E402

# The interface palette with the duck's cap and bill, so the portrait matches the world.
UI_PALETTE = list(ui_art.PALETTE) + [('h', '#d9b35a'), ('H', '#a8803a'),
                                     ('i', '#f0902e'), ('I', '#c0601e')]

# A white glove pointing up, fill only (x lit, a shade, A deep shade, z cuff shade); the
# outline goes around it. TIP is the fingertip pixel, the point that touches the screen.
HAND = [
    '...xxa..........',
    '..xxxxa.........',
    '..xxxxa.........',
    '..xxxxa.........',
    '..xxxxa.........',
    '..xxxxaxxa......',
    '..xxxxaxxxaxxa..',
    '..xxxxaxxxaxxxa.',
    'xx.xxxaxxxaxxxa.',
    'xxxxxxxxxxxxxxa.',
    '.xxxxxxxxxxxxxa.',
    '.xxxxxxxxxxxxaa.',
    '..xxxxxxxxxxxa..',
    '..xxxxxxxxxxaa..',
    '...xxxxxxxxxa...',
    '...AAAAAAAAAA...',
    '...zzzzzzzzzz...',
]
TIP = (4, 0)


def blit(dst, src, x0, y0):
    for j, r in enumerate(src.rows()):
        for i, ch in enumerate(r):
            if ch != '.':
                dst.set(x0 + i, y0 + j, ch)


def hand(lifted=False):
    g = Grid(len(HAND[0]) + 2, len(HAND) + 2)
    g.stamp(HAND, 1, 1)
    # the thumb's crease
    for x, y in ((3, 9), (4, 10)):
        g.set(x, y, 'a')
    g.outline('o')
    if lifted:
        # a lifted hand is seen a touch smaller: drop the cuff's lower row
        for x in range(g.w):
            if g.get(x, g.h - 2) == 'z':
                g.set(x, g.h - 2, 'o')
                g.set(x, g.h - 1, '.')
    return g


def put_hand(g, tip, lifted=False):
    """Draws the glove with its fingertip on tip."""
    h = hand(lifted)
    blit(g, h, tip[0] - TIP[0] - 1, tip[1] - TIP[1])


def mouse(w, h, lit):
    """A computer mouse seen from above; lit shows the left button held."""
    g = Grid(w, h)
    cx = (w - 1) / 2
    top = int(h * 0.45)
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            nx = (x - cx) / (cx - 0.5)
            ny = (y - (h - 1) / 2) / ((h - 2) / 2)
            if abs(nx) ** 2.6 + abs(ny) ** 2.6 <= 1.0:
                g.set(x, y, 'a')
    g.outline('o')
    mid = int(cx)
    for y in range(h):
        for x in range(w):
            c = g.get(x, y)
            if c != 'a':
                continue
            left = g.get(x - 1, y) == 'o' or g.get(x, y - 1) == 'o'
            right = g.get(x + 1, y) == 'o' or g.get(x, y + 1) == 'o'
            if y < top and x < mid and lit:
                g.set(x, y, 'x' if left else ('f' if right else 'F'))
            elif left:
                g.set(x, y, 'e')
            elif right:
                g.set(x, y, 'A')
    # the seams between the buttons and the body, and the wheel
    seam = (mid, mid + 1) if w % 2 == 0 else (mid,)
    for y in range(1, top):
        for x in seam:
            if g.get(x, y) != '.':
                g.set(x, y, 'o')
    for x in range(1, w - 1):
        if g.get(x, top) != '.':
            g.set(x, top, 'o')
    wy = max(2, top // 2 - 1)
    g.set(mid, wy, 'k')
    g.set(mid, wy + 1, 'K')
    if len(seam) == 2:
        g.set(mid + 1, wy, 'k')
        g.set(mid + 1, wy + 1, 'k')
    return g


ARROW_CURSOR = [
    'x.........',
    'xx........',
    'xex.......',
    'xeex......',
    'xeeex.....',
    'xeeeex....',
    'xeeeeex...',
    'xeeeeeex..',
    'xeeeexxxx.',
    'xeexex....',
    'xex.xex...',
    'xx..xex...',
    '.....xex..',
    '.....xx...',
]


def cursor():
    g = Grid(12, 16)
    g.stamp(ARROW_CURSOR, 1, 1)
    for y in range(g.h):
        for x in range(g.w):
            if g.get(x, y) == 'e':
                g.set(x, y, 'x')
            elif g.get(x, y) == 'x':
                g.set(x, y, 'o')
    g.outline('o')
    # the shade of the lower right of the arrow
    for y in range(g.h):
        for x in range(g.w):
            if g.get(x, y) == 'x' and g.get(x + 1, y) == 'o' and y > 3:
                g.set(x, y, 'A')
    return g


def put_cursor(g, tip):
    blit(g, cursor(), tip[0] - 1, tip[1] - 1)


def dots(g, pts, every=4):
    """A dotted guide: pale two-pixel dots with a soft dark edge."""
    for n, (x, y) in enumerate(pts):
        if n % every < 2:
            g.set(int(round(x)), int(round(y)), 'v')
            g.set(int(round(x)) + 1, int(round(y)), 'v')
    soft = Grid(g.w, g.h)
    for y in range(g.h):
        for x in range(g.w):
            if g.get(x, y) == 'v':
                soft.set(x, y, 'v')
    soft.outline('q')
    for y in range(g.h):
        for x in range(g.w):
            if soft.get(x, y) == 'q' and g.get(x, y) == '.':
                g.set(x, y, 'q')


def arrow_head(g, x, y, dx, dy, size=3, c='v', edge='q', wide=0):
    """A small filled arrowhead pointing along (dx, dy) with its tip at (x, y)."""
    h = Grid(g.w, g.h)
    for k in range(size):
        for s in range(-k, k + 1 + wide):
            if dx:
                h.set(x - dx * k, y + s, c)
            else:
                h.set(x + s, y - dy * k, c)
    h.outline(edge)
    blit(g, h, 0, 0)


def burst(g, cx, cy, r=5):
    """A ring of short rays around a press."""
    b = Grid(g.w, g.h)
    for k in range(8):
        a = k * math.pi / 4
        for d in (r, r + 1):
            b.set(int(round(cx + math.cos(a) * d)), int(round(cy + math.sin(a) * d)), 'F')
    b.outline('o')
    blit(g, b, 0, 0)


def press_dot(g, cx, cy):
    """The gold spot under a finger or a cursor that holds the screen."""
    d = Grid(g.w, g.h)
    d.disc(cx + 0.5, cy + 0.5, 2.6, 'F')
    d.set(cx - 1, cy - 1, 'x')
    d.outline('o')
    blit(g, d, 0, 0)


def motion_lines(g, pts):
    """Short speed lines: (x, y, length) each, running down and to the right."""
    m = Grid(g.w, g.h)
    for x, y, n in pts:
        for k in range(n):
            m.set(x, y + k, 'x')
    m.outline('q')
    blit(g, m, 0, 0)


# The casting stroke's demonstration is in two pieces, so it can run along whichever way the
# angler faces: a track for each facing, and the hand (or mouse) that the duck slides to and
# fro along it. The hand's press point is the centre of its picture.
SWIPE_HAND = 40
SWIPE_TRACK = (64, 16)


def swipe_hand(k, with_mouse):
    """Frames 0 to 3 hold the screen (rest, back, forward, back); 4 lets go."""
    g = Grid(SWIPE_HAND, SWIPE_HAND)
    c = SWIPE_HAND // 2
    held = k < 4
    if with_mouse:
        blit(g, mouse(14, 19, held), c - 7, c - 9)
        if not held:
            for x, y in ((c + 9, c - 10), (c + 11, c - 8), (c + 12, c - 11)):
                g.set(x, y, 'x')
    elif held:
        press_dot(g, c, c)
        put_hand(g, (c, c))
    else:
        # lifted clear of the screen, a little up and aside
        put_hand(g, (c + 2, c - 3), lifted=True)
        for x, y in ((c - 4, c - 6), (c - 6, c - 3), (c - 3, c - 9)):
            g.set(x, y, 'x')
    return g


def swipe_track(facing):
    """The stroke's way for a facing: a dotted line along it, a small pale arrow at the back
    (away from the water) and a big gold one in front (toward it)."""
    length, thick = SWIPE_TRACK
    forward = {'up': (0, -1), 'down': (0, 1), 'left': (-1, 0), 'right': (1, 0)}[facing]
    horizontal = forward[1] == 0
    g = Grid(length, thick) if horizontal else Grid(thick, length)
    mid = thick // 2
    dx, dy = forward
    # Horizontal dots are one pixel tall, vertical ones two wide: the heads centre on them.
    line = (lambda a: (a, mid)) if horizontal else (lambda a: (mid - 1, a))
    wide = 0 if horizontal else 1
    dots(g, [line(a) for a in range(9, length - 9)], every=4)
    front, back = (1, length - 2) if dx + dy < 0 else (length - 2, 1)
    arrow_head(g, *line(front), dx, dy, size=6, c='F', edge='o', wide=wide)
    arrow_head(g, *line(back), -dx, -dy, size=3, wide=wide)
    return g


def tap_frame(k, with_mouse):
    g = Grid(32, 32)
    if with_mouse:
        m = mouse(18, 26, k == 1)
        if k == 1:
            burst(g, 11, 8, 6)
        blit(g, m, 7, 4)
        return g
    cx, cy = 10, 9
    ring = Grid(32, 32)
    ring.disc(cx + 0.5, cy + 0.5, 4.5, 'F')
    ring.disc(cx + 0.5, cy + 0.5, 2.5, '.')
    ring.disc(cx + 0.5, cy + 0.5, 1.5, 'R')
    ring.outline('o')
    blit(g, ring, 0, 0)
    if k == 0:
        put_hand(g, (cx + 5, cy + 6), lifted=True)
    else:
        burst(g, cx, cy, 7)
        put_hand(g, (cx, cy))
    return g


def drag_frame(k, with_mouse):
    g = Grid(48, 32)
    y = 8
    dots(g, [(x, y) for x in range(6, 43)], every=4)
    arrow_head(g, 3, y, -1, 0)
    arrow_head(g, 45, y, 1, 0)
    x = (12, 24, 36)[k]
    press_dot(g, x, y)
    if with_mouse:
        put_cursor(g, (x, y))
    else:
        put_hand(g, (x, y))
    return g


def up_frame(k, with_mouse):
    g = Grid(32, 48)
    x = 14
    y = (31, 22, 13)[k]
    # the arrow ahead, and speed lines beside the way it came
    a = Grid(32, 48)
    for j in range(6):
        a.rect(x - j, 2 + j, x + 1 + j, 2 + j, 'F')
    a.rect(x - 2, 8, x + 3, 11, 'F')
    for j in range(6):
        a.set(x + 1 + j, 2 + j, 'f')
    a.rect(x + 2, 8, x + 3, 11, 'f')
    a.outline('o')
    blit(g, a, 0, 0)
    if k > 0:
        motion_lines(g, [(x - 8, y + 6, 4 + 3 * k), (x + 12, y + 9, 3 + 3 * k)])
    if with_mouse:
        blit(g, mouse(14, 19, True), x - 6, y - 2)
    else:
        press_dot(g, x, y)
        put_hand(g, (x, y))
    return g


GLYPHS = {
    'W': ['o...o', 'o...o', 'o.o.o', 'ooooo', '.o.o.'],
    'A': ['.ooo.', 'o...o', 'ooooo', 'o...o', 'o...o'],
    'S': ['.oooo', 'o....', '.ooo.', '....o', 'oooo.'],
    'D': ['oooo.', 'o...o', 'o...o', 'o...o', 'oooo.'],
    'up': ['...o...', '..ooo..', '.ooooo.', 'ooooooo', '..ooo..', '..ooo..'],
    'down': ['..ooo..', '..ooo..', 'ooooooo', '.ooooo.', '..ooo..', '...o...'],
    'left': ['...o..', '..oo..', '.ooooo', 'oooooo', '.ooooo', '..oo..', '...o..'],
    'right': ['..o...', '..oo..', 'ooooo.', 'oooooo', 'ooooo.', '..oo..', '..o...'],
}


def keycap(w, h, glyph, pressed):
    """A parchment keycap with a thick lower lip; pressed, it sinks a pixel and darkens."""
    g = Grid(w, h)
    if pressed:
        cap = rounded_box(w, h - 1, 'A', 'a', 'z', lip=1, lipc='z', radius=2)
        blit(g, cap, 0, 1)
        oy = 1
    else:
        cap = rounded_box(w, h, 'a', 'e', 'A', lip=2, lipc='z', radius=2)
        blit(g, cap, 0, 0)
        oy = 0
    if glyph:
        rows = GLYPHS[glyph]
        gx = (w - len(rows[0])) // 2
        gy = (h - 2 - len(rows)) // 2 + oy
        g.stamp(rows, gx, gy, {'o': 'D' if not pressed else 'o'})
    return g


def keys_frame(letters, pressed):
    g = Grid(48, 32)
    up, left, down, right = letters
    blit(g, keycap(14, 14, up, False), 17, 1)
    for n, (x, key) in enumerate(((2, left), (17, down), (32, right))):
        blit(g, keycap(14, 14, key, pressed and n == 0), x, 16)
    return g


def space_frame(pressed):
    g = Grid(48, 16)
    cap = keycap(44, 15, None, pressed)
    blit(g, cap, 2, 0)
    oy = 1 if pressed else 0
    # the space mark
    c = 'o' if pressed else 'D'
    g.rect(16, 9 + oy - 2, 31, 9 + oy - 2, c)
    g.set(16, 6 + oy - 2, c)
    g.set(16, 7 + oy - 2, c)
    g.set(31, 6 + oy - 2, c)
    g.set(31, 7 + oy - 2, c)
    return g


def joystick_frame(k):
    g = Grid(48, 48)
    c = 24
    g.disc(c, c, 23.5, 'q')
    g.disc(c, c, 22, 'D')
    g.disc(c, c, 21, 'd')
    g.disc(c, c, 19, 'D')
    g.disc(c, c, 18, 'q')
    for y in range(48):
        for x in range(48):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if 19.5 < d <= 21 and x + y < 40:
                g.set(x, y, 't')
    g.outline('o')
    # which way to push: an arrow over the knob, pointing left
    arrow = Grid(48, 48)
    arrow.stamp(['...F.......',
                 '..FF.......',
                 '.FFFFFFFFFF',
                 'FFFFFFFFFFF',
                 '.FFFFFFFFFF',
                 '..FF.......',
                 '...F.......'], 13, 7)
    lit(arrow, 'F', 'x', 'f')
    arrow.outline('o')
    blit(g, arrow, 0, 0)
    kx = c - (0 if k == 0 else 8)
    knob = Grid(48, 48)
    knob.disc(kx, c + 1, 8.5, 'D')
    knob.disc(kx, c, 8.5, 'd')
    knob.disc(kx - 1, c - 1, 6.5, 't')
    knob.disc(kx, c, 6, 'd')
    knob.outline('o')
    blit(g, knob, 0, 0)
    # the finger on the knob
    put_hand(g, (kx, c - 1))
    return g


def lit(g, fill, light, dark):
    """Light from the top left on a flat shape: its upper and left edge pixels light, its
    lower and right ones dark."""
    src = [r[:] for r in g.px]
    get = lambda x, y: src[y][x] if 0 <= x < g.w and 0 <= y < g.h else '.'
    for y in range(g.h):
        for x in range(g.w):
            if src[y][x] != fill:
                continue
            if get(x + 1, y) != fill or get(x, y + 1) != fill:
                g.set(x, y, dark)
            elif get(x - 1, y) != fill or get(x, y - 1) != fill:
                g.set(x, y, light)


def big_arrow(direction):
    """A bold arrow, 12 x 11 before its outline, pointing down or left."""
    rows = [
        '....FFFF....',
        '....FFFF....',
        '....FFFF....',
        '....FFFF....',
        '....FFFF....',
        'FFFFFFFFFFFF',
        '.FFFFFFFFFF.',
        '..FFFFFFFF..',
        '...FFFFFF...',
        '....FFFF....',
        '.....FF.....',
    ]
    if direction == 'left':
        # a quarter turn: column i of the down arrow, read from the bottom, is row i
        rows = [''.join(rows[len(rows) - 1 - j][i] for j in range(len(rows)))
                for i in range(len(rows[0]))]
    return rows


def arrow_grid(rows, x0, y0, size=16):
    g = Grid(size, size)
    g.stamp(rows, x0, y0)
    lit(g, 'F', 'x', 'f')
    g.outline('o')
    return g


def pointer(direction, k):
    """A bold gold arrow that bounces towards what it points at."""
    shift = 0 if k == 0 else 2
    if direction == 'down':
        return arrow_grid(big_arrow('down'), 2, 1 + shift)
    return arrow_grid(big_arrow('left'), 3 - shift, 2)


def tension_band():
    """A bright bracket to lay over the gauge's green band."""
    g = Grid(16, 48)
    g.rect(0, 0, 15, 47, 'o')
    g.rect(1, 1, 14, 46, 'F')
    g.rect(3, 3, 12, 44, 'o')
    g.rect(4, 4, 11, 43, '.')
    for y in range(1, 47):
        g.set(1, y, 'x')
    for x in range(1, 15):
        g.set(x, 1, 'x')
    for y in range(2, 47):
        g.set(14, y, 'f')
    for x in range(2, 15):
        g.set(x, 46, 'f')
    # a tooth on each side at the middle, aimed at the band
    for y, depth in ((22, 1), (23, 2), (24, 2), (25, 1)):
        for d in range(depth):
            g.set(4 + d, y, 'F')
            g.set(11 - d, y, 'F')
        g.set(4 + depth, y, 'o')
        g.set(11 - depth, y, 'o')
    for x in (4, 11):
        g.set(x, 21, 'o')
        g.set(x, 26, 'o')
    return g


def tension_arrow(direction):
    rows = [
        '.....FF.....',
        '....FFFF....',
        '...FFFFFF...',
        '..FFFFFFFF..',
        '.FFFFFFFFFF.',
        '....FFFF....',
        '....FFFF....',
        '....FFFF....',
        '....FFFF....',
    ]
    if direction == 'down':
        rows = list(reversed(rows))
    return arrow_grid(rows, 2, 3)


# The portrait, fill only (outlined after): x lit white, e white, y and A shade, h/H cap,
# D its band, R/r neckerchief, o eye with an x glint. The bill is stamped per frame.
PORTRAIT = [
    '................................',
    '................................',
    '................................',
    '................................',
    '................................',
    '..............hhhh..............',
    '............hhhhhhH.............',
    '...........hhhhhhhHH............',
    '..........hhhhhhhhHH............',
    '.......hhhDDDDDDDDDD............',
    '...........xxxxeeeey............',
    '..........xxxeeeeeeey...........',
    '..........xxxoeeeeeeyy..........',
    '..........xxooeeeeeeyy..........',
    '..........xeeeeeeeeeyy..........',
    '..........eeeeeeeeeyy...........',
    '..........eeeeeeeeyyy...........',
    '..........eeeeeeeyyy............',
    '...........eeeeeeyy.............',
    '...........eeeeeeyy.............',
    '..........RRRRRRRrr.............',
    '.......xxxRRRRRRrreeeee.........',
    '.....xxxxxxxRRRrrreeeeeyy.......',
    '....xxxxxxxxxRRreeeeeeeyyy......',
    '...xxxxxxxxxxxRreeeeeeeeyyy.....',
    '...xxxxxxxxxxeeeeeeeeeeeeyyA....',
    '..xxxxxxxxxxeeeeeeeeeeeeeyyAA...',
    '..xxxxxxxxxeeeeeeeeeeeeeeyyAA...',
    '..xxxxxxxxeeeeeeeeeeeeeeeyyAA...',
    '..xxxxxxxeeeeeeeeeeeeeeeeyyAA...',
    '..xxxxxxxeeeeeeeeeeeeeeeeyyAA...',
    '..xxxxxxxeeeeeeeeeeeeeeeeyyAA...',
]
# Stamped at (3, 12): closed, half open and open.
PORTRAIT_BILLS = {
    'closed': ['........',
               '........',
               '..iiIiii',
               '.iiiiiii',
               '..IIIIII'],
    'half': ['........',
             '..iiIiii',
             '.iiiiiii',
             '...rrrrr',
             '..IIIIII'],
    'open': ['...iIiii',
             '..iiiiii',
             '.iiiirrr',
             '...rrrrr',
             '..IIIIII',
             '...IIII.'],
}


def portrait(k):
    """The guide's head and shoulders in a wooden medallion. k: 0 calm, 1 blink, 2 calm
    with the head tilted, 3-5 talking (bill closed, half open, open)."""
    n = 32
    c = n / 2
    g = Grid(n, n)
    g.disc(c, c, 16, 'o')
    g.disc(c, c, 15, 'd')
    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if 13 < d <= 15:
                g.set(x, y, 't' if x + y < n - 4 else ('D' if x + y > n + 4 else 'd'))
    g.disc(c, c, 13, 'D')
    # sky above, the creek below
    for y in range(n):
        for x in range(n):
            if math.hypot(x + 0.5 - c, y + 0.5 - c) <= 12:
                g.set(x, y, 'C' if y < 8 else ('s' if y < 19 else ('c' if y < 23 else 'W')))
    for x in (10, 21):
        g.set(x, 21, 'C')
    # brass studs on the rim
    for a in range(4):
        ang = math.pi / 4 + a * math.pi / 2
        x = int(c + math.cos(ang) * 14)
        y = int(c + math.sin(ang) * 14)
        g.set(x, y, 'F')
    duck = Grid(n, n)
    duck.stamp(PORTRAIT, 0, 0)
    if k == 1:
        duck.rect(12, 12, 13, 13, 'e')
        duck.rect(11, 13, 13, 13, 'o')
    bill = {0: 'closed', 1: 'closed', 2: 'closed', 3: 'closed', 4: 'half', 5: 'open'}[k]
    duck.stamp(PORTRAIT_BILLS[bill], 3, 12)
    duck.outline('o')
    if k == 2:
        # tilt: the head leans, each row above the neck moved a little to the right
        tilted = Grid(n, n)
        for y in range(n):
            s = 0 if y >= 18 else (1 if y >= 10 else 2)
            for x in range(n):
                if duck.get(x, y) != '.':
                    tilted.set(x + s, y, duck.get(x, y))
        duck = tilted
    inside = [(x, y) for y in range(n) for x in range(n)
              if math.hypot(x + 0.5 - c, y + 0.5 - c) <= 13]
    for x, y in inside:
        if duck.get(x, y) != '.':
            g.set(x, y, duck.get(x, y))
    return g


def ui_frames():
    frames = []
    for k in range(6):
        frames.append((f'duck_portrait_{k}', portrait(k)))
    for k in range(5):
        frames.append((f'swipe_{k}', swipe_hand(k, False)))
    for k in range(5):
        frames.append((f'mouse_swipe_{k}', swipe_hand(k, True)))
    for facing in ('up', 'down', 'left', 'right'):
        frames.append((f'swipe_track_{facing}', swipe_track(facing)))
    for k in range(2):
        frames.append((f'finger_tap_{k}', tap_frame(k, False)))
    for k in range(2):
        frames.append((f'mouse_click_{k}', tap_frame(k, True)))
    for k in range(3):
        frames.append((f'finger_drag_{k}', drag_frame(k, False)))
    for k in range(3):
        frames.append((f'mouse_drag_{k}', drag_frame(k, True)))
    for k in range(3):
        frames.append((f'finger_up_{k}', up_frame(k, False)))
    for k in range(3):
        frames.append((f'mouse_up_{k}', up_frame(k, True)))
    frames.append(('keys_wasd_0', keys_frame(('W', 'A', 'S', 'D'), False)))
    frames.append(('keys_wasd_1', keys_frame(('W', 'A', 'S', 'D'), True)))
    frames.append(('keys_arrows_0', keys_frame(('up', 'left', 'down', 'right'), False)))
    frames.append(('keys_arrows_1', keys_frame(('up', 'left', 'down', 'right'), True)))
    frames.append(('key_space_0', space_frame(False)))
    frames.append(('key_space_1', space_frame(True)))
    for k in range(2):
        frames.append((f'joystick_{k}', joystick_frame(k)))
    for d in ('down', 'left'):
        for k in range(2):
            frames.append((f'pointer_{d}_{k}', pointer(d, k)))
    frames.append(('tension_band', tension_band()))
    frames.append(('tension_arrow_up', tension_arrow('up')))
    frames.append(('tension_arrow_down', tension_arrow('down')))
    return [(name, g.rows(), None) for name, g in frames]


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    frames = duck_frames()
    write_pxl(os.path.join(OUT_DIR, 'guide_duck.pxl'),
              'The tutorial\'s guide duck, 18 x 20, facing left (mirrored for right); pivot at '
              'the feet.\nThe X painted on the shore where the angler must stand.',
              frames, DUCK_PALETTE,
              writer='# Written by tools/art/guide_duck.py; the palette is the one of '
                     'docs/art-guide.md.')
    write_controller(os.path.join(OUT_DIR, 'guide_duck.controller.json'))
    write_ui_pxl(os.path.join(ASSETS, 'art', 'ui', 'tutorial.pxl'), ui_frames(),
                 "The tutorial's pictures: the guide duck's portrait and the hints for each "
                 "step (gestures, keys, the joystick, pointers, the tension band).",
                 UI_PALETTE, 'art/guide_duck.py')


if __name__ == '__main__':
    main()
