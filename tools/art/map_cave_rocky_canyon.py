"""The rocky canyon cave: from the way out in the south a passage climbs to a hall round a
rock pillar; east of it the bones of a mammoth and its tusk, south-east a crevice falling
away into the dark, north-west an alcove where five gold coins lie. No water.

    python3 tools/art/map_cave_rocky_canyon.py   writes assets/maps/cave_rocky_canyon.json
                                                 (and the grey rock sheet, with the canyon)
"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, build
from build import MapBuilder, LEGEND_CHARS, dump
from mapgen import (gold_glint, superellipse, near_polyline, obj, sprite, height_order, outlines, cx, cy,
                    COLS, ROWS, CELL, W, H, GROUND_LAYER, LAYER_LAND, LAYER_ZONES)
import theme_greyrock as theme

SHEET = theme.SHEET
ENTRY = (1.35, 0.495)
GOLD_AT = (0.95, 3.66)
TUSK_AT = (5.05, 3.42)
CREVICE_AT = (5.3, 1.05)

CHAMBERS = [dict(c=(1.42, 1.08), rx=0.55, ry=0.45, p=2.2, wob=((3, 0.06, 0.3),)),
            dict(c=(3.2, 2.5), rx=1.02, ry=0.7, p=2.3, wob=((3, 0.05, 1.3), (5, 0.04, 0.2))),
            dict(c=(5.1, 3.5), rx=0.78, ry=0.56, p=2.2, wob=((3, 0.06, 2.1),)),
            dict(c=(5.2, 1.12), rx=0.62, ry=0.46, p=2.1, wob=((4, 0.05, 0.7),)),
            dict(c=(1.1, 3.6), rx=0.46, ry=0.36, p=2.0, wob=((3, 0.07, 1.1),))]
TUNNELS = [([(1.35, -0.3), (1.35, 0.4), (1.4, 0.8)], 0.2),           # the way out
           ([(1.7, 1.35), (2.3, 1.9), (2.7, 2.2)], 0.2),
           ([(3.95, 2.85), (4.5, 3.3)], 0.19),
           ([(3.9, 2.1), (4.6, 1.4)], 0.18),
           ([(2.6, 2.95), (1.9, 3.35), (1.4, 3.55)], 0.17)]
PILLAR = dict(c=(3.3, 2.42), rx=0.2, ry=0.15, p=2.0)


def open_floor(x, y):
    if superellipse(x, y, **PILLAR):
        return False
    return (any(superellipse(x, y, **ch) for ch in CHAMBERS)
            or any(near_polyline(x, y, pts, half) for pts, half in TUNNELS))


SPEC = dict(
    name="Cave Rocky Canyon", seed=16,
    comment="The rocky canyon cave: the way out is in the south; a passage climbs to a hall round "
            "a rock pillar, east of it a mammoth's bones and tusk, south-east a crevice into the "
            "dark, north-west an alcove with five gold coins. No water.",
    # Walls take the corner class of deep water, so the grid joins them like water.
    classify=lambda x, y: 0 if open_floor(x, y) else 2,
    keep_clear=[(ENTRY[0], ENTRY[1], 0.3), (1.35, 0.1, 0.25), (GOLD_AT[0], GOLD_AT[1], 0.15),
                (TUSK_AT[0], TUSK_AT[1], 0.35), (CREVICE_AT[0], CREVICE_AT[1], 0.3)],
)

build.KINDS.update({
    'grey_cave_rock_s': [(f'{SHEET}#cave_rock_small_{k}', None) for k in range(2)],
    'grey_cave_rock_m': [(f'{SHEET}#cave_rock_medium_{k}', ((0.14, 0.06), (0, 0.03))) for k in range(2)],
    'grey_cave_rock_l': [(f'{SHEET}#cave_rock_large_{k}', ((0.24, 0.1), (0, 0.05))) for k in range(2)],
})


def popup(code):
    return {"type": "InfoPopup", "phrase": code}


def zone(name, pos, size, comp):
    return obj(name, pos, layer=LAYER_ZONES,
               components=[{"type": "BoxCollider2D", "isTrigger": True, "size": list(size)}, comp])


class CaveBuilder(MapBuilder):
    def terrain(self):
        g = self.grid
        legend, rows = {}, []
        for r in range(ROWS):
            row = ''
            for c in range(COLS):
                code = g.tile_code(c, r).replace('2', '1')
                if code == '0000':
                    h = art.hash2(c, r, self.spec['seed'])
                    key = f'cave_{0 if h < 0.45 else (1 if h < 0.7 else (3 if h < 0.82 else (2 if h < 0.92 else 4)))}'
                else:
                    key = f'cw{code}'
                if key not in legend:
                    legend[key] = LEGEND_CHARS[len(legend)]
                row += legend[key]
            rows.append(row)
        return {"type": "Tilemap", "sheet": SHEET, "tileSize": 16,
                "sortingLayer": GROUND_LAYER, "sortingOrder": 0,
                "legend": {ch: k for k, ch in sorted(legend.items(), key=lambda kv: kv[1])},
                "rows": rows}

    def cave_level(self):
        s = self.spec
        walls = [[v == 2 for v in row] for row in self.grid.cls]
        land = [obj(f"Cave Wall {k + 1}", layer=LAYER_LAND, components=[build.poly(p, trigger=False)])
                for k, p in enumerate(outlines(walls))]
        land.append(obj("Crevice Edge", CREVICE_AT, layer=LAYER_LAND,
                        components=[{"type": "BoxCollider2D", "size": [0.4, 0.14]}]))
        remarks = [(201, (1.42, 1.25), (0.44, 0.3)), (201, (2.5, 2.1), (0.36, 0.3)),
                   (300, (TUSK_AT[0], TUSK_AT[1] - 0.05), (0.56, 0.36)),
                   (301, (4.62, 3.72), (0.3, 0.3)),
                   (305, (CREVICE_AT[0], CREVICE_AT[1] - 0.02), (0.46, 0.32))]
        children = [
            obj("Terrain", components=[self.terrain()]),
            obj("Land Colliders", children=land),
            obj("Remarks", children=[zone(f"Remark {code} {k + 1}", pos, size, popup(code))
                                     for k, (code, pos, size) in enumerate(remarks)]),
            zone("Rocky Canyon Cave Exit", (1.35, 0.1), (0.36, 0.16),
                 {"type": "WarpToNormal", "changeToLevel": "Rocky Canyon Cave Exit"}),
            # Shown on entering the cave unless it has been taken.
            obj("5 Gold Rocky Canyon Cave", GOLD_AT, layer=LAYER_ZONES, active=False, components=[
                sprite('art/props/gold.pxl#gold', height_order(GOLD_AT[1])),
                {"type": "BoxCollider2D", "isTrigger": True, "size": [0.16, 0.12],
                 "offset": [0, 0.04]},
                {"type": "GoldPickup", "foundType": "5 Gold"}], children=[gold_glint()]),
            obj("Props", children=self.prop_objects() + extras()),
            obj("NPCs In Scene"),
            area_boundary(),
        ]
        return {"comment": s['comment'],
                "objects": [obj(f"{s['name']} Level", active=False, children=children)]}


def extras():
    ty = TUSK_AT[1]
    return [
        obj("Mammoth Tusk", TUSK_AT, [sprite(f'{SHEET}#mammoth_tusk', height_order(ty)),
                                      {"type": "BoxCollider2D", "size": [0.36, 0.06],
                                       "offset": [0, 0.03]}], layer=LAYER_LAND),
        obj("Mammoth Bones", (4.62, 3.8), [sprite(f'{SHEET}#bones', height_order(3.8))]),
        obj("Mammoth Bones 2", (5.55, 3.2), [sprite(f'{SHEET}#bones', height_order(3.2), flip=True)]),
        obj("Crevice", CREVICE_AT, [sprite(f'{SHEET}#crevice', 2, layer=GROUND_LAYER)]),
    ]


def area_boundary():
    t = 0.2
    box = lambda name, pos, size: obj(name, pos, layer=LAYER_LAND,
                                      components=[{"type": "BoxCollider2D", "size": size}])
    return obj("Area Boundary", children=[
        box("Area Boundary North", (W / 2, H + t / 2), [W + 2 * t, t]),
        box("Area Boundary South", (W / 2, -t / 2), [W + 2 * t, t]),
        box("Area Boundary West", (-t / 2, H / 2), [t, H + 2 * t]),
        box("Area Boundary East", (W + t / 2, H / 2), [t, H + 2 * t])])


def place_props(mb):
    mb.scatter('grey_cave_rock_l', 4, lambda x, y: True, 0.16)
    mb.scatter('grey_cave_rock_m', 9, lambda x, y: True, 0.09)
    mb.scatter('grey_cave_rock_s', 16, lambda x, y: True, 0.05)


def build_level():
    mb = CaveBuilder(dict(SPEC))
    place_props(mb)
    return mb.cave_level()


def main():
    import map_rocky_canyon
    map_rocky_canyon.main()  # writes the shared sheet, cave tiles included
    doc = build_level()
    with open(os.path.join(theme.ROOT, 'maps', 'cave_rocky_canyon.json'), 'w') as f:
        f.write(dump(doc) + '\n')
    theme.write_gold_if_missing()


if __name__ == '__main__':
    main()
