"""Redrock Canyon: a river runs down a red rock canyon from a gorge in the north wall. A
riffle crosses it in the middle; the cave's old mine mouth is in the north-west cliff; a
rock spur walls off a sandy beach in the south-west that only a wading angler reaches, by
the ford below the bend pool.

    python3 tools/art/map_redrock_canyon.py [ASSET_DIR]

writes the map and its cave (both share the canyon's tile sheet)."""
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, terrain, props, build
import theme_redrock as th
from art import Img, hash2, ramp_pick
from mapgen import (superellipse, near_polyline, obj, sprite, height_order, outlines, Grid,
                    COLS, ROWS, CELL, W, H, cx, cy, LAYER_LAND, LAYER_ZONES, GROUND_LAYER)

ROOT = build.ROOT
WILDLIFE = 'art/wildlife'

# The river, from the gorge in the north down to the south edge.
RIVER = [(3.45, 5.0), (3.42, 4.45), (3.3, 4.0), (3.02, 3.6), (2.78, 3.25), (2.64, 2.92), (2.66, 2.55),
         (2.78, 2.2), (2.95, 1.75), (2.85, 1.3), (2.6, 0.98), (2.3, 0.62), (2.12, 0.25), (2.08, -0.2)]
RIVER_HALF = [0.24, 0.24, 0.26, 0.24, 0.25, 0.27, 0.26, 0.27, 0.3, 0.27, 0.28, 0.27, 0.25, 0.26]
BEND_POOL = dict(c=(3.0, 1.72), rx=0.5, ry=0.34, p=2.2, wob=((3, 0.06, 0.4), (5, 0.03, 1.2)))
UPPER_POOL = dict(c=(3.22, 3.88), rx=0.36, ry=0.28, p=2.0, wob=((3, 0.05, 1.0),))
RIFFLE = dict(c=(2.7, 2.9), rx=0.5, ry=0.15)
FORD = dict(c=(2.42, 0.76), rx=0.5, ry=0.14)
MOUTH = (0.45, 4.12)  # foot of the mine mouth in the north-west cliff


def rr_water(x, y):
    return (near_polyline(x, y, RIVER, RIVER_HALF) or superellipse(x, y, **BEND_POOL)
            or superellipse(x, y, **UPPER_POOL))


def rr_classify(x, y):
    if not rr_water(x, y):
        return 0
    if (superellipse(x, y, **RIFFLE) or superellipse(x, y, **FORD)
            or superellipse(x, y, (3.5, 1.55), 0.22, 0.18)):  # gravel bar on the pool's east side
        return 1
    return 2


def rr_wall(x, y):
    """Rock above the canyon floor (mesa tops); faces hang below it to the south."""
    wob = 0.05 * math.sin(x * 5.1) + 0.03 * math.sin(x * 13.7 + 1)
    north = y > 4.44 + wob and abs(x - 3.45) > 0.55 + 0.05 * math.sin(y * 9)
    # The north wall steps down over the mine in the west.
    north = north or (x < 1.2 and y > 4.42 + wob - 0.0)
    ew = 0.06 * math.sin(y * 6.3) + 0.03 * math.sin(y * 17 + 2)
    east = x > 5.62 + ew and y > 1.28 + 0.04 * math.sin(x * 9)
    east = east or (x > 4.55 + ew and y > 3.95 + 0.05 * math.sin(x * 7))
    # The spur that shuts off the south-west beach, running out into the river.
    sw = 0.05 * math.sin(x * 7.3) + 0.03 * math.sin(x * 15 + 0.5)
    spur = x < 2.78 and 1.78 + sw < y < 2.3 + sw * 0.6 - max(0, x - 2.3) * 0.35
    return north or east or spur


SPEC = dict(
    name="Redrock Canyon", seed=12, cliff_prefix='canyon_cliff',
    comment="Redrock Canyon: a river comes out of a gorge in the north wall and runs down a red "
            "rock canyon. A riffle crosses it in the middle; the old mine mouth of the redrock "
            "cave is in the north-west cliff. A rock spur shuts off the beach in the south-west, "
            "which a wading angler reaches by the ford below the bend pool.",
    classify=rr_classify,
    ford=lambda x, y: superellipse(x, y, **FORD),
    bodies=[("River", (3.0, 1.72))],
    spawners=[("River", 25)],
    paths=[("path", [(5.937, -0.2), (5.9, 0.45), (5.3, 0.85), (4.6, 1.15), (4.1, 1.75), (3.75, 2.45),
                     (3.25, 2.85)], 0.12),
           ("path", [(2.15, 2.95), (1.55, 3.2), (1.0, 3.55), (0.6, 3.85), (0.45, 4.05)], 0.11),
           ("path", [(0.6, 3.85), (0.2, 3.95), (-0.2, 3.96)], 0.09)],
    keep_clear=[(5.937, 0.33, 0.3), (0.055, 3.957, 0.25), (MOUTH[0], MOUTH[1] - 0.1, 0.3),
                (2.7, 2.9, 0.2)],
    remarks=[(20, (2.98, 0.74), (0.3, 0.36)), (21, (1.86, 0.78), (0.3, 0.36))],
)


# ---------------------------------------------------------------- sprites of the canyon
def recolour(img, mapping):
    for row in img.px:
        for k, c in enumerate(row):
            row[k] = mapping.get(c, c)
    return img


RED = {'k': 'f', 'K': 'i', 'r': 'x', 'R': 'z', 'n': 'x', 'm': 'z'}


def red_rock(w, h, seed):
    img, pv = props.rock(w, h, seed)
    return recolour(img, RED), pv


def sage(seed):
    img, pv = props.bush(seed)
    return recolour(img, {'M': 'l', 'm': 'G', 'n': 'g'}), pv


def juniper(seed):
    img, pv = props.pine(seed)
    return recolour(img, {'M': 'm', 'm': 'n'}), pv


def driftwood():
    img, pv = props.log()
    return recolour(img, {'b': 'd', 'B': 'e', 't': 'y', 'T': 'Z'}), pv


def mine_mouth():
    """The old mine adit: a dark hole in the cliff foot framed by weathered timbers."""
    w, h = 34, 30
    img = Img(w, h)
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / 12
            top = 6 + 10 * (abs(dx) ** 2)
            if abs(dx) <= 1 and y >= top and y < h - 1:
                depth = (y - top) / (h - top)
                img.set(x, y, '0' if abs(dx) < 0.55 or depth > 0.5 else '8')
    # Timbers: two posts and a cap beam, lit from the left.
    for y in range(7, h - 1):
        for x0 in (4, w - 7):
            for dx, c in enumerate('TtB'):
                img.set(x0 + dx, y, c if hash2(x0 + dx, y, 3) > 0.12 else 'b')
    for x in range(2, w - 2):
        for y, c in ((5, 'T'), (6, 't'), (7, 'B')):
            img.set(x, y, c if hash2(x, y, 4) > 0.1 else 'b')
    # Rubble at the foot.
    for (x, y, c) in ((2, h - 2, 'x'), (3, h - 2, 'i'), (w - 3, h - 2, 'x'), (w - 4, h - 2, 'z'),
                      (w - 5, h - 2, 'i'), (9, h - 2, 'i'), (24, h - 2, 'f')):
        img.set(x, y, c)
    img.outline(skip_bottom=True)
    return img, (w // 2, 1)


def sprites():
    out = []
    for k in range(2):
        out.append((f'redrock_small_{k}', *red_rock(8, 6, 700 + k)))
        out.append((f'redrock_medium_{k}', *red_rock(14, 10, 710 + k)))
        out.append((f'redrock_large_{k}', *red_rock(26, 18, 720 + k)))
    for k in range(3):
        out.append((f'sage_{k}', *sage(730 + k)))
    for k in range(2):
        out.append((f'juniper_{k}', *juniper(740 + k)))
    out.append(('driftwood', *driftwood()))
    out.append(('mine_mouth', *mine_mouth()))
    return out


S = th.SHEET
KINDS = {
    'rock_s': [(f'{S}#redrock_small_{k}', None) for k in range(2)],
    'rock_m': [(f'{S}#redrock_medium_{k}', ((0.14, 0.06), (0, 0.03))) for k in range(2)],
    'rock_l': [(f'{S}#redrock_large_{k}', ((0.26, 0.1), (0, 0.05))) for k in range(2)],
    'sage': [(f'{S}#sage_{k}', ((0.16, 0.06), (0, 0.02))) for k in range(3)],
    'juniper': [(f'{S}#juniper_{k}', ((0.08, 0.05), (0, 0.02))) for k in range(2)],
    'driftwood': [(f'{S}#driftwood', ((0.28, 0.06), (0, 0.02)))],
}
build.KINDS.update(KINDS)


# ---------------------------------------------------------------- the builder
class CanyonBuilder(build.MapBuilder):
    """Land tiles come from the wall painter on the canyon sheet; walls collide."""

    def __init__(self, spec, wall, style, frames, floor=('sand', th.sand_tile)):
        super().__init__(spec)
        self.floor_name, self.floor_tile = floor
        self.painter = th.WallPainter(wall, style, spec['seed'])
        self.frames = frames  # name -> Img, the shared sheet
        self.base_frames = {}
        self.pivots = frames.setdefault('__pivots', {})

    def land_tile_at(self, x, y):
        if not super().land_tile_at(x, y):
            return False
        return not self.painter.solid(x, y) and not self.painter.solid(x, y - 0.06)

    def path_mask(self):
        m = super().path_mask()
        for j in range(ROWS + 1):
            for i in range(COLS + 1):
                if m[j][i] and self.painter.solid(cx(i), cy(j)):
                    m[j][i] = False
        return m

    def land_key(self, c, r, h):
        v = 0 if h < 0.5 else (1 if h < 0.7 else (2 if h < 0.82 else (3 if h < 0.92 else 4)))
        key = f'{self.floor_name}_{v}'
        if key not in self.frames:
            self.frames[key] = self.floor_tile(v)
        return key

    def shore_frames(self, key, code, var):
        if key + '_0' not in self.frames:
            for k in range(terrain.FRAMES):
                self.frames[f'{key}_{k}'] = th.shore_tile(code, k, var)
        return [f'{key}_{k}' for k in range(terrain.FRAMES)]

    def tilemaps(self, codes_out, overlay_out):
        g, p = self.grid, self.painter

        def remember(c, r, frames):
            self.base_frames[(c, r)] = frames if isinstance(frames, str) else frames[0]

        base = self.terrain_tilemap(codes_out, th.SHEET, remember)
        m = self.path_mask()
        olegend, orows = {' ': ''}, []
        for r in range(ROWS):
            row = ''
            for c in range(COLS):
                q = [m[r][c], m[r][c + 1], m[r + 1][c], m[r + 1][c + 1]]
                if not any(q):
                    row += ' '
                    continue
                name = f'trail_{terrain.overlay_code(q)}'
                if name not in self.frames:
                    self.frames[name] = th.path_tile(q)
                if name not in olegend:
                    olegend[name] = build.LEGEND_CHARS[len(olegend) - 1]
                row += olegend[name]
            orows.append(row)
        over = {"type": "Tilemap", "sheet": th.SHEET, "tileSize": 16,
                "sortingLayer": GROUND_LAYER, "sortingOrder": 1,
                "legend": {' ': ''} | {ch: n for n, ch in olegend.items() if n != ' '},
                "rows": orows}
        return base, over

    def cliff_objects(self, prefix):
        """The walls as sprites over the ground, in chunks of 5 x 5 tiles: only rock, cliff
        faces and their shadows are opaque; water painted below keeps the upper hand."""
        p, out = self.painter, []
        N = 5 * 16
        for r0 in range(0, ROWS, 5):
            for c0 in range(0, COLS, 5):
                img, any_px = Img(N, N), False
                for y in range(N):
                    for x in range(N):
                        X, Y = c0 * 16 + x, r0 * 16 + y
                        if p.below[Y][X] > th.FACE + 6:
                            continue
                        under = self.frames[self.base_frames[(X // 16, Y // 16)]].get(X % 16, Y % 16)
                        if under in 'DwWcCqQp':
                            continue
                        ch = p.pixel(X, Y, under)
                        if ch != under:
                            img.set(x, y, ch)
                            any_px = True
                if not any_px:
                    continue
                name = f'{prefix}_{c0 // 5}_{r0 // 5}'
                self.frames[name] = img
                pos = (c0 * CELL, H - (r0 + 5) * CELL)
                out.append(obj(f"Cliff {len(out) + 1}", pos, [
                    {"type": "SpriteRenderer", "sprite": f'{th.SHEET}#{name}', "sortingLayer": GROUND_LAYER,
                     "sortingOrder": 1}]))
                self.pivots[name] = (0, 0)
        return out

    def level(self, codes_out, overlay_out):
        doc = super().level(codes_out, overlay_out)
        level = doc['objects'][0]
        land = next(ch for ch in level['children'] if ch['name'] == 'Land Colliders')
        land.setdefault('children', [])
        at = level['children'].index(next(ch for ch in level['children'] if ch['name'] == 'Paths'))
        level['children'].insert(at + 1, obj("Cliffs", children=self.cliff_objects(self.spec['cliff_prefix'])))
        # Rows of boxes over the solid rock at half-tile steps: no outline to tangle where
        # walls meet, and no holes where a cave's chambers sit inside the rock.
        step, k = CELL / 2, 0
        for j in range(int(H / step)):
            y = H - (j + 0.5) * step
            run = None
            for i in range(int(W / step) + 1):
                x = (i + 0.5) * step
                on = i < int(W / step) and self.painter.solid(x, y)
                if on and run is None:
                    run = i
                elif not on and run is not None:
                    x0, x1 = run * step, i * step
                    k += 1
                    land['children'].append(obj(f"Rock {k}", ((x0 + x1) / 2, y), layer=LAYER_LAND, components=[
                        {"type": "BoxCollider2D", "size": [round(x1 - x0, 3), step]}]))
                    run = None
        return doc


def popup(code):
    return {"type": "InfoPopup", "phrase": code}


# The shared builder can only write the default remark; the loader now reads "phrase".
build.info_popup = popup


def zone(name, pos, size, comp):
    return obj(name, pos, layer=LAYER_ZONES,
               components=[{"type": "BoxCollider2D", "isTrigger": True, "size": list(size)}, comp])


def wild(name, ref, x, y):
    return obj(name, (x, y), [sprite(f'{WILDLIFE}/{ref}', height_order(y))])


def place(mb):
    rng = mb.rng
    solid = mb.painter.solid
    # Talus: fallen blocks at the foot of the cliffs.
    foot = lambda x, y: solid(x, y + 0.14) and not solid(x, y + 0.02)
    mb.scatter('rock_m', 6, foot, 0.08, tries=12000)
    mb.scatter('rock_s', 12, foot, 0.04, tries=12000)
    mb.scatter('rock_l', 4, lambda x, y: y < 3.9, 0.16)
    mb.scatter('rock_m', 8, lambda x, y: True, 0.09)
    mb.scatter('rock_s', 14, lambda x, y: True, 0.05)
    mb.scatter('juniper', 5, lambda x, y: (x > 4.4 and 1.5 < y < 3.8) or (x < 1.5 and y < 1.2), 0.14)
    mb.scatter('sage', 16, lambda x, y: True, 0.09)
    mb.scatter('flowers', 6, lambda x, y: True, 0.05)
    mb.scatter('driftwood', 1, lambda x, y: 0.6 < x < 1.7 and 0.3 < y < 1.2, 0.2)
    mb.scatter('driftwood', 1, lambda x, y: 3.5 < x < 4.3 and 0.2 < y < 1.2, 0.2)
    for (x, y, side) in mb.shore_points():
        if 0.2 < y < 1.4 or 3.3 < y < 4.1:
            if rng.random() < 0.35 and mb.free(x, y, 0.06) and not solid(x, y):
                mb.put('reeds', x + side * 0.02, y, 0.06)
    for (x, y) in ((2.86, 1.62), (3.1, 1.86)):
        mb.ground.append(('stone', x, y, rng.randrange(3)))


def extras():
    mx, my = MOUTH
    return [
        obj("Cave Mouth", (mx, my + 0.01), [sprite(f'{S}#mine_mouth', height_order(my + 0.01))]),
        zone("Enter Redrock Cave", (mx, my), (0.26, 0.2), {"type": "WarpTo", "changeToLevel": "Enter Redrock Cave"}),
        zone("Remark 200 Cave Mouth", (mx, my - 0.07), (0.42, 0.26), popup(200)),
    ]


def npcs():
    return [
        wild("Bird Flock 1", 'bird_flock.pxl#flock_ground_0', 4.62, 2.35),
        wild("Bird Flock 2", 'bird_flock.pxl#flock_fly_0', 1.3, 2.75),
        wild("Butterfly 1", 'butterfly.pxl#yellow_0', 3.72, 1.02),
        wild("Butterfly 2", 'butterfly.pxl#white_0', 1.2, 3.3),
        wild("Rabbit 1", 'rabbit.pxl#sit_left', 5.05, 3.3),
        wild("Rabbit 2", 'rabbit.pxl#sit_right', 0.9, 0.6),
    ]


def set_npcs(doc, children):
    level = doc['objects'][0]
    n = next(ch for ch in level['children'] if ch['name'] == 'NPCs In Scene')
    n['children'] = children


def build_map(frames, codes=None):
    spec = dict(SPEC)
    spec['extra_objects'] = extras()
    mb = CanyonBuilder(spec, rr_wall, th.CANYON, frames)
    place(mb)
    doc = mb.level(set(), set())
    set_npcs(doc, npcs())
    # The mouth's sprite sorts with the props and its remark sits with the others.
    kids = doc['objects'][0]['children']
    byname = {c['name']: c for c in kids}
    byname['Props']['children'].append(byname.pop('Cave Mouth'))
    byname['Remarks']['children'].append(byname.pop('Remark 200 Cave Mouth'))
    doc['objects'][0]['children'] = [c for c in kids if c['name'] in byname]
    return doc


def write_all():
    import map_cave_redrock_canyon as cave
    frames = {}
    docs = {'redrock_canyon.json': build_map(frames),
            'cave_redrock_canyon.json': cave.build_map(frames)}
    pivots = frames.pop('__pivots', {})
    for fname, doc in docs.items():
        path = os.path.join(ROOT, 'maps', fname)
        with open(path, 'w') as f:
            f.write(build.dump(doc) + '\n')
    out = [(n, img, pivots.get(n)) for n, img in sorted(frames.items())]
    for name, img, pv in sprites() + cave.sprites():
        out.append((name, img, pv))
    th.write_sheet(os.path.join(ROOT, th.SHEET), out,
                   'Redrock Canyon and its cave: 16 x 16 ground tiles (red sand sand_*, shores\n'
                   't<corners> in four frames, trails trail_*, cave floor cave_*), the cliffs and\n'
                   'mesa tops in 80 x 80 pieces (canyon_cliff_*, cave_wall_*; pivot at the lower\n'
                   'left), then the canyon and cave props with their pivots at the foot.')


if __name__ == '__main__':
    write_all()
