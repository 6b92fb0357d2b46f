"""Beaver Pond: a pond dammed by beavers, with their lodge out on the water.

    python3 tools/art/map_beaver_pond.py [ASSET_DIR]

Writes assets/maps/beaver_pond.json, its own tile sheets, the lodge and dam art and the
wildlife sprites it shares with Pine Creek (beaver, mallard duck, rabbit, squirrel, butterfly).
The helpers at the top are also used by map_pine_creek.py."""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, terrain
from animator import FACING_NAMES, state, when, write_controller, land_controller
import build
from art import Img, shade_sphere, ramp_pick, hash2
from mapgen import superellipse, near_polyline, obj, sprite, height_order

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
WILDLIFE = 'art/wildlife'


# ---------------------------------------------------------------- shared map writing
def info_popup(code):
    # "type" names the component in a scene file, so the remark's code is written "phrase".
    return {"type": "InfoPopup", "phrase": code}


def write_map(spec, place, extras, fname, sheet_stem, npcs=(), by='map_beaver_pond.py'):
    """Builds one map with the common builder, with tile sheets of its own so the shared
    sheets need not know this map's shore shapes. npcs: objects for "NPCs In Scene"."""
    build.info_popup = info_popup
    spec = dict(spec)
    spec['extra_objects'] = extras()
    mb = build.MapBuilder(spec)
    place(mb)
    codes, overlays = set(), set()
    doc = mb.level(codes, overlays)
    terrain_ref = f'art/tiles/{sheet_stem}_terrain.pxl'
    overlay_ref = f'art/tiles/{sheet_stem}_paths.pxl'
    level = doc['objects'][0]
    for child in level['children']:
        if child['name'] == 'Terrain':
            child['components'][0]['sheet'] = terrain_ref
        elif child['name'] == 'Paths':
            child['components'][0]['sheet'] = overlay_ref
        elif child['name'] == 'NPCs In Scene':
            child['children'] = list(npcs)
        elif child['name'] == 'Land Colliders':
            for c in child['children']:
                if c['name'].startswith('Rock Wall') and spec.get('solid_names'):
                    c['name'] = spec['solid_names'][int(c['name'].split()[-1]) - 1]
    frames = [(f'grass_{v}', terrain.grass_tile(v), None) for v in range(terrain.GRASS_VARIANTS)]
    for code in sorted(codes):
        for k in range(terrain.FRAMES):
            frames.append((f't{code}_{k}', terrain.shore_tile(
                code[:4], k, ' bcd'.index(code[4]) if len(code) > 4 else 0), None))
    write_pxl(out_path(terrain_ref), f'Ground tiles of {spec["name"]}, 16 x 16: grass, and shore and\n'
                  'water tiles named t<TL><TR><BL><BR> by the class of their corners (0 land,\n'
                  '1 shallow, 2 deep), four frames each for the moving water.', frames, by)
    oframes = [(f'{kind}_{terrain.overlay_code(mask)}', terrain.overlay_tile(mask, kind), None)
               for kind, mask in sorted(overlays)]
    write_pxl(out_path(overlay_ref), f'Paths over the grass of {spec["name"]}, 16 x 16, named by the\n'
                  'corners they cover (TL TR BL BR).', oframes, by)
    with open(out_path('maps/' + fname), 'w') as f:
        f.write(build.dump(doc) + '\n')
    return mb, doc


def write_pxl(path, header, frames, by='map_beaver_pond.py', palette=None):
    art.write_pxl(path, header, frames, palette)
    with open(path) as f:
        text = f.read()
    with open(path, 'w') as f:
        f.write(text.replace('# Written by tools/art/build.py;', f'# Written by tools/art/{by};', 1))


def out_path(rel):
    p = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


# ---------------------------------------------------------------- wildlife art
# An animal is a stack of shaded ellipses in its own frame: f forward, s to its left side,
# in pixels from the body's middle. One description gives all four facings.
AXES = {'right': ((1, 0), (0, 1)), 'left': ((-1, 0), (0, 1)),
        'up': ((0, -1), (1, 0)), 'down': ((0, 1), (-1, 0))}  # forward, side in image pixels


def animal(parts, w, h, facing, ripple=False, shadow=False, details=(), ripple_seed=7, lift=0, pad_top=0):
    # lift raises a leaping animal off its shadow, which stays on the ground; pad_top adds
    # rows above, so the leap has room and the pivot stays on the same ground pixel.
    cx, cy = (w - 1) / 2, (h - 1) / 2 + pad_top - lift
    h += pad_top
    img = Img(w, h)
    owner = [[-1] * w for _ in range(h)]
    (fx, fy), (sx, sy) = AXES[facing]
    for y in range(h):
        for x in range(w):
            dx, dy = x - cx, y - cy
            f, s = dx * fx + dy * fy, dx * sx + dy * sy
            for k, (fo, so, rf, rs, ramp) in enumerate(parts):
                u, v = (f - fo) / rf, (s - so) / rs
                if u * u + v * v > 1:
                    continue
                owner[y][x] = k
                if isinstance(ramp, str):
                    img.set(x, y, ramp)
                    continue
                # Each part is a small dome lit from the top-left of the picture.
                nx, ny = u * fx + v * sx, u * fy + v * sy
                t = shade_sphere(nx * 0.8, -ny * 0.8)
                img.set(x, y, ramp[min(len(ramp) - 1, int(t * len(ramp)))])
    # A dark seam where a part lies over the one behind it, so heads and tails read.
    seams = []
    for y in range(h):
        for x in range(w):
            k = owner[y][x]
            if k <= 0 or isinstance(parts[k][4], str):
                continue
            for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + a < w and 0 <= y + b < h and 0 <= owner[y + b][x + a] < k and b >= 0:
                    seams.append((x, y, parts[k][4][0]))
                    break
    for x, y, c in seams:
        img.set(x, y, c)
    for (fo, so, c) in details:
        x = round(cx + fo * fx + so * sx)
        y = round(cy + fo * fy + so * sy)
        img.set(x, y, c)
    img.outline()
    if shadow:
        for y in range(h - 1, 0, -1):
            for x in range(w - 1, 0, -1):
                if img.get(x, y) == '.' and img.get(x - 1, y - 1 - lift) not in '._':
                    img.set(x, y, '_')
    if ripple:
        for y in range(h):
            for x in range(w):
                if img.get(x, y) != '.':
                    continue
                near = any(img.get(x + a, y + b) == 'o' for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if near and hash2(x, y, ripple_seed) < 0.55:
                    img.set(x, y, '=')
    return img


FACINGS = ('up', 'down', 'left', 'right')
BROWN = ['b', 'B', 't', 'T']
FUR = ['d', 'e', 'y', 'Z']


def beaver(facing, k=0):
    """k 0 is the glide; k 1 the tail swept to one side as the hind feet kick."""
    parts = [(-6.2 + 0.3 * k, 1.1 * k, 3.0, 2.2, ['k', 'K']),  # the flat, scaly tail
             (-0.8, 0, 4.6, 3.6, ['b', 'B', 't', 'T']),        # body
             (4.0, 0, 2.7, 2.6, ['B', 't', 'T'])]              # head
    details = [(4.6, -1.6, 'o'), (4.6, 1.6, 'o'), (6.5, 0, 'o'),
               (3.0, -2.6, 'b'), (3.0, 2.6, 'b')]
    details += [(fo + 0.3 * k, so + 1.1 * k, 'k') for fo, so in ((-6, -1), (-6, 1), (-7, 0), (-5, 0))]
    return animal(parts, 19, 19, facing, ripple=True, details=details, ripple_seed=7 + 4 * k)


def dome(img, cx, cy, rx, ry, ramp):
    """A shaded ellipse lit from the top-left, for the poses that are not a swimming stack."""
    for y in range(img.h):
        for x in range(img.w):
            u, v = (x - cx) / rx, (y - cy) / ry
            if u * u + v * v <= 1:
                t = shade_sphere(u * 0.8, -v * 0.8)
                img.set(x, y, ramp[min(len(ramp) - 1, int(t * len(ramp)))])


def ring(img, cx, cy, rx, ry, c, seed, keep=1.0, over='.'):
    """A one-pixel ring on the water, broken where the hash says so."""
    for y in range(img.h):
        for x in range(img.w):
            if img.get(x, y) not in over:
                continue
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            if abs(d - 1) * min(rx, ry) < 0.55 and hash2(x, y, seed) < keep:
                img.set(x, y, c)


def dots(img, pts, c):
    for x, y in pts:
        img.set(x, y, c)


def water_pose(size, pose, k, body):
    """Diving and under-water frames, seen the same from any course: body(img, k) paints
    what still shows above the surface (or nothing), then the splash and rings go round it."""
    img = Img(size, size)
    c = (size - 1) / 2
    if body(img, k):
        img.outline()
    if pose == 'dive':
        # Each frame the ring spreads and the spray thins out.
        rx = (0.34 + 0.1 * k) * size
        ring(img, c, c + 1, rx, rx * 0.62, '=', 30 + k, 0.8)
        if k >= 1:
            ring(img, c, c + 1, rx * 0.62, rx * 0.4, '~', 40 + k, 0.75 - 0.15 * k)
        if k == 2:
            dots(img, [(round(c) - 3, round(c) - 1), (round(c) + 3, round(c) - 2), (round(c) - 1, round(c) - 3),
                       (round(c) + 2, round(c) + 2)], 'C')
    else:
        # Under water: a faint swirl and a bubble or two rising where the animal swims.
        r = 2.4 + 1.3 * k
        ring(img, c, c, r, r * 0.65, '=', 50 + k, 0.7)
        bub = [(round(c) - 1, round(c)), (round(c) + 1, round(c) - 1)] if k == 0 else [(round(c), round(c) + 1)]
        dots(img, bub, 'C')
        dots(img, [(x + 1, y) for x, y in bub], '~')
    return img


def beaver_above(img, k):
    """The beaver's dive: back humped and tail flipped up (three-quarter view, so the raised
    tail stands above the back on the picture), then the tail alone, then only the splash."""
    if k == 0:
        dome(img, 9, 11, 4.6, 3.4, ['b', 'B', 't', 'T'])
        dome(img, 9, 5.5, 2.3, 3.0, ['k', 'K'])
        dots(img, [(8, 4), (10, 5), (9, 7), (8, 6)], 'k')
    elif k == 1:
        dome(img, 9, 11.5, 3.4, 2.0, ['b', 'B', 't'])
        dome(img, 9, 6.5, 2.0, 3.6, ['k', 'K'])
        dots(img, [(9, 5), (8, 7), (10, 8)], 'k')
    elif k == 2:
        dome(img, 9, 9.5, 1.6, 2.2, ['k', 'K'])
    else:
        return False
    return True


def mallard(facing, k=0):
    """k 1: the tail waggles to one side and the head bobs forward as the feet paddle."""
    parts = [(-4.3, 0.7 * k, 1.8, 1.4, ['k', 'K']),           # black tail
             (-0.6, 0, 3.8, 2.7, ['K', 'r', 'R']),          # grey body
             (-1.4, 1.6, 2.6, 1.1, ['d', 'e', 'y']),        # folded wings
             (-1.4, -1.6, 2.6, 1.1, ['d', 'e', 'y']),
             (2.0, 0, 1.4, 2.0, ['b', 'B', 't']),           # chestnut breast
             (3.6 + 0.4 * k, 0, 1.8, 1.7, ['1', 'j', 'J']),  # green head
             (5.5 + 0.4 * k, 0, 1.0, 0.7, '3')]             # bill
    details = [(2.3, 0, '4'), (2.3, -1.3, '4'), (2.3, 1.3, '4'), (3.9 + 0.4 * k, -1.0, 'o'),
               (3.9 + 0.4 * k, 1.0, 'o'), (-1.6, -2.4, 'W'), (-1.6, 2.4, 'W')]
    return animal(parts, 15, 15, facing, ripple=True, details=details, ripple_seed=7 + 4 * k)


def mallard_above(img, k):
    """A dabbling tip-up: head under, the grey stern and black tail up, orange feet paddling."""
    if k == 0:
        dome(img, 7, 8.5, 3.6, 2.6, ['K', 'r', 'R'])
        dome(img, 4.8, 8.4, 1.0, 1.8, ['d', 'e', 'y'])
        dome(img, 9.2, 8.4, 1.0, 1.8, ['d', 'e', 'y'])
        dome(img, 7, 5.2, 1.6, 1.8, ['k', 'K'])
    elif k == 1:
        dome(img, 7, 8.8, 2.6, 1.8, ['K', 'r', 'R'])
        dome(img, 7, 5.8, 1.3, 2.2, ['k', 'K'])
        dots(img, [(4, 8), (10, 9)], 'i')
        dots(img, [(4, 9), (10, 8)], 'I')
    elif k == 2:
        dome(img, 7, 7.5, 1.1, 1.5, ['k', 'K'])
        dots(img, [(5, 8), (9, 7)], 'i')
    else:
        return False
    return True


# The mallard's feet take the guide duck's orange.
DUCK_FEET = dict(art.PALETTE, I='#c0601e', i='#f0902e')


def rabbit(facing, hop=None):
    """Sitting, or hop 0 to 3: crouched, kicking off, stretched out in the air, landing on
    the fore paws with the long hind feet swinging through."""
    if hop is None:
        stretch, lift, paws = 0.0, 0, []
    else:
        stretch, lift = (-0.2, 0.3, 0.5, 0.15)[hop], (0, 1, 2, 1)[hop]
        front = (1.2, 2.4, 3.0, 2.6)[hop]
        hind = (-1.0, -3.4, -3.6, -2.0)[hop]
        paws = [(front, 1.3, 'e'), (front, -1.3, 'e'), (hind, 2.0, 'd'), (hind, -2.0, 'd'),
                (hind - 0.8, 2.0, 'd'), (hind - 0.8, -2.0, 'd')]
    parts = [(-1.0 + 0.2 * stretch, 0, 3.2 + stretch, 2.8 - 0.3 * stretch, ['d', 'e', 'y']),
             (2.7 + 1.0 * stretch, 0, 2.0, 2.0, ['e', 'y', 'Z']),
             (4.3 + 0.8 * stretch, 1.0, 2.4, 0.8, ['d', 'e']), (4.3 + 0.8 * stretch, -1.0, 2.4, 0.8, ['d', 'e']),  # ears laid back
             (-4.0 - 0.6 * stretch, 0, 1.2, 1.2, '4')]                                            # white scut
    hx = 1.0 * stretch
    details = [(3.2 + hx, 1.3, 'o'), (3.2 + hx, -1.3, 'o'), (4.6 + hx, 0, '6'), (4.8 + 0.8 * stretch, 1.0, '6'),
               (4.8 + 0.8 * stretch, -1.0, '6')]
    return animal(parts, 15, 15, facing, shadow=True, details=paws + details, lift=lift,
                  pad_top=0 if hop is None else 2)


def squirrel(facing, pose='sit', k=0):
    """pose 'sit' (k 1: the tail flicked over), 'nibble' (a nut in the fore paws, k 1 the head
    bobbing down to it) or 'walk', the bounding run: k 0 gathered, 1 pushing off, 2 in the air
    stretched out, 3 landing on the fore paws."""
    tail, body, head = [-4.0, 0, 2.9, 2.2], [-0.2, 0, 2.6, 1.9], [2.6, 0, 1.6, 1.5]
    lift, paws = 0, []
    if pose == 'sit' and k == 1:
        tail = [-3.7, 1.1, 2.8, 2.0]
    elif pose == 'nibble':
        head[0] -= 0.3 * k
        # A hazelnut held up to the mouth, a shade darker than the fur so it reads.
        n = 4.1 - 0.4 * k
        paws = [(3.3 - 0.3 * k, 1.2, 'U'), (3.3 - 0.3 * k, -1.2, 'U'), (n, -0.5, 'b'), (n, 0.5, 'B'),
                (n + 0.8, 0, 'B'), (n + 0.8, -0.8, 'b'), (n + 0.8, 0.8, 'b')]
    elif pose == 'walk':
        stretch = (0.0, 0.4, 0.7, 0.25)[k]
        body = [-0.3 + 0.3 * stretch, 0, 2.3 + stretch, 1.8 - 0.2 * stretch]
        head = [2.3 + 1.2 * stretch, 0, 1.6, 1.5]
        # The tail streams out behind and flattens as the body stretches.
        tail = [-4.0 - 0.4 * stretch, 0, 2.7, 2.3 - 0.3 * stretch]
        lift = (0, 1, 2, 1)[k]
        front = 1.3 + 1.4 * stretch
        hind = (0.0, -1.6, -2.2, -1.2)[k]
        paws = [(front, 1.4, 'U'), (front, -1.4, 'U'), (hind, 1.9 - 0.3 * stretch, 'U'),
                (hind, -1.9 + 0.3 * stretch, 'U')]
    parts = [(*tail, ['U', 'u', 'T']),     # the bushy tail
             (*body, ['U', 'u', 'T']), (*head, ['U', 'u', 'T'])]
    hx = head[0] - 2.6
    details = [(2.9 + hx, 1.0, 'o'), (2.9 + hx, -1.0, 'o'), (3.3 + hx, 1.6, 'U'), (3.3 + hx, -1.6, 'U'),
               (0.5 + body[0] + 0.2, 0, 'Z'), (tail[0] - 1.5, tail[1], 'Z'), (tail[0] - 2.2, tail[1], 'T')]
    return animal(parts, 15, 15, facing, shadow=True, details=details + paws, lift=lift,
                  pad_top=2 if pose == 'walk' else 0)


def butterfly(frame, colour):
    """Top-down, wings open (frame 0) or half closed (frame 1)."""
    rows = {0: ["a.....a", "aa.o.aa", "aaaoaaa", ".aaoaa.", ".a.o.a."],
            1: ["..a.a..", "..aoa..", ".aaoaa.", "..aoa..", "...o..."]}[frame]
    img = Img(7, 5)
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch == 'a':
                img.set(x, y, colour if (x + y) % 3 else '4')
            elif ch == 'o':
                img.set(x, y, 'o')
    return img


def water_anims(size, swimmer, above):
    """The animator's frames: two paddle strokes per facing, the dive (played again when a
    beaver surfaces: the splash reads both ways) and the ripple it leaves under water."""
    c = size // 2
    out = [(f'swim_{f}_{k}', swimmer(f, k), (c, c)) for f in FACINGS for k in (0, 1)]
    out += [(f'dive_{k}', water_pose(size, 'dive', k, above), (c, c)) for k in range(4)]
    out += [(f'under_{k}', water_pose(size, 'under', k, lambda img, k: False), (c, c)) for k in range(2)]
    return out


# ---------------------------------------------------------------- animator controllers
def water_controller(stem, stroke):
    """facingDirection picks the clip: the four paddling courses, 5 the dive (30 steps, so
    it plays once and holds), 10 the ripple that follows the animal under water."""
    sheet = f'{stem}.pxl'
    states = [state(f'Swim {n}', sheet, [f'swim_{f}_0', f'swim_{f}_1'], stroke)
              for n, f in zip(FACING_NAMES, FACINGS)]
    states += [state('Dive', sheet, [f'dive_{k}' for k in range(4)], [0.1, 0.12, 0.12, 0.16], False),
               state('Under', sheet, ['under_0', 'under_1'], [0.45, 0.45])]
    transitions = [when(st['name'], facingDirection=v) for st, v in zip(states, (0, 1, 2, 3, 5, 10))]
    write_controller(out_path(f'{WILDLIFE}/{stem}.controller.json'),
                     [{'name': 'facingDirection', 'type': 'int', 'default': 0}], 'Swim Up', states, transitions)


def write_wildlife():
    def fresh(name):
        return True  # these five are this map set's own

    # Swimmers rest on the water line; land animals stand on their shadow.
    if fresh('beaver'):
        write_pxl(out_path(f'{WILDLIFE}/beaver.pxl'), 'The beaver swimming, 19 x 19, in the four facings.',
                      [(f'swim_{f}', beaver(f), (9, 9)) for f in FACINGS] + water_anims(19, beaver, beaver_above))
    if fresh('mallard_duck'):
        write_pxl(out_path(f'{WILDLIFE}/mallard_duck.pxl'),
                      'The mallard drake swimming, 15 x 15, in the four facings.',
                      [(f'swim_{f}', mallard(f), (7, 7)) for f in FACINGS] + water_anims(15, mallard, mallard_above),
                      palette=DUCK_FEET)
    water_controller('beaver', 0.3)
    water_controller('mallard_duck', 0.24)
    if fresh('rabbit'):
        write_pxl(out_path(f'{WILDLIFE}/rabbit.pxl'), 'A rabbit, 15 x 15, in the four facings.',
                      [(f'sit_{f}', rabbit(f), (7, 5)) for f in FACINGS] +
                      [(f'hop_{f}_{k}', rabbit(f, k), (7, 5)) for f in FACINGS for k in range(4)])
        # A rabbit never pauses on its own; the sits are there if the game holds one still.
        land_controller(out_path(f'{WILDLIFE}/rabbit.controller.json'), 'rabbit.pxl', {
            0: ('Hop', lambda f: [f'hop_{f}_{k}' for k in range(4)], [0.1, 0.08, 0.1, 0.12], True),
            5: ('Sit', lambda f: [f'sit_{f}'], 1.0, True),
            10: ('Rest', lambda f: [f'sit_{f}'], 1.0, True)}, 'Hop Up')
    if fresh('squirrel'):
        write_pxl(out_path(f'{WILDLIFE}/squirrel.pxl'), 'A red squirrel, 15 x 15, in the four facings.',
                      [(f'sit_{f}', squirrel(f), (7, 5)) for f in FACINGS] +
                      [(f'sit_{f}_1', squirrel(f, 'sit', 1), (7, 5)) for f in FACINGS] +
                      [(f'walk_{f}_{k}', squirrel(f, 'walk', k), (7, 5)) for f in FACINGS for k in range(4)] +
                      [(f'nibble_{f}_{k}', squirrel(f, 'nibble', k), (7, 5)) for f in FACINGS for k in range(2)])
        land_controller(out_path(f'{WILDLIFE}/squirrel.controller.json'), 'squirrel.pxl', {
            0: ('Run', lambda f: [f'walk_{f}_{k}' for k in range(4)], 0.08, True),
            5: ('Sit', lambda f: [f'sit_{f}', f'sit_{f}_1'], [1.1, 0.35], True),
            10: ('Nibble', lambda f: [f'nibble_{f}_0', f'nibble_{f}_1'], [0.22, 0.18], True)}, 'Run Up')
    if fresh('butterfly'):
        write_pxl(out_path(f'{WILDLIFE}/butterfly.pxl'),
                      'Butterflies, 7 x 5, wings open and half closed, in three colours.',
                      [(f'{name}_{k}', butterfly(k, c), (3, 2))
                       for name, c in (('yellow', '3'), ('white', '4'), ('purple', '5')) for k in (0, 1)])


def wild(name, kind, frame, x, y):
    return obj(name, (x, y), [sprite(f'{WILDLIFE}/{kind}.pxl#{frame}', height_order(y))])


# ---------------------------------------------------------------- lodge and dam art
def stick_pile(w, h, seed, shape, stick_angle, water_foot=True):
    """Peeled and dark sticks heaped over mud. shape(x, y) -> (u, v, d): the point's slope on
    a unit dome (u right, v down) for its shading and d, 1 at the heap's rim, or None off the
    heap; stick_angle(u, v, rng) -> a stick's angle."""
    rng = random.Random(seed)
    img = Img(w, h)

    def on(x, y):
        uv = shape(x + 0.5, y + 0.5)
        if uv is None:
            return None
        # A ragged rim: sticks stick out.
        if uv[2] > 1 - 0.18 * hash2(int(x), int(y), seed):
            return None
        return uv[:2]

    for y in range(h):
        for x in range(w):
            uv = on(x, y)
            if uv is None:
                continue
            u, v = uv
            t = shade_sphere(u * 0.85, -v * 0.85) - 0.12 * max(0.0, v) + (hash2(x, y, seed) - 0.5) * 0.2
            img.set(x, y, ramp_pick(['b', 'd', 'B', 't'], t, x, y))
    for _ in range(w * h // 7):
        x0, y0 = rng.uniform(0, w), rng.uniform(0, h)
        uv = on(x0, y0)
        if uv is None:
            continue
        a = stick_angle(uv[0], uv[1], rng)
        L = rng.randint(3, 7)
        peeled = rng.random() < 0.22
        for k in range(L):
            x, y = int(x0 + math.cos(a) * k), int(y0 + math.sin(a) * k)
            uv = on(x, y)
            if uv is None:
                break
            lit = shade_sphere(uv[0] * 0.85, -uv[1] * 0.85)
            if peeled:
                c = 'Z' if lit > 0.6 else 'y'
            else:
                c = 'T' if lit > 0.72 else ('t' if lit > 0.42 else 'B')
            img.set(x, y, c)
            if k == L - 1 and on(x + 1, y) is not None:
                img.set(x + 1, y, 'b')  # the dark gap under each stick's end
    img.outline()
    if water_foot:
        for x in range(w):
            for y in range(h - 1, -1, -1):
                if img.get(x, y) == 'o':
                    for dy in (1, 2):
                        if img.get(x, y + dy) == '.' and hash2(x, y + dy, seed) < 0.75:
                            img.set(x, y + dy, '~' if dy == 1 else '=')
                    break
    return img


def lodge():
    w, h = 48, 36

    def shape(x, y):
        u, v = (x - 24) / 21, (y - 21) / 14
        return (u, v, u * u + v * v) if y < 33 else None

    # Sticks lean up towards the crown, as they are piled.
    img = stick_pile(w, h, 71, shape, lambda u, v, rng: math.atan2(-v, -u) + rng.uniform(-0.5, 0.5))
    for (x, y) in ((21, 10), (27, 11), (24, 9), (33, 14)):
        img.set(x, y, 'n')
        img.set(x, y - 1, 'm')
    # The mud-plastered crown.
    for (x, y) in ((22, 13), (23, 13), (24, 12), (25, 13), (26, 12), (23, 14)):
        img.set(x, y, 'e')
    return img, (24, 3)


def dam():
    w, h = 32, 60

    def shape(x, y):
        u, v = (x - 16) / 14, (y - 30) / 28
        return (u, v * 0.4, u * u + v ** 8)

    # Laid across the flow, from bank to bank.
    img = stick_pile(w, h, 73, shape, lambda u, v, rng: math.pi / 2 + rng.uniform(-0.6, 0.6)
                     if rng.random() < 0.3 else rng.uniform(-0.35, 0.35), water_foot=False)
    # Water trickling over the downstream (east) face.
    for y in range(5, h - 5, 4):
        for k in range(3):
            if img.get(28 + k, y + k) in '.o':
                img.set(28 + k, y + k, '~' if k < 2 else '=')
    return img, (16, 2)


# ---------------------------------------------------------------- the map
LODGE = (3.563, 2.591)
DAM = (5.104, 3.198)
ENTRY = (2.7, 0.074)

BP_LOBES = [((3.2, 2.45), 1.3, 0.82, 0.3), ((2.35, 2.8), 0.62, 0.5, 1.4), ((4.1, 2.72), 0.6, 0.52, 2.2),
            ((3.0, 1.95), 0.72, 0.34, 0.7), ((4.05, 2.1), 0.45, 0.36, 1.6),
            ((2.0, 2.3), 0.45, 0.35, 2.9)]
BP_ARM = [(4.35, 2.88), (4.75, 3.1), (5.05, 3.2)]            # the pond reaching up to its dam
BP_BROOK = [(1.2, 5.0), (1.35, 4.4), (1.65, 3.85), (2.15, 3.2)]
BP_CREEK = [(5.66, 3.18), (5.95, 3.4), (6.2, 3.72), (6.6, 3.9)]  # below the dam, to the east
BP_FORD_BROOK = dict(c=(1.42, 4.2), rx=0.34, ry=0.15)
BP_FORD_CREEK = dict(c=(6.0, 3.45), rx=0.26, ry=0.26)


def bp_pond(x, y):
    return (any(superellipse(x, y, c, rx, ry, wob=((3, 0.07, ph),)) for (c, rx, ry, ph) in BP_LOBES)
            or near_polyline(x, y, BP_ARM, [0.32, 0.26, 0.2])
            or near_polyline(x, y, BP_BROOK, [0.18, 0.2, 0.22, 0.26]))


def bp_creek(x, y):
    return near_polyline(x, y, BP_CREEK, [0.2, 0.22, 0.22, 0.22])


def bp_classify(x, y):
    if not (bp_pond(x, y) or bp_creek(x, y)):
        return 0
    if (superellipse(x, y, (2.6, 1.95), 0.42, 0.14)            # the sandy south shore
            or superellipse(x, y, (1.72, 2.3), 0.22, 0.3)      # a reedy shelf in the west bay
            or superellipse(x, y, **BP_FORD_BROOK) or superellipse(x, y, **BP_FORD_CREEK)):
        return 1
    return 2


def bp_ford(x, y):
    return superellipse(x, y, **BP_FORD_BROOK) or superellipse(x, y, **BP_FORD_CREEK)


BEAVER_POND = dict(
    name="Beaver Pond", seed=11,
    comment="Beaver Pond: beavers have dammed the pond at its north-east arm and built their "
            "lodge out on the water. A brook feeds it from the north-west and the overflow runs "
            "east below the dam; both have a ford, and the north meadow between them is reached "
            "only by wading. The path comes in from the south.",
    classify=bp_classify,
    ford=bp_ford,
    bodies=[("Pond", (3.0, 2.4)), ("Dam Creek", (6.2, 3.72))],
    spawners=[("Pond", 25), ("Dam Creek", 5)],
    paths=[("path", [(2.7, -0.2), (2.7, 0.45), (2.95, 1.0), (3.05, 1.35)], 0.13),
           ("path", [(2.95, 1.0), (3.8, 1.15), (4.6, 1.55), (5.0, 2.2), (5.15, 2.75)], 0.12),
           ("path", [(2.7, 0.45), (1.9, 0.8), (1.2, 1.35), (0.9, 2.1)], 0.1)],
    keep_clear=[(ENTRY[0], 0.2, 0.3), (5.3, 2.75, 0.2)],
    # The dam itself: a heap of sticks the angler cannot climb over.
    solid_boxes=[(5.36, 3.2, 0.36, 0.62)],
    solid_names=["Beaver Dam"],
    # Both banks of both fords.
    remarks=[(20, (1.02, 4.2), (0.3, 0.34)), (20, (1.85, 4.15), (0.3, 0.34)),
             (21, (5.74, 3.66), (0.26, 0.26)), (21, (6.27, 3.24), (0.26, 0.26))],
    dark_grass=lambda x, y: x < 0.7 or y > 4.25 or x > 5.9 or y < 0.35,
)


def bp_props(mb):
    rng = mb.rng
    # Felled trees: the beavers have thinned the wood near the water, so the stumps are many.
    ring = lambda x, y: x < 0.7 or y > 4.3 or (x > 5.8 and y < 3.0) or y < 0.4
    mb.scatter('oak', 10, ring, 0.17, tries=8000)
    mb.scatter('pine', 14, ring, 0.12, tries=8000)
    mb.scatter('bush', 8, ring, 0.08)
    mb.scatter('oak', 3, lambda x, y: 3.9 < x < 5.2 and y > 3.5, 0.2)
    mb.scatter('pine', 3, lambda x, y: 2.0 < x < 3.5 and y > 3.6, 0.17)
    mb.scatter('stump', 7, lambda x, y: 0.8 < x < 5.8 and 0.6 < y < 4.1, 0.08)
    mb.scatter('log', 2, lambda x, y: 0.8 < x < 2.0 and 0.9 < y < 1.9, 0.2)
    mb.scatter('bush', 10, lambda x, y: True, 0.1)
    mb.scatter('rock_m', 4, lambda x, y: True, 0.09)
    mb.scatter('rock_s', 8, lambda x, y: True, 0.05)
    mb.scatter('flowers', 14, lambda x, y: 0.8 < x < 5.7 and 0.4 < y < 4.2, 0.05)
    for (x, y, side) in mb.shore_points():
        west = x < 2.3 and 1.7 < y < 3.3
        north = 2.5 < x < 4.6 and y > 3.0
        by_dam = 4.4 < x < 5.1 and y > 2.6
        if (west or north or by_dam) and rng.random() < 0.6 and mb.free(x, y, 0.06):
            mb.put('reeds', x + side * 0.02, y, 0.06)
    for (x, y) in ((2.2, 2.9), (2.45, 3.05), (4.3, 2.95), (4.1, 3.1), (2.9, 1.95), (3.9, 1.75)):
        mb.ground.append(('lily', x, y, rng.randrange(3)))


def bp_extras():
    return [obj("Beaver Lodge", LODGE, [sprite("art/props/beaver_lodge.pxl#lodge", height_order(LODGE[1]))]),
            obj("Beaver Dam Sticks", (5.36, 2.9), [sprite("art/props/beaver_lodge.pxl#dam", height_order(2.9))])]


def bp_npcs():
    return [wild("Beaver 1", 'beaver', 'swim_left', 3.15, 2.62),
            wild("Beaver 2", 'beaver', 'swim_right', 4.55, 3.02),
            wild("Mallard Duck 1", 'mallard_duck', 'swim_right', 2.3, 2.75),
            wild("Mallard Duck 2", 'mallard_duck', 'swim_down', 2.48, 2.62),
            wild("Mallard Duck 3", 'mallard_duck', 'swim_left', 3.95, 2.15),
            wild("Butterfly 1", 'butterfly', 'yellow_0', 1.3, 1.2),
            wild("Butterfly 2", 'butterfly', 'white_0', 4.4, 1.3),
            wild("BirdFlock 1", 'bird_flock', 'flock_fly_0', 1.1, 3.55)]


def main():
    write_wildlife()
    write_pxl(out_path('art/props/beaver_lodge.pxl'),
                  'The beavers\' lodge, a heap of sticks out on the pond, and their dam;\n'
                  'pivots at the foot.', [('lodge', *lodge()), ('dam', *dam())])
    write_map(BEAVER_POND, bp_props, bp_extras, 'beaver_pond.json', 'beaver_pond', bp_npcs())


if __name__ == '__main__':
    main()
