"""Alpine Lake: a big snow-bound lake under a rock face that holds the alpine cave's mouth.

    python3 tools/art/map_alpine_lake.py [ASSET_DIR]

Writes assets/maps/alpine_lake.json, art/tiles/snow.pxl and, unless another map made them
first, the elk and bird-flock sprites. An inlet stream from the north-west and the outlet
stream to the south cut off the west shore; their fords are the way over with wading boots."""
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, build, theme_snow
from animator import land_controller
from art import Img, shade_sphere, ramp_pick, hash2
from mapgen import (superellipse, near_polyline, obj, sprite, height_order, LAYER_LAND,
                    LAYER_ZONES, COLS, ROWS)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
SNOW = theme_snow.SHEET
ELK = 'art/wildlife/elk.pxl'
FLOCK = 'art/wildlife/bird_flock.pxl'

build.KINDS['pine_snow'] = [(f'{SNOW}#snowy_pine_{k}', ((0.08, 0.05), (0, 0.02))) for k in range(3)]
build.KINDS['rock_snow'] = [(f'{SNOW}#snowy_rock_{k}', ((0.24, 0.1), (0, 0.05))) for k in range(2)]
build.KINDS['boulder_snow'] = [(f'{SNOW}#snowy_rock_medium_{k}', ((0.14, 0.06), (0, 0.03)))
                               for k in range(2)]

ENTRY = (6.237, 0.15)
BIGFOOT = (0.865, 0.181)
CAVE_ARRIVAL = (4.735, 3.392)
MOUTH_X, FACE_FOOT, FACE_TOP = 4.75, 4.08, 4.44

LAKE = dict(c=(2.75, 2.72), rx=1.85, ry=1.12, p=2.0, wob=((2, 0.06, 0.6), (3, 0.09, 1.9), (5, 0.05, 0.4), (7, 0.03, 2.5)))
LAKE_BAY = dict(c=(3.7, 1.85), rx=0.6, ry=0.45, p=2.0, wob=((3, 0.06, 0.9),))
INLET = [(0.5, 5.0), (0.62, 4.4), (0.95, 3.85), (1.35, 3.45)]
INLET_HALF = [0.2, 0.2, 0.21, 0.25]
OUTLET = [(1.55, 2.0), (1.3, 1.45), (1.5, 0.85), (1.42, 0.3), (1.5, -0.2)]
OUTLET_HALF = [0.3, 0.22, 0.22, 0.2, 0.2]
TARN = dict(c=(5.3, 1.55), rx=0.44, ry=0.29, p=2.0, wob=((3, 0.08, 0.4),))
OUTLET_FORD = dict(c=(1.47, 0.68), rx=0.42, ry=0.15)
INLET_FORD = dict(c=(0.7, 4.25), rx=0.4, ry=0.15)


def water(x, y):
    return (superellipse(x, y, **LAKE) or superellipse(x, y, **LAKE_BAY)
            or near_polyline(x, y, INLET, INLET_HALF) or near_polyline(x, y, OUTLET, OUTLET_HALF)
            or superellipse(x, y, **TARN))


def ford(x, y):
    return superellipse(x, y, **OUTLET_FORD) or superellipse(x, y, **INLET_FORD)


def shallow(x, y):
    return (ford(x, y)
            or superellipse(x, y, (4.42, 2.55), 0.32, 0.26)     # a gravel bar off the east shore
            or superellipse(x, y, (2.6, 1.62), 0.5, 0.14)       # the south beach
            or superellipse(x, y, (5.3, 1.55), 0.44, 0.29, wob=((3, 0.08, 0.4),)) and
            not superellipse(x, y, (5.3, 1.55), 0.24, 0.14))    # the tarn's shelving rim


def classify(x, y):
    if not water(x, y):
        return 0
    return 1 if shallow(x, y) else 2


# The rock face along the north-east edge, solid from its foot up, the cave's mouth too: the
# angler walks into the mouth's warp at the foot, never in behind the face, where the face
# would be drawn over him; and a little past the face's west end, so an angler beside it is
# not drawn under its corner.
GAP = 0.14
FACE_WEST = 3.72
FACE_BOXES = [((FACE_WEST + 6.4) / 2, (FACE_FOOT + 4.8) / 2, round(6.4 - FACE_WEST, 3),
               round(4.8 - FACE_FOOT, 3))]
CLIFF_PIECES = [(4.1, 0), (5.41, 1), (6.1, 2)]

ALPINE_LAKE = dict(
    name="Alpine Lake", seed=11,
    comment="Alpine Lake: a large lake in the snow under a rock face holding the alpine cave's "
            "mouth; an inlet and an outlet stream cut off the west shore, crossed at two fords "
            "with wading boots. A tarn lies by the path up from the south-east.",
    classify=classify,
    ford=ford,
    bodies=[("Alpine Lake And Streams", (2.75, 2.72)), ("Tarn", (5.3, 1.55))],
    spawners=[("Alpine Lake And Streams", 25), ("Tarn", 5)],
    paths=[("path", [(6.2, -0.2), (6.15, 0.5), (6.05, 1.1), (6.1, 1.75), (5.85, 2.4),
                     (5.45, 3.0), (5.0, 3.45), (MOUTH_X, 3.95)], 0.13),
           ("path", [(6.05, 1.0), (5.0, 0.95), (4.1, 1.05), (3.2, 1.25)], 0.12)],
    keep_clear=[(ENTRY[0], ENTRY[1], 0.25), (BIGFOOT[0], BIGFOOT[1], 0.25),
                (CAVE_ARRIVAL[0], CAVE_ARRIVAL[1], 0.3), (MOUTH_X, 3.95, 0.35),
                (5.55, 3.35, 0.2), (3.05, 0.55, 0.2), (0.55, 1.3, 0.15)],  # the animals
    solid_boxes=FACE_BOXES,
    # On both banks of each ford, where the angler stops at the barrier.
    remarks=[(20, (1.1, 0.68), (0.3, 0.34)), (20, (1.86, 0.68), (0.3, 0.34)),
             (21, (0.3, 4.25), (0.3, 0.34)), (20, (1.08, 4.25), (0.3, 0.34))],
)


def place_props(mb):
    face = lambda x, y: x > 3.75 and y > FACE_FOOT - 0.05
    mb.scatter('pine_snow', 14, lambda x, y: x < 1.05 and 0.5 < y < 4.0, 0.12, tries=8000)
    mb.scatter('pine_snow', 8, lambda x, y: y > 4.05 and 1.0 < x < 3.7, 0.13, tries=8000)
    mb.scatter('pine_snow', 7, lambda x, y: x > 5.9 and 1.8 < y < 4.0, 0.13, tries=8000)
    mb.scatter('pine_snow', 6, lambda x, y: y < 0.9 and 1.9 < x < 5.6, 0.15, tries=8000)
    mb.scatter('pine_snow', 3, lambda x, y: 3.9 < x < 5.2 and 3.3 < y < 4.0 and
               abs(x - MOUTH_X) > 0.35, 0.15, tries=8000)
    mb.scatter('rock_snow', 3, lambda x, y: not face(x, y) and (x > 4.6 or y < 1.2), 0.15)
    mb.scatter('boulder_snow', 6, lambda x, y: not face(x, y), 0.1)
    mb.scatter('rock_s', 8, lambda x, y: not face(x, y), 0.05)


def info_popup(code):
    # A scene file names the remark's phrase code "phrase" (the key "type" names the component).
    return {"type": "InfoPopup", "phrase": code}


def extras():
    out = []
    for k, (x, v) in enumerate(CLIFF_PIECES):
        out.append(obj(f"Cliff {k + 1}", (x, FACE_FOOT), [sprite(f"{SNOW}#snow_cliff_{v}",
                                                               height_order(FACE_FOOT))]))
    out.append(obj("Cliff Cave Mouth", (MOUTH_X, FACE_FOOT),
                   [sprite(f"{SNOW}#cave_mouth", height_order(FACE_FOOT) + 1)]))
    # Walking into the opening: with a flashlight into the cave, without one a remark.
    out.append(obj("Cave Entrance", children=[
        obj("Enter Alpine Cave", (MOUTH_X, FACE_FOOT + 0.01), layer=LAYER_ZONES, components=[
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2 * GAP, 0.16]},
            {"type": "WarpTo", "changeToLevel": "Enter Alpine Cave"}]),
        obj("Remark 200 Cave Mouth", (MOUTH_X, FACE_FOOT + 0.02), layer=LAYER_ZONES, components=[
            {"type": "BoxCollider2D", "isTrigger": True, "size": [0.44, 0.22]},
            info_popup(200)])]))
    return out


def npcs():
    return [obj("Elk 1", (5.55, 3.35), [sprite(f"{ELK}#elk_0", height_order(3.35))]),
            obj("Elk 2", (3.05, 0.55), [sprite(f"{ELK}#elk_0", height_order(0.55), flip=True)]),
            obj("BirdFlock 1", (2.6, 2.9), [sprite(f"{FLOCK}#flock_fly_0", 400)]),
            obj("BirdFlock 2", (0.55, 1.3), [sprite(f"{FLOCK}#flock_ground_0", height_order(1.3))])]


# ---------------------------------------------------------------- wildlife art
# A walking leg's four beats: planted ahead, under the body, behind, then lifted and swung
# forward; the four legs take them a beat apart, hind before front on each side.
LEG_BEATS = ((2, 0), (0, 0), (-2, 0), (0, 2))
ELK_COAT = ['b', 'B', 't', 'T']
ELK_SIZE, ELK_PIVOT = (34, 32), (15, 3)


def elk(step=None, graze=None):
    """An elk side-on, facing right, lit from the top-left; the hooves on the ground at the
    pivot. step 0 to 3: a walking frame; graze 0 or 1: the head down in the grass, tearing."""
    w, h = ELK_SIZE
    img = Img(w, h)
    for y in range(h):
        for x in range(w):
            if ((x + 0.5 - 15) / 10) ** 2 + ((y + 0.5 - 30) / 2.2) ** 2 <= 1:
                img.set(x, y, '_')
    for k, lx in enumerate((8, 18, 11, 21)):  # legs, the far ones darker
        far = lx in (11, 21)
        swing, lift = (0, 0) if step is None else LEG_BEATS[(step + k) % 4]
        for y in range(19, 30 - lift):
            x = lx + round(swing * (y - 19) / 10)
            img.set(x, y, 'b' if far else ('B' if y < 27 - lift else 'b'))
            img.set(x + 1, y, 'b' if far or y >= 27 - lift else 't')
    # The head's offset: lowered to the grass when grazing, a nod on the walk.
    hx, hy = (0, 0)
    if graze is not None:
        hx, hy = 2 + graze, 15
    elif step is not None:
        hy = step % 2
    spheres = [(10, 15, 6.5), (17, 15, 6.5), (22, 11 + hy * 0.4, 4), (25 + hx, 8 + hy, 3.2),
               (28 + hx, 9 + hy, 2.6)]
    if graze is not None:
        spheres[2:2] = [(23, 15, 4), (24, 19, 4)]  # the neck reaching down
    for y in range(h):  # body, neck and head: spheres shaded from the top-left
        for x in range(w):
            best = None
            for (cx, cy, r) in spheres:
                dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
                if dx * dx + dy * dy <= 1 and (best is None or r < best[2]):
                    best = (dx, dy, r)
            if best:
                t = shade_sphere(best[0], -best[1]) + (hash2(x, y, 17) - 0.5) * 0.1
                c = ramp_pick(ELK_COAT, t, x, y)
                if best[2] == 4 and best[1] > -0.2:
                    c = 'b' if t < 0.5 else 'B'  # the dark mane
                img.set(x, y, c)
    for (x, y) in ((4, 12), (4, 13), (5, 14), (4, 14)):  # the pale rump
        img.set(x, y, 'y')
    for (x, y) in ((3, 14), (3, 15), (4, 15)):
        img.set(x, y, 'Z')
    for (x, y) in ((30, 9), (30, 10), (29, 10)):  # muzzle
        img.set(x + hx, y + hy, 'b')
    img.set(27 + hx, 7 + hy, 'o')  # eye
    # Antlers: a beam sweeping back with tines.
    for (x, y) in ((25, 5), (24, 4), (23, 3), (22, 2), (21, 1), (20, 1), (19, 0),
                   (23, 1), (23, 0), (21, 0), (25, 3), (26, 2), (26, 1)):
        img.set(x + hx, y + hy, 'Z' if y < 2 else 'y')
    img.set(26 + hx, 5 + hy, 'B')  # ear
    img.outline()
    return img, ELK_PIVOT


def elk_end_on(view, step=None, graze=None):
    """The elk coming towards us ('down') or walking away ('up'), in the three-quarter view:
    the long body runs up the picture, the near legs stand below it. Same canvas and pivot
    as the side view."""
    w, h = ELK_SIZE
    img = Img(w, h)
    cx = 14.5
    for y in range(h):
        for x in range(w):
            if ((x + 0.5 - 15) / 7) ** 2 + ((y + 0.5 - 29.5) / 2.4) ** 2 <= 1:
                img.set(x, y, '_')
    down = view == 'down'
    # Legs: the near pair stands at the bottom of the picture, the far pair (darker) higher
    # up, mostly behind the body. One leg lifts on each beat.
    lifts = {0: (0, 2), 1: (0, 0), 2: (2, 0), 3: (0, 0)}.get(step, (0, 0))
    for (lx, top, bottom, far) in ((10, 20, 24, True), (18, 20, 24, True), (10, 22, 29, False), (18, 22, 29, False)):
        lift = 0 if far else lifts[0 if lx < 15 else 1]
        for y in range(top, bottom - lift + 1):
            img.set(lx, y, 'b' if far or y >= bottom - lift - 1 else 'B')
            img.set(lx + 1, y, 'b' if far or y >= bottom - lift - 1 else 't')
    bob = 0 if step is None else step % 2
    body = [(cx, 15 + bob * 0.5, 7.0, 8.5)]
    if down:
        hy = 9 if graze is not None else 0
        parts = body + [(cx, 13 + bob + hy * 0.4, 4.4, 4.4), (cx, 16 + bob + hy, 3.4, 3.6),
                        (cx, 20 + bob + hy, 2.2, 2.0)]
    else:
        # From behind the head shows over the shoulders, or hides behind them when grazing.
        hy = 6 if graze is not None else 0
        parts = body + [(cx, 7 + bob + hy, 4.2, 3.8), (cx, 4 + bob + hy, 2.8, 2.6)]
        parts = parts if graze is None else parts[:1] + parts[1:2]
    for y in range(h):
        for x in range(w):
            best = None
            for k, (px, py, rx, ry) in enumerate(parts):
                dx, dy = (x + 0.5 - px) / rx, (y + 0.5 - py) / ry
                if dx * dx + dy * dy <= 1:
                    best = (dx, dy, k)
            if best:
                dx, dy, k = best
                t = shade_sphere(dx, -dy) + (hash2(x, y, 17) - 0.5) * 0.1
                c = ramp_pick(ELK_COAT, t, x, y)
                if k == 1 and (down or dy > -0.3):
                    c = 'b' if t < 0.5 else 'B'  # the dark mane round the neck
                img.set(x, y, c)
    if down:
        by = 16 + bob + hy
        for (x, y) in ((13, by - 1), (16, by - 1)):
            img.set(x, y, 'o')  # eyes
        for (x, y) in ((14, by + 5), (15, by + 5), (14, by + 4)):
            img.set(x, y, 'b')  # the dark muzzle
        for x in (11, 18):
            img.set(x, by - 3, 'B')  # ears
        base = by - 3
    else:
        for (x, y) in ((12, 20), (13, 21), (14, 21), (15, 21), (16, 21), (17, 20), (13, 22), (14, 22),
                       (15, 22), (16, 22)):
            img.set(x, y + bob, 'y' if y < 22 else 'Z')  # the pale rump
        img.set(14, 23 + bob, 'B')
        img.set(15, 23 + bob, 'B')  # the short tail
        base = 8 + bob + hy  # the antlers rise from behind the head, over it
    # Antlers: a beam out to each side, tines up.
    for side in (-1, 1):
        for (ax, ay) in ((2, 0), (3, -1), (4, -2), (5, -3), (6, -4), (7, -5), (8, -5), (9, -6),
                         (4, -4), (4, -5), (6, -6), (6, -7), (8, -7), (9, -8)):
            x = 15 + ax if side > 0 else 14 - ax
            y = base + ay - (0 if graze is None or down else 2)
            img.set(x, y, 'Z' if ay < -5 else 'y')
    img.outline()
    return img, ELK_PIVOT


def elk_frames():
    """Four facings: the side view faces right and is mirrored for the left (its pivot
    mirrored with it, so the hooves stay put)."""
    w = ELK_SIZE[0]
    frames = [('elk_0', *elk())]

    def side(name, img_pivot):
        img, (px, py) = img_pivot
        return [(f'{name}_right', img, (px, py)), (f'{name}_left', img.mirrored(), (w - px, py))]

    def ends(name, **kw):
        return [(f'{name}_{v}', *elk_end_on(v, **kw)) for v in ('up', 'down')]

    frames += ends('stand') + side('stand', elk())
    for k in range(4):
        frames += ends(f'walk_{k}', step=k)
    for k in range(4):
        frames += side(f'walk_{k}', elk(step=k))
    for k in range(2):
        frames += ends(f'graze_{k}', graze=k) + side(f'graze_{k}', elk(graze=k))
    # Names as the animator wants them: walk_right_0, graze_up_1 ...
    out = []
    for name, img, pivot in frames:
        parts = name.split('_')
        if len(parts) == 3 and parts[1].isdigit():
            name = f'{parts[0]}_{parts[2]}_{parts[1]}'
        out.append((name, img, pivot))
    return out


def bird(img, x0, y0, up, c='o', lit='k'):
    """A small bird seen from above: wings up or level."""
    pts = ([(0, 0), (1, 1), (2, 2), (3, 1), (4, 0)] if up else [(0, 1), (1, 1), (2, 2), (3, 1), (4, 1)])
    for k, (dx, dy) in enumerate(pts):
        img.set(x0 + dx, y0 + dy, lit if k < 2 else c)
    img.set(x0 + 2, y0 + 3, c)


def flock(frame, ground=False):
    img = Img(24, 16)
    spots = [(9, 1), (4, 5), (15, 4), (0, 10), (19, 9), (10, 11)]
    for k, (x, y) in enumerate(spots):
        if ground:
            img.set(x + 2, y + 2, 'k')
            img.set(x + 1, y + 2, 'o')
            img.set(x + 2, y + 1, 'k' if frame == 0 or k % 2 else 'o')
            img.set(x + 3, y + 2, 'K')
            img.set(x + 2, y + 3, '_')
            img.set(x + 3, y + 3, '_')
        else:
            bird(img, x, y, (k + frame) % 2 == 0)
    return img, (12, 8)


def write_wildlife():
    art.write_pxl(os.path.join(ROOT, ELK), 'An elk, pivot between the hooves: elk_0 standing side-on, facing right, and\n'
                  'the animator\'s frames in the four facings: stand_*, walk_*_0..3, graze_*_0..1.',
                  elk_frames())
    land_controller(os.path.join(ROOT, 'art/wildlife/elk.controller.json'), 'elk.pxl', {
        0: ('Walk', lambda f: [f'walk_{f}_{k}' for k in range(4)], 0.2, True),
        5: ('Stand', lambda f: [f'stand_{f}'], 1.0, True),
        10: ('Graze', lambda f: [f'graze_{f}_0', f'graze_{f}_1'], [0.5, 0.3], True)}, 'Stand Down')
    for rel, header, frames in (
            (FLOCK, 'A flock of small birds from above: flying (two wing beats) and settled.',
             lambda: [('flock_fly_0', *flock(0)), ('flock_fly_1', *flock(1)),
                      ('flock_ground_0', *flock(0, True)), ('flock_ground_1', *flock(1, True))]),):
        path = os.path.join(ROOT, rel)
        if os.path.exists(path):
            continue  # another map drew it first
        os.makedirs(os.path.dirname(path), exist_ok=True)
        art.write_pxl(path, header, frames())


# ---------------------------------------------------------------- the map
class SnowMapBuilder(build.MapBuilder):
    """Grass tiles become snow tiles on the snow sheet; everything else as on the grass maps."""

    def path_mask(self):
        # The path sheet has no tile for two diagonal corners (TL and BR) alone: fill one in.
        m = super().path_mask()
        for r in range(ROWS):
            for c in range(COLS):
                if m[r][c] and m[r + 1][c + 1] and not m[r][c + 1] and not m[r + 1][c]:
                    m[r][c + 1] = m[r][c]
        return m

    def tilemaps(self, codes_out, overlay_out):
        base, over = super().tilemaps(codes_out, overlay_out)
        base["sheet"] = SNOW
        base["legend"] = {ch: (f.replace('grass_', 'snow_') if isinstance(f, str) else f)
                          for ch, f in base["legend"].items()}
        return base, over


def build_level(codes, overlays):
    spec = dict(ALPINE_LAKE)
    spec['extra_objects'] = extras()
    mb = SnowMapBuilder(spec)
    place_props(mb)
    # The grass maps' builder writes only the default remark; lend it ours for this map only.
    saved, build.info_popup = build.info_popup, info_popup
    try:
        doc = mb.level(codes, overlays)
    finally:
        build.info_popup = saved
    level = doc["objects"][0]
    for child in level["children"]:
        if child["name"] == "NPCs In Scene":
            child["children"] = npcs()
    return doc


def main():
    codes, overlays = set(), set()
    doc = build_level(codes, overlays)
    known = {l.split()[1] for l in open(os.path.join(ROOT, build.OVERLAY)) if l.startswith('frame ')}
    from terrain import overlay_code
    missing = {f'{k}_{overlay_code(m)}' for k, m in overlays} - known
    assert not missing, f'path tiles not in {build.OVERLAY}: {missing}'
    os.makedirs(os.path.join(ROOT, 'maps'), exist_ok=True)
    with open(os.path.join(ROOT, 'maps', 'alpine_lake.json'), 'w') as f:
        f.write(build.dump(doc) + '\n')
    theme_snow.write(os.path.join(ROOT, SNOW), codes)
    write_wildlife()


if __name__ == '__main__':
    main()
