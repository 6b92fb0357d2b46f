"""Writes the tiles, props, angler and the two finished maps.

    python3 tools/art/build.py [ASSET_DIR]

The .pxl and map files it writes are the game's sources of truth; this script is how they
were made and how to remake them after changing a shape, a ramp or a map layout."""
import json, math, os, random, sys
sys.path.insert(0, os.path.dirname(__file__))
import art, terrain, props, angler, angler_fishing, fly, fish
from mapgen import *

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
TERRAIN = 'art/tiles/terrain.pxl'
OVERLAY = 'art/tiles/overlays.pxl'
TREES = 'art/props/trees.pxl'
ROCKS = 'art/props/rocks.pxl'
WATERSIDE = 'art/props/waterside.pxl'
FALLS = 'art/props/waterfall.pxl'
LEGEND_CHARS = [chr(c) for c in range(33, 127) if chr(c) not in '"\\']

# Prop kinds: sprite, collider box (size, offset) on the land layer or None, ground or not.
KINDS = {
    'oak': [(f'{TREES}#oak_{k}', ((0.12, 0.06), (0, 0.02))) for k in range(3)],
    'pine': [(f'{TREES}#pine_{k}', ((0.08, 0.05), (0, 0.02))) for k in range(3)],
    'bush': [(f'{TREES}#bush_{k}', ((0.16, 0.06), (0, 0.02))) for k in range(3)],
    'stump': [(f'{TREES}#stump', ((0.1, 0.05), (0, 0.02)))],
    'log': [(f'{TREES}#log', ((0.28, 0.06), (0, 0.02)))],
    'rock_s': [(f'{ROCKS}#rock_small_{k}', None) for k in range(2)],
    'rock_m': [(f'{ROCKS}#rock_medium_{k}', ((0.14, 0.06), (0, 0.03))) for k in range(2)],
    'rock_l': [(f'{ROCKS}#rock_large_{k}', ((0.24, 0.1), (0, 0.05))) for k in range(2)],
    'reeds': [(f'{WATERSIDE}#reeds_{k}', None) for k in range(3)],
    'flowers': [(f'{WATERSIDE}#flowers_{c}', None) for c in ('red', 'yellow', 'purple', 'white')],
}
GROUND_KINDS = {
    'lily': [f'{WATERSIDE}#lily_{k}' for k in range(3)],
    'stone': [f'{ROCKS}#stepping_stone_{k}' for k in range(3)],
}


def info_popup(code):
    # The remark's code is the component's `type` field, which a scene file cannot name (the
    # key is taken by the component type), so only the default code 20 can be written yet.
    assert code == 20, code
    return {"type": "InfoPopup"}


class MapBuilder:
    def __init__(self, spec):
        self.spec = spec
        self.grid = Grid(spec['classify'])
        self.rng = random.Random(spec['seed'])
        self.props = []      # (kind, x, y, variant, flip)
        self.ground = []     # (kind, x, y, variant)
        self.placed = []     # (x, y, r) for spacing

    # -- terrain
    def land_tile_at(self, x, y):
        c, r = int(x / CELL), int((H - y) / CELL)
        if not (0 <= c < COLS and 0 <= r < ROWS):
            return False
        return self.grid.tile_code(c, r) == '0000'

    def land_around(self, x, y, r):
        for dx in (-r, 0, r):
            for dy in (-r * 0.5, 0, r * 0.5):
                if not self.land_tile_at(x + dx, y + dy):
                    return False
        return True

    def path_mask(self):
        m = [[False] * (COLS + 1) for _ in range(ROWS + 1)]
        for j in range(ROWS + 1):
            for i in range(COLS + 1):
                x, y = cx(i), cy(j)
                near_water = any((self.grid.get(i + a, j + b) or 0) >= 1
                                 for a in (-1, 0, 1) for b in (-1, 0, 1))
                if near_water:
                    continue
                for kind, pts, half in self.spec.get('paths', []):
                    if near_polyline(x, y, pts, half):
                        m[j][i] = kind
        return m

    def on_path(self, x, y, margin=0.1):
        for kind, pts, half in self.spec.get('paths', []):
            if near_polyline(x, y, pts, half + margin):
                return True
        return False

    def free(self, x, y, r):
        for (px, py, pr) in self.placed:
            if math.hypot(px - x, (py - y) * 1.4) < r + pr:
                return False
        for (kx, ky, kr) in self.spec.get('keep_clear', []):
            if math.hypot(kx - x, ky - y) < kr + r * 0.5:
                return False
        return True

    def put(self, kind, x, y, r, variant=None, flip=None):
        x, y = round(x, 2), round(y, 2)  # props sit on whole art pixels
        v = self.rng.randrange(len(KINDS[kind])) if variant is None else variant
        f = self.rng.random() < 0.5 if flip is None else flip
        self.props.append((kind, x, y, v, f))
        self.placed.append((x, y, r))

    def scatter(self, kind, n, region, r, tries=4000, on_land=True):
        done = 0
        for _ in range(tries):
            if done >= n:
                break
            x = self.rng.uniform(0.05, W - 0.05)
            y = self.rng.uniform(0.05, H - 0.02)
            if not region(x, y):
                continue
            if on_land and not self.land_around(x, y, max(0.06, r * 0.6)):
                continue
            if self.on_path(x, y) or not self.free(x, y, r):
                continue
            self.put(kind, x, y, r)
            done += 1

    def shore_points(self):
        """World points on the waterline (tile edges between land and water corners)."""
        pts = []
        g = self.grid
        for j in range(ROWS + 1):
            for i in range(COLS):
                a, b = g.get(i, j), g.get(i + 1, j)
                if (a == 0) != (b == 0):
                    pts.append((cx(i) + CELL / 2, cy(j), -1 if a == 0 else 1))
        return pts

    # -- output
    def land_key(self, c, r, h):
        """The tile of a land cell (corners all land); h is the cell's hash. Map families with
        other ground override this."""
        x, y = cx(c) + CELL / 2, cy(r) - CELL / 2
        if self.spec.get('dark_grass', lambda x, y: False)(x, y):
            v = 3 if h < 0.55 else (1 if h < 0.85 else 0)
        else:
            v = 0 if h < 0.5 else (1 if h < 0.8 else (2 if h < 0.9 else (4 if h < 0.95 else 3)))
        return f'grass_{v}'

    def shore_frames(self, key, code, var):
        """The animation frames of a shore or water cell; a family may draw them on demand."""
        return [f'{key}_{k}' for k in range(terrain.FRAMES)]

    def terrain_tilemap(self, codes_out, sheet, on_cell=None):
        """The ground Tilemap: land cells from land_key, shore and water cells by the class of
        their four corners, with their wave variant."""
        g = self.grid
        legend, rows = {}, []
        for r in range(ROWS):
            row = ''
            for c in range(COLS):
                code = g.tile_code(c, r)
                if code == '0000':
                    key = self.land_key(c, r, art.hash2(c, r, self.spec['seed']))
                    frames = key
                else:
                    v = ''
                    if code in ('2222', '1111'):
                        v = ' bcd'[int(art.hash2(c, r, 99) * 4)].strip()
                    key = 't' + code + v
                    codes_out.add(code + v)
                    frames = self.shore_frames(key, code, ' bcd'.index(v) if v else 0)
                if on_cell:
                    on_cell(c, r, frames)
                if key not in legend:
                    legend[key] = (LEGEND_CHARS[len(legend)], frames)
                row += legend[key][0]
            rows.append(row)
        assert len(legend) <= len(LEGEND_CHARS), len(legend)
        return {"type": "Tilemap", "sheet": sheet, "tileSize": 16, "frameDuration": 0.3,
                "sortingLayer": GROUND_LAYER, "sortingOrder": 0,
                "legend": {ch: f for (ch, f) in sorted(legend.values())}, "rows": rows}

    def tilemaps(self, codes_out, overlay_out):
        g = self.grid
        base = self.terrain_tilemap(codes_out, TERRAIN)
        # Paths and gravel over the grass.
        m = self.path_mask()
        olegend, orows = {' ': ''}, []
        for r in range(ROWS):
            row = ''
            for c in range(COLS):
                q = [m[r][c], m[r][c + 1], m[r + 1][c], m[r + 1][c + 1]]
                kinds = {k for k in q if k}
                if not kinds:
                    row += ' '
                    continue
                kind = sorted(kinds)[0]
                mask = [k == kind for k in q]
                name = f'{kind}_{terrain.overlay_code(mask)}'
                overlay_out.add((kind, tuple(mask)))
                if name not in olegend:
                    olegend[name] = LEGEND_CHARS[len(olegend) - 1]
                row += olegend[name]
            orows.append(row)
        over = {"type": "Tilemap", "sheet": OVERLAY, "tileSize": 16,
                "sortingLayer": GROUND_LAYER, "sortingOrder": 1,
                "legend": {' ': ''} | {ch: n for n, ch in olegend.items() if n != ' '},
                "rows": orows}
        return base, over

    def level(self, codes_out, overlay_out):
        s = self.spec
        name = s['name']
        base, over = self.tilemaps(codes_out, overlay_out)
        g = self.grid.cls
        water_ind = [[v >= 1 for v in row] for row in g]
        deep_ind = [[v == 2 for v in row] for row in g]
        ford = s.get('ford', lambda x, y: False)
        ford_ind = [[g[j][i] == 1 and ford(cx(i), cy(j)) for i in range(COLS + 1)] for j in range(ROWS + 1)]
        shallow_ind = [[g[j][i] == 1 and not ford_ind[j][i] for i in range(COLS + 1)] for j in range(ROWS + 1)]

        waters = outlines(water_ind)
        named = []
        for body_name, probe in s['bodies']:
            hit = [w for w in waters if point_in(w, *probe)]
            assert len(hit) == 1, (name, body_name, len(hit))
            named.append((body_name, hit[0]))
        assert len(named) == len(waters), (name, 'unnamed water', len(waters))
        self.water_polys = named

        children = []
        children.append(obj("Terrain", components=[base]))
        children.append(obj("Paths", components=[over]))
        children.append(obj(f"{name} Water", children=[
            obj(n, layer=LAYER_WATER, components=[poly(p)]) for n, p in named]))
        land = [obj(f"Deep Water {k + 1}", layer=LAYER_LAND, components=[poly(p, trigger=False)])
                for k, p in enumerate(outlines(deep_ind))]
        for k, (bx, by, bw, bh) in enumerate(s.get('solid_boxes', [])):
            land.append(obj(f"Rock Wall {k + 1}", (bx, by), layer=LAYER_LAND,
                            components=[{"type": "BoxCollider2D", "size": [bw, bh]}]))
        children.append(obj("Land Colliders", children=land))
        children.append(obj("Shallows", children=[
            obj(f"Shallows {k + 1}", layer=LAYER_ZONES,
                components=[poly(p), {"type": "WalkingOnWater"}])
            for k, p in enumerate(outlines(shallow_ind))]))
        fords = outlines(ford_ind)
        barrier = []
        for k, p in enumerate(fords):
            barrier.append(obj(f"Ford {k + 1}", layer=LAYER_ZONES,
                               components=[poly(p), {"type": "WalkingOnWater"}]))
            barrier.append(obj(f"Ford Barrier {k + 1}", layer=LAYER_LAND, tag="浅水区",
                               components=[poly(p, trigger=False)]))
        children.append(obj("Shallow Water", children=barrier))
        remarks = []
        for k, (code, (x, y), (w, h)) in enumerate(s.get('remarks', [])):
            remarks.append(obj(f"Remark {code} {k + 1}", (x, y), layer=LAYER_ZONES,
                               components=[{"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]},
                                           info_popup(code)]))
        if remarks:
            children.append(obj("Remarks", children=remarks))
        if 'currents' in s:
            cur = []
            for k, (pts, half, power) in enumerate(s['currents']):
                (ax, ay), (bx, by) = pts
                dx, dy = bx - ax, by - ay
                L = math.hypot(dx, dy)
                ux, uy = dx / L, dy / L
                nx, ny = -uy * half, ux * half
                quad = [(ax - nx, ay - ny), (bx - nx, by - ny), (bx + nx, by + ny), (ax + nx, ay + ny)]
                quad = [(min(W, max(0, x)), min(H, max(0, y))) for x, y in quad]
                cur.append(obj(f"Current {k + 1}", layer=LAYER_ZONES, components=[
                    poly(quad), {"type": "Current", "currentPower": power,
                                 "currentV2": [round(ux * 2, 3), round(uy * 2, 3)]}]))
            for (px, py), (dx, dy), power in s.get('current_shallows', []):
                hit = [p for p in outlines(shallow_ind) + fords if point_in(p, px, py)]
                assert len(hit) == 1, ('current over shallows', px, py)
                L = math.hypot(dx, dy)
                cur.append(obj(f"Current {len(cur) + 1}", layer=LAYER_ZONES, components=[
                    poly(hit[0]), {"type": "Current", "currentPower": power,
                                   "currentV2": [round(dx / L * 2, 3), round(dy / L * 2, 3)]}]))
            children.append(obj(s['currents_name'], children=cur))
        fish = []
        for body_name, maxfish in s['spawners']:
            p = dict(named)[body_name]
            fish.append(obj(f"{body_name} Fish", centroid_inside(p), layer=LAYER_ZONES,
                            components=[{"type": "FishSpawner", "maxFishInZone": maxfish}]))
        children.append(obj("Fish Zones", children=fish))
        children.append(obj("Props", children=self.prop_objects()))
        children.extend(s.get('extra_objects', []))
        children.append(obj("NPCs In Scene", children=s.get('npcs', [])))
        t = 0.2
        children.append(obj("Area Boundary", children=[
            obj("Area Boundary North", (W / 2, H + t / 2), layer=LAYER_LAND,
                components=[{"type": "BoxCollider2D", "size": [W + 2 * t, t]}]),
            obj("Area Boundary South", (W / 2, -t / 2), layer=LAYER_LAND,
                components=[{"type": "BoxCollider2D", "size": [W + 2 * t, t]}]),
            obj("Area Boundary West", (-t / 2, H / 2), layer=LAYER_LAND,
                components=[{"type": "BoxCollider2D", "size": [t, H + 2 * t]}]),
            obj("Area Boundary East", (W + t / 2, H / 2), layer=LAYER_LAND,
                components=[{"type": "BoxCollider2D", "size": [t, H + 2 * t]}])]))
        root = obj(f"{name} Level", active=False, children=children)
        return {"comment": s['comment'], "objects": [root]}

    def prop_objects(self):
        out = []
        counts = {}
        for kind, x, y, v, flip in sorted(self.props, key=lambda p: -p[2]):
            ref, col = KINDS[kind][v]
            counts[kind] = counts.get(kind, 0) + 1
            comps = [sprite(ref, height_order(y), flip=flip)]
            layer = None
            if col:
                (w, h), (ox, oy) = col
                comps.append({"type": "BoxCollider2D", "size": [w, h], "offset": [ox, oy]})
                layer = LAYER_LAND
            out.append(obj(f"{kind.split('_')[0].capitalize()} {counts[kind]}", (x, y), comps, layer=layer))
        for kind, x, y, v in self.ground:
            x, y = round(x, 2), round(y, 2)
            counts[kind] = counts.get(kind, 0) + 1
            out.append(obj(f"{kind.capitalize()} {counts[kind]}", (x, y),
                           [sprite(GROUND_KINDS[kind][v], 2, layer=GROUND_LAYER)]))
        return out


def pxl_path(rel):
    p = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def main():
    import maps
    codes, overlays = set(), set()
    out = {}
    for spec, place, extras, fname in (
            (maps.FALLS_CREEK, maps.fc_props, maps.fc_extras, 'falls_creek.json'),
            (maps.FOREST_POND, maps.fp_props, lambda: [], 'forest_pond.json')):
        spec = dict(spec)
        spec['extra_objects'] = extras()
        mb = MapBuilder(spec)
        place(mb)
        out[fname] = mb.level(codes, overlays)
    for fname, doc in out.items():
        with open(pxl_path('maps/' + fname), 'w') as f:
            f.write(dump(doc) + '\n')

    # Tiles.
    frames = [(f'grass_{v}', terrain.grass_tile(v), None) for v in range(terrain.GRASS_VARIANTS)]
    for code in sorted(codes):
        for k in range(terrain.FRAMES):
            frames.append((f't{code}_{k}', terrain.shore_tile(code[:4], k, ' bcd'.index(code[4]) if len(code) > 4 else 0), None))
    art.write_pxl(pxl_path(TERRAIN), 'Ground tiles, 16 x 16: grass variants, and shore and water tiles\n'
                  'named t<TL><TR><BL><BR> by the class of their corners (0 land, 1 shallow,\n'
                  '2 deep water), four frames each for the moving water.', frames)
    oframes = []
    for kind, mask in sorted(overlays):
        oframes.append((f'{kind}_{terrain.overlay_code(mask)}', terrain.overlay_tile(mask, kind), None))
    art.write_pxl(pxl_path(OVERLAY), 'Paths and gravel laid over grass, 16 x 16, named by which corners\n'
                  'they cover (TL TR BL BR); clear elsewhere.', oframes)

    # Props.
    t = []
    for k in range(3):
        img, pv = props.oak(100 + k)
        t.append((f'oak_{k}', img, pv))
    for k in range(3):
        img, pv = props.pine(200 + k)
        t.append((f'pine_{k}', img, pv))
    for k in range(3):
        img, pv = props.bush(300 + k, berries=(k == 2))
        t.append((f'bush_{k}', img, pv))
    img, pv = props.stump()
    t.append(('stump', img, pv))
    img, pv = props.log()
    t.append(('log', img, pv))
    art.write_pxl(pxl_path(TREES), 'Trees, bushes, a stump and a log; pivots at the foot.', t)
    r = []
    for k in range(2):
        img, pv = props.rock(8, 6, 400 + k)
        r.append((f'rock_small_{k}', img, pv))
        img, pv = props.rock(14, 10, 410 + k, moss=(k == 1))
        r.append((f'rock_medium_{k}', img, pv))
        img, pv = props.rock(24, 17, 420 + k, moss=(k == 0))
        r.append((f'rock_large_{k}', img, pv))
    for k in range(3):
        img, pv = props.stepping_stone(430 + k)
        r.append((f'stepping_stone_{k}', img, pv))
    art.write_pxl(pxl_path(ROCKS), 'Rocks and stepping stones, lit from the top-left.', r)
    ws = []
    for k in range(3):
        img, pv = props.reeds(500 + k)
        ws.append((f'reeds_{k}', img, pv))
    for k in range(3):
        img, pv = props.lily(510 + k, flower=(k == 1))
        ws.append((f'lily_{k}', img, pv))
    for c, col in (('red', '2'), ('yellow', '3'), ('purple', '5'), ('white', '4')):
        img, pv = props.flowers(520 + ord(col), col)
        ws.append((f'flowers_{c}', img, pv))
    ws.append(('x_marker', art.from_rows([
        "oo......oo", "o2o....o2o", ".o2o..o2o.", "..o2oo2o..", "...o22o...",
        "..o2oo2o..", ".o2o..o2o.", "o2o....o2o", "oo......oo"]), (5, 4)))
    art.write_pxl(pxl_path(WATERSIDE), 'Reeds, lily pads, flowers and the shore mark.', ws)
    f = [(f'fall_{k}', *props.waterfall(k)) for k in range(4)]
    for k, (x, w) in enumerate(maps.CLIFFS):
        img, pv = props.cliff(w, 36, 600 + k)
        f.append((f'cliff_{k}', img, pv))
    art.write_pxl(pxl_path(FALLS), 'The waterfall (four frames) and the cliff faces of Falls Creek.', f)
    with open(pxl_path('art/props/waterfall.controller.json'), 'w') as fh:
        fh.write(json.dumps({"states": [{"name": "Fall", "sheet": "waterfall.pxl",
                                         "frames": [f"fall_{k}" for k in range(4)],
                                         "frameDuration": 0.12, "loop": True}]}, indent=2) + '\n')

    # The angler.
    art.write_pxl(pxl_path('art/angler/angler.pxl'),
                  'The angler, 16 x 24, idle and walking in the four facings; pivot at the feet.\n'
                  'Fishing poses with the rod and net: 64 x 64 with the same feet at pivot 32 9\n'
                  '(tools/art/angler_fishing.py).',
                  angler.frames() + angler_fishing.frames())
    write_angler_controller(pxl_path('art/angler/angler.controller.json'))

    # The fly on the water.
    art.write_pxl(pxl_path('art/fishing/fly.pxl'),
                  'The fly on the water: the dry fly floating, a wet fly just under the surface\n'
                  'and the splash of landing; pivot at the fly (tools/art/fly.py).', fly.frames())
    fly.write_controller(pxl_path('art/fishing/fly.controller.json'))

    # The fish: in the water (with one controller per species and size) and the catch pictures.
    fish.write_pxl(pxl_path('art/fish/fish.pxl'),
                   'The fish in the water, seen from above and pointing up, pivot at the middle of\n'
                   'the body: <species>_<size>_<anim>_<n> (tools/art/fish.py).', fish.water_frames())
    fish.write_controllers(os.path.dirname(pxl_path('art/fish/fish.pxl')), dump_controller)
    fish.write_pxl(pxl_path('art/fish/catch.pxl'),
                   'The catch pictures, seen from the side, head to the left: <species>_<size>.',
                   fish.catch_frames())


def write_angler_controller(path):
    """Idle and walk as before, taken only while fishingState is 0, and the fishing poses.

    Hooks attach by state name: "Cast Start <F>" (left: the first cast frame is over),
    "Cast Release <F>" (entered: the fly leaves the rod), "After Cast <F>" (left: the cast is
    complete) and "Netting <F>" (left), F one of Up, Down, Left, Right. The names are listed
    in docs/art-guide.md (the controller format has no comments)."""
    facings = [(0, 'up'), (1, 'down'), (2, 'left'), (3, 'right')]
    states, transitions = [], []

    def cond(param, value, op=None):
        c = {"param": param, "value": value}
        if op:
            c["op"] = op
        return c

    for n, f in facings:
        states.append({"name": f"Idle {f.capitalize()}", "sheet": "angler.pxl",
                       "frames": [f"idle_{f}_0", f"idle_{f}_1"], "durations": [1.2, 0.5], "loop": True})
        states.append({"name": f"Walk {f.capitalize()}", "sheet": "angler.pxl",
                       "frames": [f"walk_{f}_{k}" for k in range(4)], "frameDuration": 0.13, "loop": True})
    for n, f in facings:
        F = f.capitalize()
        # (state, frames, durations, loop); the sheet's frames are <pose>_<facing>_<k>.
        for name, pose, durations, loop in (
                ("Ready", "ready", [1.0], True),
                ("Whip", "whip", [0.09, 0.07, 0.09, 0.07], True),
                ("Cast Start", "caststart", [0.1, 0.15], False),
                ("Cast Release", "release", [0.08, 0.12], False),
                ("After Cast", "aftercast", [0.15, 0.15], False),
                ("Waiting", "wait", [0.9, 0.7], True),
                ("Fight Level", "fightlevel", [0.12, 0.12], True),
                ("Fight Up", "fightup", [0.1, 0.1], True),
                ("Fight Down", "fightdown", [0.14, 0.14], True),
                ("Netting", "net", [0.2, 0.2, 0.2, 0.2], False),
                ("Caught", "caught", [0.5, 0.5], True)):
            states.append({"name": f"{name} {F}", "sheet": "angler.pxl",
                           "frames": [f"{pose}_{f}_{k}" for k in range(len(durations))],
                           "durations": durations, "loop": loop})
    for n, f in facings:
        F = f.capitalize()
        facing = cond("facingDirection", n)
        idle = cond("fishingState", 0)
        transitions.append({"from": "any", "to": f"Walk {F}", "conditions": [
            cond("isWalking", True), facing, idle]})
        transitions.append({"from": "any", "to": f"Idle {F}", "conditions": [
            cond("isWalking", False), facing, idle]})
        # Any-state poses: each follows fishingState (and facing) at once. 12 has none, so the
        # cast chain below plays through by exit time.
        for to, conds in (
                ("Ready", [cond("fishingState", 10)]),
                ("Whip", [cond("fishingState", 20), cond("completedCast", False), cond("swiping", True)]),
                ("Ready", [cond("fishingState", 20), cond("completedCast", False), cond("swiping", False)]),
                ("Waiting", [cond("fishingState", 13)]),
                ("Waiting", [cond("fishingState", 21)]),
                # 14 and 16 are never asked for; they take the pose of the rod like 15.
                ("Fight Level", [cond("fishingState", 13, ">"), cond("fishingState", 17, "<"), cond("rodState", 0)]),
                ("Fight Up", [cond("fishingState", 13, ">"), cond("fishingState", 17, "<"), cond("rodState", 1)]),
                ("Fight Down", [cond("fishingState", 13, ">"), cond("fishingState", 17, "<"), cond("rodState", 2)]),
                ("Caught", [cond("fishingState", 17, ">"), cond("fishingState", 20, "<")])):
            transitions.append({"from": "any", "to": f"{to} {F}", "conditions": [facing] + conds})
    for n, f in facings:
        F = f.capitalize()
        # The cast: from the ready or whipping pose once the cast is confirmed (or the game
        # already moved on to 12), then through by exit time to the waiting pose.
        for src in ("Ready", "Whip"):
            transitions.append({"from": f"{src} {F}", "to": f"Cast Start {F}", "conditions": [
                cond("fishingState", 20), cond("completedCast", True)]})
            transitions.append({"from": f"{src} {F}", "to": f"Cast Start {F}", "conditions": [
                cond("fishingState", 12)]})
        transitions.append({"from": f"Cast Start {F}", "to": f"Cast Release {F}", "exitTime": True})
        transitions.append({"from": f"Cast Release {F}", "to": f"After Cast {F}", "exitTime": True})
        transitions.append({"from": f"After Cast {F}", "to": f"Waiting {F}", "exitTime": True})
        transitions.append({"from": f"Netting {F}", "to": f"Caught {F}", "exitTime": True})
        # Netting is entered from the other poses only, so it plays once even if fishingState
        # is still 17 when it ends.
        for src in ("Idle", "Walk", "Ready", "Whip", "Cast Start", "Cast Release", "After Cast",
                    "Waiting", "Fight Level", "Fight Up", "Fight Down"):
            transitions.append({"from": f"{src} {F}", "to": f"Netting {F}",
                                "conditions": [cond("fishingState", 17)]})
    doc = {"parameters": [{"name": "facingDirection", "type": "int", "default": 1},
                          {"name": "isWalking", "type": "bool"},
                          {"name": "fishingState", "type": "int", "default": 0},
                          {"name": "rodState", "type": "int", "default": 0},
                          {"name": "swiping", "type": "bool"},
                          {"name": "completedCast", "type": "bool"}],
           "defaultState": "Idle Down", "states": states, "transitions": transitions}
    with open(path, 'w') as fh:
        fh.write(dump_controller(doc) + '\n')


def dump_controller(doc):
    """One state, transition or parameter per line: the file is long and read by people."""
    lines = ['{']
    keys = list(doc)
    for i, k in enumerate(keys):
        sep = ',' if i + 1 < len(keys) else ''
        v = doc[k]
        if isinstance(v, list):
            lines.append(f' {json.dumps(k)}: [')
            lines.extend(f'  {json.dumps(e)}' + (',' if j + 1 < len(v) else '') for j, e in enumerate(v))
            lines.append(' ]' + sep)
        else:
            lines.append(f' {json.dumps(k)}: {json.dumps(v)}' + sep)
    lines.append('}')
    return '\n'.join(lines)


def dump(doc):
    """JSON with one row of a tile grid, one point list or one component per line. Every map
    script writes through here, so this is where its wildlife pictures come alive."""
    import live_wildlife
    text = json.dumps(live_wildlife.make_live(doc), indent=1, ensure_ascii=False)
    # Fold short lists of numbers onto one line.
    import re
    text = re.sub(r'\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]', r'[\1, \2]', text)
    return text


if __name__ == '__main__':
    main()
