"""The angler's fishing poses: the walking body on a 64 x 64 canvas with the fly rod and the net.

Offsets below are art pixels from the pivot at the feet (x right, y up), the pixel covering
[x, x + 1) x [y, y + 1). The body is the idle frame pixel for pixel, so nothing jumps when a pose
starts; only the rod arm (and the net arm) are redrawn. The rod tip is drawn as TIP and turned
into rod colour on writing, so check_rod_tips.py can find it: the game draws the line from fixed
tip offsets, and the waiting and fight poses must put the tip exactly there."""
import math
from art import Img, from_rows
import angler

W, H = 64, 64
PIVOT = (32, 9)  # room below the feet for the net scooping toward the viewer
TIP = '!'
ROD, ROD_LIT, CORK, REEL, GLINT = 'b', 'B', 'y', 'k', 'R'


def put(img, x, y, c):
    img.set(PIVOT[0] + x, H - 1 - (PIVOT[1] + y), c)


def get(img, x, y):
    return img.get(PIVOT[0] + x, H - 1 - (PIVOT[1] + y))


def paste_body(img, body):
    for r in range(24):
        for x in range(16):
            if body.px[r][x] != '.':
                put(img, x - 8, 22 - r, body.px[r][x])


def pixel_line(points):
    """Pixels along a polyline of float points, 8-connected, with the L-corners removed."""
    out = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) * 4))
        for i in range(n + 1):
            p = (math.floor(x0 + (x1 - x0) * i / n), math.floor(y0 + (y1 - y0) * i / n))
            if not out or out[-1] != p:
                out.append(p)
    clean = []
    for i, p in enumerate(out):
        if clean and i + 1 < len(out):
            a, b = clean[-1], out[i + 1]
            if abs(a[0] - b[0]) == 1 and abs(a[1] - b[1]) == 1:
                continue  # a corner pixel: the diagonal step reads thinner
        clean.append(p)
    return clean


def bezier(a, c, b, n=24):
    return [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1])
            for t in (i / n for i in range(n + 1))]


def rod_pixels(hand, tip, bend):
    """(x, y, colour) of the rod held at `hand` with its tip on pixel `tip`. `bend` bows the
    blank sideways (pixels at the middle, + to the left of the butt-to-tip direction)."""
    hx, hy = hand[0] + 1.0, hand[1] + 0.5
    tx, ty = tip[0] + 0.5, tip[1] + 0.5
    L = math.hypot(tx - hx, ty - hy)
    dx, dy = (tx - hx) / L, (ty - hy) / L
    nx, ny = -dy, dx
    butt = (hx - 3.2 * dx, hy - 3.2 * dy)
    start = (hx + 1.5 * dx, hy + 1.5 * dy)
    mid = ((start[0] + tx) / 2 + nx * bend, (start[1] + ty) / 2 + ny * bend)
    px = {}
    for p in pixel_line([butt, start]):
        px[p] = CORK
    blank = pixel_line(bezier(start, mid, (tx, ty)))
    for i, p in enumerate(blank):
        if p not in px:
            px[p] = ROD
        # The butt section is thicker: a lit pixel on its top-left side.
        if i < len(blank) * 0.35:
            q = (p[0] - 1, p[1]) if dx > 0.3 else (p[0], p[1] + 1) if abs(dx) <= 0.3 else (p[0] + 1, p[1])
            if abs(dx) > 0.7:
                q = (p[0], p[1] + 1)
            px.setdefault(q, ROD_LIT)
    # The reel hangs under the grip, just behind the hand.
    rx, ry = hx - 2.2 * dx, hy - 2.2 * dy
    side = -1 if ny > 0 or (ny == 0 and nx < 0) else 1
    r0 = (math.floor(rx + side * nx * 1.2), math.floor(ry + side * ny * 1.2))
    px[r0] = REEL
    px[(r0[0], r0[1] - 1)] = REEL
    px[(r0[0] - 1 if dx > 0 else r0[0] + 1, r0[1])] = GLINT
    px[(tip[0], tip[1])] = TIP
    return [(x, y, c) for (x, y), c in px.items()]


def draw_arm(img, elbow, hand):
    for x, y in pixel_line([(elbow[0] + 0.5, elbow[1] + 0.5), (hand[0] + 0.5, hand[1] + 0.5)]):
        put(img, x, y, 'u')
        if get(img, x, y - 1) in '.o':
            put(img, x, y - 1, 'U')
    draw_fist(img, hand)


def draw_fist(img, hand):
    x, y = hand
    put(img, x, y, 's'), put(img, x + 1, y, 's')
    put(img, x, y - 1, 'S'), put(img, x + 1, y - 1, 'S')


# Each facing: the 16 x 24 body, how to take its rod arm (and net arm) off, and the elbows.
def side_body(base):
    b = from_rows(base.rows())
    for r in (13, 14):
        b.px[r][9], b.px[r][10], b.px[r][11] = 'J', 'o', '.'
    return b


def front_arm_off(base, xs, edge):
    b = from_rows(base.rows())
    for r in (13, 14):
        for x in xs:
            b.px[r][x] = '.'
        b.px[r][edge] = 'o'
    return b


FACINGS = {
    # name: (base image, rod arm off, net arm off, rod elbow, net elbow)
    'right': (lambda: angler.compose(angler.RIGHT_TOP, angler.SIDE_LEGS), side_body, side_body, (2, 10), (2, 10)),
    'down': (lambda: angler.compose(angler.DOWN_TOP, angler.FRONT_LEGS),
             lambda b: front_arm_off(b, (2, 3), 4), lambda b: front_arm_off(b, (12, 13), 11), (-5, 10), (4, 10)),
    'up': (lambda: angler.compose(angler.UP_TOP, angler.FRONT_LEGS),
           lambda b: front_arm_off(b, (12, 13), 11), lambda b: front_arm_off(b, (2, 3), 4), (4, 10), (-5, 10)),
}

# Rod poses per facing: hand pixel, tip pixel, bend. "wait" and the three fights are the game's
# line anchors (see check_rod_tips.py); the rest only have to read well.
POSES = {
    'right': {
        'ready': ((5, 11), (15, 39), 1.0),
        'back': ((3, 14), (-15, 37), -2.0),
        'over': ((3, 15), (1, 46), -1.0),
        'fore': ((5, 12), (22, 34), 1.5),
        'release': ((6, 12), (25, 27), 1.0),
        'low': ((6, 10), (27, 17), 0.5),
        'wait': ((5, 9), (27, 11), 1.0),
        'fight_level': ((5, 11), (18, 42), -3.0),
        'fight_up': ((4, 14), (11, 42), -4.0),
        'fight_down': ((6, 9), (26, 22), -2.5),
        'net': ((-3, 15), (4, 44), -1.5),
    },
    'up': {
        'ready': ((6, 12), (13, 38), -1.0),
        'back': ((5, 15), (6, 28), 0.0),
        'over': ((5, 15), (8, 44), 0.0),
        'fore': ((6, 12), (19, 40), 1.0),
        'release': ((6, 11), (22, 37), 1.0),
        'low': ((6, 11), (23, 36), 0.5),
        'wait': ((6, 11), (23, 35), 1.0),
        'fight_level': ((6, 12), (14, 41), 2.5),
        'fight_up': ((5, 15), (7, 41), 3.0),
        'fight_down': ((7, 9), (27, 17), 2.0),
        'net': ((5, 14), (10, 42), 1.0),
    },
    'down': {
        'ready': ((-7, 12), (-10, 39), 1.0),
        'back': ((-6, 15), (-5, 46), 0.0),
        'over': ((-7, 14), (-10, 35), 0.0),
        'fore': ((-7, 11), (-14, 16), 0.5),
        'release': ((-7, 10), (-14, 8), 0.5),
        'low': ((-7, 9), (-13, 3), 0.0),
        'wait': ((-7, 8), (-12, 0), 0.0),
        'fight_level': ((-7, 12), (-12, 43), -2.5),
        'fight_up': ((-6, 15), (-6, 45), -3.0),
        'fight_down': ((-8, 10), (-20, 3), 2.0),
        'net': ((-6, 14), (-8, 42), -1.0),
    },
}

# Net hand and hoop centre along the scoop, then held up proud.
NETS = {
    'right': [((5, 8), (17, 0)), ((5, 9), (16, 4)), ((5, 11), (13, 10)), ((4, 13), (10, 16)),
              ((4, 16), (9, 27))],
    'up': [((-7, 10), (-12, 26)), ((-7, 10), (-12, 21)), ((-7, 11), (-11, 16)), ((-7, 12), (-10, 13)),
           ((-7, 15), (-11, 28))],
    'down': [((7, 7), (10, -5)), ((7, 8), (10, -3)), ((7, 9), (10, 2)), ((6, 11), (9, 8)),
             ((6, 15), (10, 27))],
}


def draw_net(img, hand, hoop, fish):
    """Handle, hoop (an ellipse seen from above) and, when `fish`, a trout in it. Returns the
    hoop's inside, which gets the mesh after the outline pass."""
    rx, ry = 4.5, 2.6
    hx, hy = hoop
    # The handle meets the hoop's near rim.
    ang = math.atan2(hand[1] - hy, hand[0] - hx)
    rim = (hx + 0.5 + rx * math.cos(ang), hy + 0.5 + ry * math.sin(ang))
    for x, y in pixel_line([(hand[0] + 0.5, hand[1] + 0.5), rim]):
        put(img, x, y, 't')
    inside = []
    for y in range(hy - 4, hy + 5):
        for x in range(hx - 6, hx + 7):
            e = ((x + 0.5 - hx - 0.5) / rx) ** 2 + ((y + 0.5 - hy - 0.5) / ry) ** 2
            if 0.55 <= e <= 1.25:
                put(img, x, y, 'T' if y >= hy else 't')
            elif e < 0.55:
                inside.append((x, y))
    if fish:
        for i, x in enumerate(range(hx - 3, hx + 3)):
            put(img, x, hy, 'R' if i < 4 else 'r')
            put(img, x, hy + 1 if 0 < i < 4 else hy, 'K' if i < 4 else 'r')
        put(img, hx - 1, hy, '6')
        put(img, hx, hy, '6')
        put(img, hx + 3, hy + 1, 'r'), put(img, hx + 3, hy - 1, 'r')  # tail
    draw_fist(img, hand)
    return inside


def pose(facing, rod, body_variant=None, net=None, fish=False, rod_behind=False, behind_head=False):
    """One frame. rod: (hand, tip, bend) or None. net: (hand, hoop) or None."""
    make, rod_off, net_off, rod_elbow, net_elbow = FACINGS[facing]
    body = body_variant or make()
    body = rod_off(body)
    if net and facing != 'right':
        body = net_off(body)
    img = Img(W, H)
    paste_body(img, body)
    if rod and not rod_behind:
        draw_arm(img, rod_elbow, rod[0])
    inside = []
    if net:
        if facing != 'right':
            draw_arm(img, net_elbow, net[0])
        else:
            draw_arm(img, rod_elbow, net[0])
        inside = draw_net(img, net[0], net[1], fish)
    img.outline()
    for k, (x, y) in enumerate(inside):
        if get(img, x, y) == '.' and (x + y) % 2 == 0:
            put(img, x, y, '4' if k % 3 else 'R')
    if rod:
        hx, hy = rod[0]
        for x, y, c in rod_pixels(*rod):
            # Swung back past the head, the blank goes behind the hat; the grip stays in hand.
            near_hand = behind_head and abs(x - hx) <= 2 and abs(y - hy) <= 2
            if not (rod_behind or behind_head) or near_hand or get(img, x, y) == '.':
                put(img, x, y, c)
        if not rod_behind:
            draw_fist(img, rod[0])
    return img


def nudge(p, dx, dy):
    return (p[0][0] + dx, p[0][1] + dy), p[1], p[2]


def facing_frames(facing):
    P = POSES[facing]
    f = {}
    base = FACINGS[facing][0]()
    f['ready_0'] = pose(facing, P['ready'])
    side = facing == 'right'
    for k, key in enumerate(('back', 'over', 'fore', 'over')):
        f[f'whip_{k}'] = pose(facing, P[key], behind_head=side and key != 'fore')
    f['caststart_0'] = pose(facing, P['over'], behind_head=side)
    f['caststart_1'] = pose(facing, P['back'], behind_head=side)
    f['release_0'] = pose(facing, P['fore'])
    f['release_1'] = pose(facing, P['release'])
    f['aftercast_0'] = pose(facing, P['low'])
    f['aftercast_1'] = pose(facing, P['wait'])
    f['wait_0'] = pose(facing, P['wait'])
    f['wait_1'] = pose(facing, P['wait'], body_variant=angler.breathe(base))
    for key in ('fight_level', 'fight_up', 'fight_down'):
        hand, tip, bend = P[key]
        name = key.replace('_', '')
        f[f'{name}_0'] = pose(facing, P[key])
        # The struggle: the hand gives a pixel and the blank bows more; the tip stays put.
        f[f'{name}_1'] = pose(facing, (((hand[0], hand[1] - 1)), tip, bend * 1.4))
    behind = facing == 'right'
    for k, n in enumerate(NETS[facing][:4]):
        f[f'net_{k}'] = pose(facing, P['net'], net=n, fish=k >= 2, rod_behind=behind)
    held = NETS[facing][4]
    f['caught_0'] = pose(facing, P['net'], net=held, fish=True, rod_behind=behind)
    f['caught_1'] = pose(facing, P['net'], net=((held[0][0], held[0][1] + 1), (held[1][0], held[1][1] + 1)),
                         fish=True, rod_behind=behind)
    return f


def raw_frames():
    """[(name, Img with the TIP marker, pivot)] for every fishing frame, four facings."""
    out = []
    for facing in ('up', 'down', 'right', 'left'):
        f = facing_frames('right' if facing == 'left' else facing)
        for name, img in f.items():
            out.append((f'{name.split("_")[0]}_{facing}_{name.split("_")[1]}',
                        img.mirrored() if facing == 'left' else img, PIVOT))
    return out


def frames():
    out = []
    for name, img, pv in raw_frames():
        clean = from_rows([r.replace(TIP, ROD) for r in img.rows()])
        out.append((name, clean, pv))
    return out
