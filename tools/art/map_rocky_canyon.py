"""Rocky Canyon: a stream runs down a grey rock canyon past a plunge pool; the cave's mouth
opens in the cliff under the western rim; a spring-fed rock pool lies on the canyon floor.
Two fords lead across the stream to the east bank, for an angler with wading boots.

    python3 tools/art/map_rocky_canyon.py   writes assets/maps/rocky_canyon.json and
                                            assets/art/tiles/greyrock.pxl
"""
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, terrain
import build
from build import MapBuilder, LEGEND_CHARS, dump
from mapgen import (superellipse, near_polyline, obj, sprite, height_order, poly, cx, cy, COLS,
                    ROWS, CELL, H, GROUND_LAYER, LAYER_ZONES, LAYER_LAND, PROP_LAYER)
import theme_greyrock as theme

ROOT = theme.ROOT
SHEET = theme.SHEET

STREAM = [(4.55, 5.0), (4.38, 4.3), (4.5, 3.55), (4.8, 2.95), (4.85, 2.3), (4.55, 1.7),
          (4.25, 1.2), (4.35, 0.6), (4.6, -0.2)]
STREAM_HALF = [0.2, 0.21, 0.22, 0.24, 0.26, 0.24, 0.22, 0.22, 0.22]
PLUNGE = dict(c=(4.85, 2.55), rx=0.5, ry=0.4, p=2.2, wob=((3, 0.06, 0.4), (5, 0.03, 1.3)))
ROCK_POOL = dict(c=(1.15, 1.55), rx=0.6, ry=0.36, p=2.0, wob=((3, 0.08, 1.9), (2, 0.05, 0.4)))
LOWER_FORD = dict(c=(4.27, 1.14), rx=0.42, ry=0.14)
UPPER_FORD = dict(c=(4.42, 4.02), rx=0.4, ry=0.13)
# The rim: the raised rock west of the gully, its cliff's foot at y 3.30.
RIM_X, RIM_FOOT, RIM_TOP = 3.36, 3.30, 3.66
# The wall's lower edge: just above the cliff's foot, so the angler's feet stop below the foot
# and he is drawn in front of the cliff; a wall higher up lets him walk in behind it.
WALL_FOOT = RIM_FOOT + 0.03
# The wall's east edge: a little past the cliff's end, so an angler walking up the gully beside
# it is not drawn under its corner.
WALL_EAST = RIM_X + 0.04
MOUTH_X, MOUTH_HALF = 2.18, 0.15
CAVE_ARRIVAL = (2.18, 3.173)
ENTRY = (3.2, 0.2)


def water(x, y):
    return (near_polyline(x, y, STREAM, STREAM_HALF) or superellipse(x, y, **PLUNGE)
            or superellipse(x, y, **ROCK_POOL))


def ford(x, y):
    return superellipse(x, y, **LOWER_FORD) or superellipse(x, y, **UPPER_FORD)


def classify(x, y):
    if not water(x, y):
        return 0
    if (ford(x, y) or superellipse(x, y, (4.6, 2.2), 0.22, 0.2)      # the pool's gravel tail
            or superellipse(x, y, (1.62, 1.6), 0.14, 0.16)):            # the rock pool's ledge
        return 1
    return 2


def on_rim(x, y):
    return x < RIM_X and y > RIM_TOP


SPEC = dict(
    name="Rocky Canyon", seed=6,
    comment="Rocky Canyon: a stream runs down a grey rock canyon through a plunge pool; the cave "
            "of the canyon opens in the cliff under the western rim; a spring-fed rock pool lies "
            "on the canyon floor. Two fords cross to the east bank once the angler has wading "
            "boots.",
    classify=classify,
    ford=ford,
    bodies=[("Canyon Stream", (4.85, 2.55)), ("Rock Pool", (1.0, 1.55))],
    spawners=[("Canyon Stream", 25), ("Rock Pool", 7)],
    paths=[("trail", [(3.2, -0.2), (3.15, 0.55), (2.85, 1.2), (2.55, 1.9), (2.3, 2.55),
                      (2.18, 3.3)], 0.12),
           ("trail", [(3.1, 0.85), (3.6, 1.1), (3.95, 1.15)], 0.1),
           ("trail", [(2.45, 2.2), (3.1, 2.65), (3.55, 3.3), (3.8, 4.0)], 0.12)],
    keep_clear=[(ENTRY[0], ENTRY[1], 0.3), (CAVE_ARRIVAL[0], CAVE_ARRIVAL[1], 0.3),
                (MOUTH_X, 3.4, 0.35), (5.8, 1.6, 0.2),  # a clearing on the east bank
                (5.75, 2.35, 0.2), (1.9, 0.75, 0.1), (5.55, 0.7, 0.1)],  # where the animals stand
    solid_boxes=[
        # The rim and its cliff, the cave's mouth too: the angler walks into the mouth's warp
        # at the cliff's foot, never in behind the face.
        (WALL_EAST / 2, round((WALL_FOOT + H) / 2, 3), WALL_EAST, round(H - WALL_FOOT, 3))],
    remarks=[(20, (3.72, 1.14), (0.3, 0.36)), (20, (4.82, 1.14), (0.3, 0.36)),
             (21, (3.95, 4.02), (0.3, 0.34)), (21, (4.9, 4.02), (0.3, 0.34))],
)


def remark_popup(code):
    return {"type": "InfoPopup", "phrase": code}


class CanyonBuilder(MapBuilder):
    """Grey rock instead of grass, and the dusty trail of the theme instead of paths."""

    def land_key(self, c, r, h):
        x, y = cx(c) + CELL / 2, cy(r) - CELL / 2
        v = 0 if h < 0.45 else (1 if h < 0.7 else (3 if h < 0.82 else (2 if h < 0.92 else 4)))
        return f'{"rim" if on_rim(x, y) else "rock"}_{v}'

    def tilemaps(self, codes_out, overlay_out):
        g = self.grid
        base = self.terrain_tilemap(codes_out, SHEET)
        m = self.path_mask()
        olegend, orows = {}, []
        for r in range(ROWS):
            row = ''
            for c in range(COLS):
                q = [m[r][c], m[r][c + 1], m[r + 1][c], m[r + 1][c + 1]]
                if not any(q):
                    row += ' '
                    continue
                mask = tuple(bool(k) for k in q)
                overlay_out.add(mask)
                name = f'trail_{terrain.overlay_code(mask)}'
                if name not in olegend:
                    olegend[name] = LEGEND_CHARS[len(olegend)]
                row += olegend[name]
            orows.append(row)
        over = {"type": "Tilemap", "sheet": SHEET, "tileSize": 16,
                "sortingLayer": GROUND_LAYER, "sortingOrder": 1,
                "legend": {' ': ''} | {ch: n for n, ch in olegend.items()}, "rows": orows}
        return base, over


def place_props(mb):
    rng = mb.rng
    floor = lambda x, y: not (x < RIM_X + 0.15 and y > RIM_FOOT - 0.12)
    # The rim's east edge: a tumble of boulders down into the gully.
    for k, y in enumerate((3.72, 3.98, 4.24, 4.5, 4.74)):
        mb.put('rock_l', RIM_X + 0.08 + (0.04 if k % 2 else 0), y, 0.12, variant=k % 2)
    # Scrub and a few wind-bent pines up on the rim.
    mb.scatter('pine', 5, lambda x, y: on_rim(x, y) and y > 3.95 and x < RIM_X - 0.2, 0.16)
    mb.scatter('bush', 3, lambda x, y: on_rim(x, y) and y > 3.8 and x < RIM_X - 0.15, 0.1)
    mb.scatter('rock_m', 4, lambda x, y: on_rim(x, y) and y > 3.8, 0.09)
    # The canyon floor: boulders and scree, sparse pines, a little green by the water.
    mb.scatter('rock_l', 5, lambda x, y: floor(x, y) and (x < 1.9 or x > 5.3), 0.16)
    mb.scatter('rock_l', 2, lambda x, y: floor(x, y) and 2.6 < x < 3.9 and 1.5 < y < 3.0, 0.2)
    mb.scatter('rock_m', 12, floor, 0.09)
    mb.scatter('rock_s', 18, floor, 0.05)
    mb.scatter('pine', 4, lambda x, y: floor(x, y) and (x > 5.6 or x < 0.6), 0.16)
    mb.scatter('pine', 2, lambda x, y: floor(x, y) and 5.2 < x < 6.3 and y > 3.0, 0.16)
    mb.scatter('bush', 3, lambda x, y: floor(x, y) and (x > 5.1 or y < 1.2), 0.1)
    mb.scatter('stump', 1, lambda x, y: floor(x, y) and x > 5.2, 0.08)
    mb.scatter('log', 1, lambda x, y: floor(x, y) and 5.2 < x < 6.0 and 1.0 < y < 2.0, 0.2)
    mb.scatter('flowers', 5, lambda x, y: floor(x, y) and (x > 5.1 or y < 1.0), 0.05)
    for (x, y, side) in mb.shore_points():
        if ((0.5 < x < 1.9 and 1.1 < y < 2.0) or (4.2 < x < 5.5 and 2.1 < y < 3.0)):
            if rng.random() < 0.45 and mb.free(x, y, 0.06) and floor(x, y):
                mb.put('reeds', x + side * 0.02, y, 0.06)
    # Stones standing out of the stream above the plunge pool.
    for (x, y) in ((4.52, 3.3), (4.68, 3.12), (4.36, 0.42)):
        mb.ground.append(('stone', x, y, rng.randrange(3)))


def extras():
    out = []
    x = 0.0
    for k, (w, _) in enumerate(theme.CLIFFS):
        out.append(obj(f"Cliff {k + 1}", (round(x + w / 200, 2), RIM_FOOT),
                       [sprite(f"{SHEET}#cliff_{k}", height_order(RIM_FOOT))]))
        x += w / 100
    out.append(obj("Cave Mouth", (MOUTH_X, RIM_FOOT - 0.01),
                   [sprite(f"{SHEET}#cave_mouth", height_order(RIM_FOOT - 0.01))]))
    # Straddling the wall's foot, where the feet stop at the mouth.
    out.append(obj("Cave Rocky Canyon", (MOUTH_X, WALL_FOOT + 0.01), layer=LAYER_ZONES, components=[
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.24, 0.14]},
        {"type": "WarpTo", "changeToLevel": "Cave Rocky Canyon"}]))
    out.append(obj("Remark 200 Cave Mouth", (MOUTH_X, 3.36), layer=LAYER_ZONES, components=[
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.44, 0.2]}, remark_popup(200)]))
    return out


# The shared wildlife sprites (assets/art/wildlife), placed standing still for now.
WILDLIFE = [
    # (object name, sprite, position)
    ("Elk", "elk#elk_0", (5.75, 2.35)),
    ("Rabbit", "rabbit#sit_left", (1.9, 0.75)),
    ("Rabbit 2", "rabbit#sit_right", (5.55, 0.7)),
    ("BirdFlock", "bird_flock#flock_fly_0", (2.9, 2.2)),
    ("Butterfly", "butterfly#yellow_0", (3.6, 0.75)),
    ("Butterfly 2", "butterfly#white_0", (5.9, 3.7)),
]


def npcs():
    out = []
    for name, ref, (x, y) in WILDLIFE:
        sheet, frame = ref.split('#')
        order = 20 if 'Bird' in name or 'Butterfly' in name else height_order(y)
        out.append(obj(name, (x, y), [sprite(f"art/wildlife/{sheet}.pxl#{frame}", order)]))
    return out


def build_level():
    build.info_popup = remark_popup  # this map's remarks carry their own codes
    spec = dict(SPEC)
    spec['extra_objects'] = extras()
    mb = CanyonBuilder(spec)
    place_props(mb)
    codes, trails = set(), set()
    doc = mb.level(codes, trails)
    level = doc['objects'][0]
    for child in level['children']:
        if child['name'] == 'NPCs In Scene':
            child['children'] = npcs()
    return doc, codes, trails


def main():
    doc, codes, trails = build_level()
    os.makedirs(os.path.join(ROOT, 'maps'), exist_ok=True)
    with open(os.path.join(ROOT, 'maps', 'rocky_canyon.json'), 'w') as f:
        f.write(dump(doc) + '\n')
    theme.write_sheet(codes, trails)


if __name__ == '__main__':
    main()
