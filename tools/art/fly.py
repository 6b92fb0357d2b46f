"""The fly on the water, 24 x 16 with the pivot on the fly: a dry fly riding the surface, a wet
fly just under it, and the splash it makes landing. Seen from above, so rings are flat ellipses."""
import json, math
from art import Img, from_rows

W, H = 24, 16
PIVOT = (12, 8)
CX, CY = 12, 7  # the fly's pixel (row from the top)

DRY = [  # hackle (T, Z) round a dark body, a white wing tuft on top, tail to the lower right
    "..Z.T..",
    ".ZT4TT.",
    "ZT444TZ",
    ".Tb4bT.",
    "T.tbt.T",
    "..Tbo..",
    "....tT.",
]
WET = [  # swept-back wings and a dark body, seen through the water
    "..wk...",
    ".wkkw..",
    ".kBbkw.",
    "..kbkw.",
    "..wkkw.",
    "...wkw.",
    "....w..",
]


def stamp(img, rows, cx, cy):
    h, w = len(rows), len(rows[0])
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != '.':
                img.set(cx - w // 2 + x, cy - h // 2 + y, c)


def ring(img, rx, ry, c, gap=None, only_empty=True):
    """An ellipse of pixels round the fly; `gap` leaves every other pixel out, for a faint ring."""
    n = int(2 * math.pi * max(rx, ry) * 2) + 8
    seen = set()
    for i in range(n):
        a = 2 * math.pi * i / n
        p = (round(CX + rx * math.cos(a)), round(CY + ry * math.sin(a)))
        if p in seen:
            continue
        seen.add(p)
        if gap and (p[0] + p[1]) % gap:
            continue
        if not only_empty or img.get(*p) == '.':
            img.set(p[0], p[1], c)


def dry(k):
    img = Img(W, H)
    stamp(img, DRY, CX, CY - k)  # the fly bobs a pixel on the ripple
    ring(img, 5 + k, 3, '=')
    return img


def wet(k):
    img = Img(W, H)
    # The water between the eye and the fly: a soft veil over its shape.
    stamp(img, WET, CX, CY + 1)
    for y in range(H):
        for x in range(W):
            if img.px[y][x] in 'B' and k:
                img.px[y][x] = 'b'
    ring(img, 4 + k, 2 + k, '=', gap=2)
    ring(img, 7 + 2 * k, 3 + k, '=', gap=3)
    return img


SPLASH_DROPS = [  # (dx, dy, colour) per frame, droplets thrown up and falling back
    [(0, -1, 'C'), (-1, 0, 'C'), (1, 0, 'C'), (0, 0, '~'), (-1, -2, '~'), (1, -2, '~')],
    [(0, -3, 'C'), (-2, -2, 'C'), (2, -2, 'C'), (-3, 0, '~'), (3, 0, '~'), (0, -1, '~'), (-1, -4, '~'), (1, -4, '~')],
    [(0, -5, '~'), (-3, -4, 'C'), (3, -4, 'C'), (-4, -1, '~'), (4, -1, '~'), (-2, -6, '~'), (2, -6, '~')],
    [(-4, -3, '~'), (4, -3, '~'), (0, -6, '~'), (-5, 0, '~'), (5, 0, '~')],
    [(-5, -1, '~'), (5, -1, '~')],
]
SPLASH_RINGS = [[(2, 1, 'c')], [(4, 2, 'c')], [(6, 3, 'c'), (3, 1, '=')], [(8, 4, '='), (5, 2, '=')],
                [(10, 5, '='), (7, 3, '=')]]


def splash(k):
    img = Img(W, H)
    for rx, ry, c in SPLASH_RINGS[k]:
        ring(img, rx, ry, c, gap=2 if k >= 3 else None)
    if k >= 2:  # the fly shows again in the settling water
        stamp(img, ["o"], CX, CY)
    for dx, dy, c in SPLASH_DROPS[k]:
        img.set(CX + dx, CY + dy, c)
    return img


def frames():
    out = [(f'dry_{k}', dry(k), PIVOT) for k in range(2)]
    out += [(f'wet_{k}', wet(k), PIVOT) for k in range(2)]
    out += [(f'splash_{k}', splash(k), PIVOT) for k in range(len(SPLASH_DROPS))]
    return out


def write_controller(path):
    doc = {"parameters": [{"name": "flyIndicatorState", "type": "int", "default": 0}],
           "defaultState": "Land",
           "states": [
               {"name": "Land", "sheet": "fly.pxl", "frames": [f"splash_{k}" for k in range(len(SPLASH_DROPS))],
                "durations": [0.06, 0.07, 0.08, 0.1, 0.12], "loop": False},
               {"name": "Dry Fly", "sheet": "fly.pxl", "frames": ["dry_0", "dry_1"],
                "durations": [0.6, 0.5], "loop": True},
               {"name": "Wet Fly", "sheet": "fly.pxl", "frames": ["wet_0", "wet_1"],
                "durations": [0.7, 0.7], "loop": True}],
           # 0 is the dry fly; every other fly rides under the surface.
           "transitions": [
               {"from": "Land", "to": "Dry Fly", "exitTime": True,
                "conditions": [{"param": "flyIndicatorState", "value": 0}]},
               {"from": "Land", "to": "Wet Fly", "exitTime": True,
                "conditions": [{"param": "flyIndicatorState", "op": "!=", "value": 0}]},
               {"from": "Dry Fly", "to": "Wet Fly",
                "conditions": [{"param": "flyIndicatorState", "op": "!=", "value": 0}]},
               {"from": "Wet Fly", "to": "Dry Fly",
                "conditions": [{"param": "flyIndicatorState", "value": 0}]}]}
    with open(path, 'w') as fh:
        fh.write(json.dumps(doc, indent=1) + '\n')
