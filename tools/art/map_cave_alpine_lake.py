"""The alpine cave: a tunnel from the mouth opens on a hall full of stalagmites, with a side
chamber where a mammoth tusk lies and old mine workings round a shaft to the north.

    python3 tools/art/map_cave_alpine_lake.py [ASSET_DIR]

Writes assets/maps/cave_alpine_lake.json and art/tiles/cave.pxl (the tiles and props every
cave uses), and art/props/gold.pxl unless another cave drew it first. A cave has no water:
no water set, no spawners."""
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, build, theme_cave
from art import Img, hash2, ramp_pick, shade_sphere
from mapgen import (gold_glint, Grid, outlines, superellipse, near_polyline, obj, sprite, height_order,
                    cx, cy, COLS, ROWS, CELL, W, H, GROUND_LAYER, LAYER_LAND, LAYER_ZONES)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
CAVE = theme_cave.SHEET
GOLD = 'art/props/gold.pxl'
LEVEL = "Cave Alpine Lake Level"
ENTRY = (2.9, 0.123)

TUNNEL = [(1.35, 0.2), (2.9, 0.2), (3.3, 0.25)]
UP = [(2.9, 0.2), (2.8, 0.8), (3.05, 1.35)]
HALL = dict(c=(3.2, 1.95), rx=1.45, ry=0.8, p=2.2, wob=((3, 0.07, 0.5), (5, 0.04, 1.3)))
EAST = dict(c=(5.25, 2.55), rx=0.75, ry=0.85, p=2.0, wob=((2, 0.08, 0.8), (4, 0.05, 0.1)))
WEST = dict(c=(1.0, 3.0), rx=0.72, ry=0.62, p=2.0, wob=((3, 0.08, 1.1),))
NORTH = dict(c=(3.35, 3.95), rx=1.0, ry=0.45, p=2.4, wob=((3, 0.05, 0.2),))
LINKS = [([(4.4, 2.05), (4.75, 2.35)], 0.26), ([(1.9, 2.3), (1.5, 2.7)], 0.24),
         ([(3.1, 2.6), (3.3, 3.6)], 0.26), ([(5.3, 3.3), (5.1, 3.9), (4.3, 4.0)], 0.22)]


def floor(x, y):
    return (near_polyline(x, y, TUNNEL, 0.2) or near_polyline(x, y, UP, 0.27)
            or any(superellipse(x, y, **s) for s in (HALL, EAST, WEST, NORTH))
            or any(near_polyline(x, y, pts, h) for pts, h in LINKS))


def classify(x, y):
    # 0 floor, 1 rock wall next to the floor, 2 void deep in the rock.
    if floor(x, y):
        return 0
    near = any(floor(x + dx, y + dy) for dx in (-0.3, 0, 0.3) for dy in (-0.3, 0, 0.3))
    return 1 if near else 2


EXIT = (1.5, 0.2)  # the tunnel's west end, where daylight comes in
GOLDS = [(3.7, 1.55), (5.55, 2.2), (0.75, 3.15), (2.75, 4.05), (5.12, 3.8)]
STALAGMITES = [(2.35, 1.95, 1), (2.55, 2.3, 0), (2.75, 1.7, 2), (3.3, 2.25, 0), (3.55, 1.85, 1),
               (3.95, 2.15, 2), (3.75, 2.45, 1), (4.2, 1.75, 0), (2.2, 1.6, 0), (3.1, 1.55, 1),
               (4.05, 1.45, 1), (5.45, 2.95, 0), (4.9, 2.2, 1), (1.25, 3.35, 1), (0.7, 2.7, 0)]
# Remarks: (code, centre, size).
REMARKS = [(201, (2.85, 0.62), (0.5, 0.3)),
           (306, (3.2, 1.95), (1.9, 1.0)),
           (300, (0.95, 2.95), (0.55, 0.4)),
           (301, (1.45, 2.7), (0.35, 0.3)),
           (305, (3.6, 3.95), (0.55, 0.45))]


def gold(frame):
    """A little heap of gold coins, lit from the top-left, with a glint that moves."""
    img = Img(14, 11)
    for y in range(img.h):
        for x in range(img.w):
            if ((x + 0.5 - 7.5) / 5.5) ** 2 + ((y + 0.5 - 9.2) / 1.3) ** 2 <= 1:
                img.set(x, y, '_')
    for (ccx, ccy, r) in ((4.5, 6.5, 2.6), (9.5, 6.8, 2.6), (7, 4.5, 2.8)):
        for y in range(img.h):
            for x in range(img.w):
                dx, dy = (x + 0.5 - ccx) / r, (y + 0.5 - ccy) / (r * 0.8)
                if dx * dx + dy * dy <= 1:
                    t = shade_sphere(dx, -dy)
                    img.set(x, y, ramp_pick(['H', 'h', '3', '4'], t, x, y))
    gx, gy = ((5, 3), (8, 4), (3, 6), (10, 6))[frame]
    img.set(gx, gy, '4')
    img.set(gx + 1, gy, '4')
    img.outline()
    return img, (7, 2)


def write_gold():
    path = os.path.join(ROOT, GOLD)
    if os.path.exists(path):
        return  # another cave drew it first
    os.makedirs(os.path.dirname(path), exist_ok=True)
    art.write_pxl(path, 'A heap of gold coins to pick up in the caves; pivot at the foot.',
                  [('gold', *gold(0))])


def tilemap(grid, seed):
    legend, rows = {}, []
    chars = build.LEGEND_CHARS
    for r in range(ROWS):
        row = ''
        for c in range(COLS):
            code = grid.tile_code(c, r)
            if code == '0000':
                key = f'floor_{int(hash2(c, r, seed) * theme_cave.FLOOR_VARIANTS)}'
            elif code == '2222':
                key = 't2222'
            else:
                key = f't{code}'
            if key not in legend:
                legend[key] = chars[len(legend)]
            row += legend[key]
        rows.append(row)
    return {"type": "Tilemap", "sheet": CAVE, "tileSize": 16, "sortingLayer": GROUND_LAYER,
            "sortingOrder": 0, "legend": {ch: k for k, ch in sorted(legend.items(), key=lambda i: i[1])},
            "rows": rows}


def box(w, h, trigger=False):
    c = {"type": "BoxCollider2D", "size": [w, h]}
    if trigger:
        c["isTrigger"] = True
    return c


def level():
    grid = Grid(classify)
    walls = outlines([[v >= 1 for v in row] for row in grid.cls])
    rng = random.Random(16)
    children = [obj("Terrain", components=[tilemap(grid, 16)])]
    children.append(obj("Land Colliders", children=[
        obj(f"Cave Wall {k + 1}", layer=LAYER_LAND, components=[build.poly(p, trigger=False)])
        for k, p in enumerate(walls)]))
    remarks = [obj(f"Remark {code} {k + 1}", pos, layer=LAYER_ZONES,
                   components=[box(*size, trigger=True), {"type": "InfoPopup", "phrase": code}])
               for k, (code, pos, size) in enumerate(REMARKS)]
    children.append(obj("Remarks", children=remarks))
    children.append(obj("Cave Exit", children=[
        obj("Exit Alpine Cave", (EXIT[0] - 0.05, EXIT[1]), layer=LAYER_ZONES,
            components=[box(0.2, 0.36, trigger=True),
                        {"type": "WarpToNormal", "changeToLevel": "Exit Alpine Cave"}]),
        obj("Daylight", EXIT, [sprite(f"{CAVE}#daylight", 1, layer=GROUND_LAYER)])]))
    props = []
    for k, (x, y, v) in enumerate(STALAGMITES):
        props.append(obj(f"Stalagmite {k + 1}", (x, y), [
            sprite(f"{CAVE}#stalagmite_{v}", height_order(y), flip=k % 2 == 1),
            {"type": "BoxCollider2D", "size": [0.08, 0.05], "offset": [0, 0.02]}], layer=LAYER_LAND))
    props.append(obj("Mammoth Tusk", (0.95, 2.95), [sprite(f"{CAVE}#tusk", height_order(2.95)),
                                                   {"type": "BoxCollider2D", "size": [0.3, 0.06],
                                                    "offset": [0, 0.03]}], layer=LAYER_LAND))
    props.append(obj("Mine Timbers", (3.3, 4.28), [sprite(f"{CAVE}#mine_timbers", height_order(4.28))]))
    props.append(obj("Mine Cart", (4.05, 3.9), [sprite(f"{CAVE}#mine_cart", height_order(3.9)),
                                               {"type": "BoxCollider2D", "size": [0.22, 0.08],
                                                "offset": [0, 0.04]}], layer=LAYER_LAND))
    props.append(obj("Mine Shaft", (3.6, 3.95), [sprite(f"{CAVE}#shaft", 1, layer=GROUND_LAYER),
                                                box(0.28, 0.2)], layer=LAYER_LAND))
    for k, (x, y) in enumerate(((1.8, 0.3), (4.6, 2.8), (0.5, 3.3), (5.7, 2.0), (2.2, 4.0))):
        props.append(obj(f"Rubble {k + 1}", (x, y), [sprite(f"{CAVE}#rubble_{k % 2}", height_order(y))]))
    children.append(obj("Props", children=props))
    golds = []
    for k, (x, y) in enumerate(GOLDS):
        name = "2 Gold Alpine Lake Cave" + ("" if k == 0 else f" {k + 1}")
        golds.append(obj(name, (x, y), layer=LAYER_ZONES, active=False, components=[
            sprite(f"{GOLD}#gold", height_order(y)), box(0.14, 0.1, trigger=True),
            {"type": "GoldPickup", "foundType": "2 Gold Alpine" + ("" if k == 0 else str(k + 1))}],
            children=[gold_glint()]))
    children.append(obj("Gold", children=golds))
    children.append(obj("NPCs In Scene"))
    t = 0.2
    children.append(obj("Area Boundary", children=[
        obj("Area Boundary North", (W / 2, H + t / 2), layer=LAYER_LAND, components=[box(W + 2 * t, t)]),
        obj("Area Boundary South", (W / 2, -t / 2), layer=LAYER_LAND, components=[box(W + 2 * t, t)]),
        obj("Area Boundary West", (-t / 2, H / 2), layer=LAYER_LAND, components=[box(t, H + 2 * t)]),
        obj("Area Boundary East", (W + t / 2, H / 2), layer=LAYER_LAND, components=[box(t, H + 2 * t)])]))
    root = obj(LEVEL, active=False, children=children)
    return {"comment": "The alpine cave: from the way out in the south-west a tunnel climbs to a "
                       "hall of stalagmites; a mammoth tusk lies in the west chamber and old mine "
                       "workings surround a shaft to the north. Five heaps of gold lie about.",
            "objects": [root]}


def main():
    doc = level()
    os.makedirs(os.path.join(ROOT, 'maps'), exist_ok=True)
    with open(os.path.join(ROOT, 'maps', 'cave_alpine_lake.json'), 'w') as f:
        f.write(build.dump(doc) + '\n')
    theme_cave.write(os.path.join(ROOT, CAVE))
    write_gold()


if __name__ == '__main__':
    main()
