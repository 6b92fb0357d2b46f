"""The redrock cave: a tunnel from the canyon's old mine mouth opens into a painted hall
(ancient rock paintings of fish and fishers), and on to the old workings in the east: rails,
a mine cart, pit props and a shaft dropping into the dark, where three gold coins lie.

    python3 tools/art/map_cave_redrock_canyon.py [ASSET_DIR]

writes this cave and Redrock Canyon together (they share a tile sheet)."""
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, props, build
import theme_redrock as th
import map_redrock_canyon as canyon
from art import Img, hash2, ramp_pick
from mapgen import (superellipse, near_polyline, obj, sprite, height_order, gold_glint, LAYER_LAND,
                    LAYER_ZONES, W, H)

S = th.SHEET
GOLD = 'art/props/gold.pxl'
ENTRY = (0.589, 3.746)

CHAMBERS = [dict(c=(0.8, 3.62), rx=0.72, ry=0.55, p=2.2, wob=((3, 0.06, 0.3), (5, 0.04, 1.0))),
            dict(c=(3.15, 2.35), rx=1.05, ry=0.72, p=2.4, wob=((3, 0.05, 1.3), (4, 0.04, 0.2))),
            dict(c=(5.25, 1.25), rx=0.85, ry=0.62, p=2.3, wob=((3, 0.06, 2.1),)),
            dict(c=(1.25, 1.05), rx=0.55, ry=0.45, p=2.0, wob=((3, 0.07, 0.7),))]
TUNNELS = [([(0.42, 5.0), (0.4, 4.4), (0.55, 3.9)], 0.17),          # out to the canyon
           ([(1.2, 3.4), (1.9, 3.05), (2.45, 2.75)], 0.2),
           ([(4.0, 2.0), (4.6, 1.55), (4.9, 1.35)], 0.2),
           ([(2.4, 1.95), (1.8, 1.4), (1.4, 1.15)], 0.18)]
SHAFT = (5.62, 1.0)


def cave_open(x, y):
    return (any(superellipse(x, y, **ch) for ch in CHAMBERS)
            or any(near_polyline(x, y, pts, half) for pts, half in TUNNELS))


def cave_wall(x, y):
    return not cave_open(x, y)


SPEC = dict(
    name="Cave Redrock Canyon", seed=21, cliff_prefix='cave_wall',
    comment="The redrock cave: the tunnel from the canyon's mine mouth (north-west) opens into a "
            "hall with ancient rock paintings, and on to old mine workings in the east with a "
            "shaft and three gold coins. No water.",
    classify=lambda x, y: 0,
    bodies=[], spawners=[],
    keep_clear=[(ENTRY[0], ENTRY[1], 0.25), (0.42, 4.5, 0.25), (SHAFT[0], SHAFT[1], 0.3),
                (5.05, 0.95, 0.15)],
)


# ---------------------------------------------------------------- cave sprites
DARK = {'k': '0', 'K': '8', 'r': '9', 'R': 'f', 'n': '8', 'm': '9'}


def cave_rock(w, h, seed):
    img, pv = props.rock(w, h, seed)
    return canyon.recolour(img, {'k': 'a', 'K': 'f', 'r': 'i', 'R': 'x'}), pv


def painting(kind):
    """Ochre and white figures on the rock: fish, a fisher with a line, hands."""
    rows = {
        'fish': ["....................",
                 "..XX.......zz.......",
                 ".X..X...zzzzzzz..z..",
                 "X....X.zz.4zzzzzzz..",
                 "X....X..zzzzzzzz..z.",
                 ".X..X.....zzzz......",
                 "..XX................"],
        'fisher': ["...4..........",
                   "..444.........",
                   "...4.....X....",
                   "..444...X.....",
                   ".4.4.4.X......",
                   "...4..X.......",
                   "..4.4X........",
                   ".4...4...zz...",
                   ".........zzzz.",
                   "..........zz.."],
        'hands': ["z.z.z.....X.X.X..",
                  "z.z.z.z...X.X.X.X",
                  "zzzzz.z...XXXXX.X",
                  "zzzzzz....XXXXXX.",
                  ".zzzz......XXXX..",
                  ".zzz.......XXX...",
                  ],
    }[kind]
    small = art.from_rows([r.replace('z', 'x') if kind == 'hands' else r for r in rows])
    img = Img(small.w * 2, small.h * 2)  # painted with a broad finger: two art pixels a dab
    for y in range(img.h):
        for x in range(img.w):
            c = small.get(x // 2, y // 2)
            if c != '.' and hash2(x, y, len(kind)) > 0.12:
                img.set(x, y, c)
    return img, (img.w // 2, 0)


def mine_cart():
    w, h = 22, 17
    img = Img(w, h)
    for y in range(2, 12):
        for x in range(2, w - 2):
            inset = max(0, y - 8)
            if inset <= x - 2 < w - 4 - inset:
                t = 0.7 - x / w * 0.5 - (0.2 if y > 4 else 0)
                img.set(x, y, ramp_pick(['k', 'K', 'r'], t, x, y))
    for x in range(3, w - 3):
        img.set(x, 2, 'R')
        img.set(x, 3, 'r' if x % 5 else 'K')  # rim and rivets
    for x in range(4, w - 4):  # ore in the cart
        img.set(x, 1, 'x' if hash2(x, 1, 5) < 0.5 else 'i')
    for wx in (6, w - 7):
        for (dx, dy) in ((-1, 12), (0, 12), (1, 12), (-2, 13), (2, 13), (-1, 14), (0, 14), (1, 14)):
            img.set(wx + dx, dy, 'o')
        img.set(wx, 13, 'K')
    props.shadow(img, w / 2, 14.5, w / 2 - 1, 1.5)
    img.outline()
    return img, (w // 2, 2)


def pit_prop():
    """Two posts and a cap of old timber holding up the roof of the workings."""
    w, h = 30, 34
    img = Img(w, h)
    for y in range(4, h - 2):
        for x0 in (3, w - 7):
            for dx, c in enumerate('TtBb'):
                img.set(x0 + dx, y, c if hash2(x0 + dx, y, 9) > 0.12 else 'B')
    for x in range(1, w - 1):
        for y, c in ((2, 'T'), (3, 't'), (4, 'B'), (5, 'b')):
            img.set(x, y, c if hash2(x, y, 8) > 0.1 else 'b')
    img.outline(skip_bottom=True)
    return img, (w // 2, 1)


def rails(n):
    w, h = 16 * n, 10
    img = Img(w, h)
    for x in range(w):
        if x % 5 in (0, 1):
            for y in range(1, 9):
                img.set(x, y, 'B' if y % 7 else 'b')  # sleepers
        for y in (2, 7):
            img.set(x, y, 'K')
            img.set(x, y - 1, 'r')
    return img, (w // 2, 5)


def shaft():
    """A square pit with a timber collar, dropping into black."""
    w, h = 30, 24
    img = Img(w, h)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 3:
                c = 'T' if (edge == 0 and (x < w - 1 and y < h - 1)) else ('t' if edge == 1 else 'B')
                if (x + y) % 9 == 0:
                    c = 'b'
                img.set(x, y, c)
            else:
                d = min(edge - 3, 6)
                img.set(x, y, ['a', '8', '8', '0', '0', '0', '0'][d])
    img.outline()
    return img, (w // 2, h // 2)


def gold():
    rows = ["...oooo...",
            "..o3333o..",
            ".o33443o..",
            "o33333333o",
            "o3H33333Ho",
            ".oHH33HHo.",
            "..oooooo.."]
    img = art.from_rows(rows)
    big = Img(14, 10)
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != '.':
                big.set(x + 3, y + 2, c)
    for (x, y) in ((1, 6), (2, 5), (2, 6), (1, 7), (12, 7), (11, 6)):  # coins scattered beside
        big.set(x, y, '3' if (x + y) % 2 else 'H')
    big.outline()
    return big, (7, 1)


def sprites():
    out = [(f'cave_rock_small_{k}', *cave_rock(8, 6, 800 + k)) for k in range(2)]
    out += [(f'cave_rock_medium_{k}', *cave_rock(14, 10, 810 + k)) for k in range(2)]
    out += [('painting_fish', *painting('fish')), ('painting_fisher', *painting('fisher')),
            ('painting_hands', *painting('hands')), ('mine_cart', *mine_cart()),
            ('pit_prop', *pit_prop()), ('rails_3', *rails(3)), ('rails_2', *rails(2)),
            ('mine_shaft', *shaft())]
    return out


build.KINDS.update({
    'crock_s': [(f'{S}#cave_rock_small_{k}', None) for k in range(2)],
    'crock_m': [(f'{S}#cave_rock_medium_{k}', ((0.14, 0.06), (0, 0.03))) for k in range(2)],
})


def write_gold(root):
    path = os.path.join(root, GOLD)
    if os.path.exists(path):
        return  # another cave drew it first
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img, pv = gold()
    th.write_sheet(path, [('gold', img, pv)], 'Gold coins lying in a cave, 14 x 10; pivot at the foot.')


def prop(name, ref, x, y, collider=None, layer=None, order=None):
    comps = [sprite(f'{S}#{ref}', height_order(y) if order is None else order,
                    layer=10 if layer is None else layer)]
    lyr = None
    if collider:
        (w, h), (ox, oy) = collider
        comps.append({"type": "BoxCollider2D", "size": [w, h], "offset": [ox, oy]})
        lyr = LAYER_LAND
    return obj(name, (x, y), comps, layer=lyr)


def zone(name, pos, size, comp):
    return obj(name, pos, layer=LAYER_ZONES,
               components=[{"type": "BoxCollider2D", "isTrigger": True, "size": list(size)}, comp])


def extras():
    sx, sy = SHAFT
    out = [
        # The hall's north face carries the paintings (on the face, drawn over the rock).
        prop("Rock Painting Fish", 'painting_fish', 2.75, 2.88, order=-290),
        prop("Rock Painting Fisher", 'painting_fisher', 3.3, 2.86, order=-290),
        prop("Rock Painting Hands", 'painting_hands', 3.78, 2.8, order=-290),
        # The old workings.
        prop("Pit Prop 1", 'pit_prop', 4.62, 1.5, ((0.3, 0.05), (0, 0.02))),
        prop("Pit Prop 2", 'pit_prop', 5.9, 1.58, ((0.3, 0.05), (0, 0.02))),
        prop("Mine Cart", 'mine_cart', 4.98, 1.15, ((0.2, 0.06), (0, 0.03))),
        prop("Rails 1", 'rails_3', 4.9, 1.12, layer=0, order=2),
        prop("Rails 2", 'rails_2', 4.3, 1.52, layer=0, order=2),
        prop("Mine Shaft", 'mine_shaft', sx, sy, layer=0, order=2),
        obj("Mine Shaft Edge", (sx, sy), layer=LAYER_LAND,
            components=[{"type": "BoxCollider2D", "size": [0.26, 0.2]}]),
    ]
    rem = [(201, (0.95, 3.35), (0.36, 0.3)), (201, (1.3, 1.0), (0.4, 0.3)),
           (302, (2.75, 2.7), (0.36, 0.24)), (303, (3.3, 2.7), (0.36, 0.24)),
           (302, (3.78, 2.66), (0.3, 0.24)), (305, (sx, sy), (0.44, 0.36))]
    level = [obj("Remarks", children=[
        zone(f"Remark {code} {k + 1}", pos, size, canyon.popup(code)) for k, (code, pos, size) in enumerate(rem)])]
    level.append(zone("Exit Redrock Cave", (0.42, 4.62), (0.34, 0.3),
                    {"type": "WarpToNormal", "changeToLevel": "Exit Redrock Cave"}))
    g = obj("3 Gold Redrock Canyon Cave", (5.88, 1.02), layer=LAYER_ZONES, active=False, components=[
        sprite(f"{GOLD}#gold", height_order(1.02)),
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.16, 0.12]},
        {"type": "GoldPickup", "foundType": "3 Gold Redrock"}], children=[gold_glint()])
    level.append(g)
    return out, level


def place(mb):
    # Fallen rock and rubble; the hall's floor in front of the paintings stays clear.
    clear = lambda x, y: not (2.4 < x < 4.1 and 2.45 < y < 2.85)
    mb.scatter('crock_m', 10, clear, 0.09)
    mb.scatter('crock_s', 18, clear, 0.05)


def build_map(frames):
    spec = dict(SPEC)
    mb = canyon.CanyonBuilder(spec, cave_wall, th.CAVE, frames, floor=('cave', th.cave_tile))
    place(mb)
    doc = mb.level(set(), set())
    level = doc['objects'][0]
    # A cave has no water: drop the empty water set and the river parts of the layout.
    drop = {f"{spec['name']} Water", "Fish Zones", "Shallows", "Shallow Water", "Paths"}
    level['children'] = [c for c in level['children'] if c['name'] not in drop]
    props_obj = next(c for c in level['children'] if c['name'] == 'Props')
    in_props, in_level = extras()
    props_obj['children'] = props_obj.get('children', []) + in_props
    at = level['children'].index(props_obj)
    level['children'][at + 1:at + 1] = in_level
    write_gold(canyon.ROOT)
    return doc


if __name__ == '__main__':
    canyon.write_all()
