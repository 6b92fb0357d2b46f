"""Map building: corner grids, tile rows, water outlines, colliders, props, JSON."""
import math, random, json

COLS, ROWS = 40, 30
CELL = 0.16
W, H = 6.4, 4.8
PROP_LAYER = 10
GROUND_LAYER = 0
LAYER_WATER, LAYER_LAND, LAYER_ZONES = 9, 11, 12


def cx(i):
    return CELL * i


def cy(j):
    return H - CELL * j


# ---------------------------------------------------------------- shapes (world units)
def superellipse(x, y, c, rx, ry, p=2.0, wob=()):
    dx, dy = (x - c[0]) / rx, (y - c[1]) / ry
    a = math.atan2(dy, dx)
    r = 1.0 + sum(amp * math.sin(k * a + ph) for (k, amp, ph) in wob)
    return (abs(dx) ** p + abs(dy) ** p) ** (1.0 / p) <= r


def seg_dist(px, py, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    L2 = vx * vx + vy * vy
    t = 0 if L2 == 0 else max(0, min(1, ((px - ax) * vx + (py - ay) * vy) / L2))
    qx, qy = ax + t * vx, ay + t * vy
    return math.hypot(px - qx, py - qy), t


def near_polyline(x, y, pts, half):
    """half: a number or a list of half-widths at the points."""
    for k in range(len(pts) - 1):
        d, t = seg_dist(x, y, pts[k], pts[k + 1])
        if isinstance(half, (int, float)):
            hw = half
        else:
            hw = half[k] + (half[k + 1] - half[k]) * t
        if d <= hw:
            return True
    return False


# ---------------------------------------------------------------- corner grid
class Grid:
    def __init__(self, classify):
        # cls[j][i]: 0 land, 1 shallow, 2 deep, at corner (i, j), j = 0 on the top edge.
        self.cls = [[classify(cx(i), cy(j)) for i in range(COLS + 1)] for j in range(ROWS + 1)]
        self.fix_saddles()

    def get(self, i, j):
        if 0 <= i <= COLS and 0 <= j <= ROWS:
            return self.cls[j][i]
        return None

    def fix_saddles(self):
        """Diagonal pairs would make outlines touch at a point: join them instead."""
        for _ in range(50):
            changed = False
            for j in range(ROWS):
                for i in range(COLS):
                    idx = [(j, i), (j, i + 1), (j + 1, i + 1), (j + 1, i)]
                    q = [self.cls[a][b] for a, b in idx]
                    for test in (lambda v: v >= 1, lambda v: v == 2, lambda v: v == 1):
                        b = [test(v) for v in q]
                        if not (b[0] == b[2] and b[1] == b[3] and b[0] != b[1]):
                            continue
                        on = [k for k in range(4) if b[k]]
                        off = [k for k in range(4) if not b[k]]
                        if test(1) and test(2):  # water
                            q[off[0]] = max(q[k] for k in on)
                        elif test(2):  # deep: deepen the shallow one between
                            k = next((k for k in off if q[k] == 1), off[0])
                            q[k] = 2
                        else:  # shallow between deep: make the pair deep
                            for k in on:
                                q[k] = 2
                        for (a, bb), v in zip(idx, q):
                            self.cls[a][bb] = v
                        changed = True
                        break
            if not changed:
                return
        raise RuntimeError('saddles remain')

    def tile_code(self, c, r):
        g = self.cls
        return f"{g[r][c]}{g[r][c + 1]}{g[r + 1][c]}{g[r + 1][c + 1]}"


def outlines(ind):
    """Marching squares over a boolean corner grid ind[j][i]; returns CCW world polygons.
    Outside the map counts as 'out', and points are clamped to the map."""
    def val(i, j):
        if 0 <= i <= COLS and 0 <= j <= ROWS:
            return ind[j][i]
        return False

    segs = {}
    for j in range(-1, ROWS + 1):
        for i in range(-1, COLS + 1):
            # Corners in counter-clockwise world order, and the edges between them.
            corners = [(i, j + 1), (i + 1, j + 1), (i + 1, j), (i, j)]  # BL BR TR TL
            vals = [val(*p) for p in corners]
            if all(vals) or not any(vals):
                continue
            exits, enters = [], []
            for k in range(4):
                a, b = corners[k], corners[(k + 1) % 4]
                va, vb = vals[k], vals[(k + 1) % 4]
                mid = (a[0] + b[0], a[1] + b[1])  # doubled coordinates
                if va and not vb:
                    exits.append(mid)
                elif vb and not va:
                    enters.append(mid)
            assert len(exits) == 1 and len(enters) == 1, ('saddle', i, j)
            assert exits[0] not in segs
            segs[exits[0]] = enters[0]
    loops = []
    while segs:
        start, nxt = segs.popitem()
        loop = [start]
        cur = nxt
        while cur != start:
            loop.append(cur)
            cur = segs.pop(cur)
        pts = [(min(W, max(0.0, X * CELL / 2)), min(H, max(0.0, H - Y * CELL / 2))) for (X, Y) in loop]
        pts = simplify(pts)
        if area(pts) < 0:
            raise RuntimeError('a region has a hole: ' + str(pts[:4]))
        loops.append(pts)
    return loops


def area(pts):
    return 0.5 * sum(pts[k][0] * pts[(k + 1) % len(pts)][1] - pts[(k + 1) % len(pts)][0] * pts[k][1]
                     for k in range(len(pts)))


def simplify(pts):
    out = []
    for p in pts:
        p = (round(p[0], 3), round(p[1], 3))
        if not out or out[-1] != p:
            out.append(p)
    if len(out) > 1 and out[0] == out[-1]:
        out.pop()
    changed = True
    while changed and len(out) > 3:
        changed = False
        for k in range(len(out)):
            a, b, c = out[k - 1], out[k], out[(k + 1) % len(out)]
            cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
            if abs(cross) < 1e-9:
                out.pop(k)
                changed = True
                break
    return out


def point_in(pts, x, y):
    inside = False
    n = len(pts)
    for k in range(n):
        (x1, y1), (x2, y2) = pts[k], pts[(k + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def centroid_inside(pts):
    """A point well inside a polygon (for placing a zone object on its water)."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    best, bd = None, -1
    for a in range(41):
        for b in range(41):
            x = min(xs) + (max(xs) - min(xs)) * a / 40
            y = min(ys) + (max(ys) - min(ys)) * b / 40
            if not point_in(pts, x, y):
                continue
            d = min(seg_dist(x, y, pts[k], pts[(k + 1) % len(pts)])[0] for k in range(len(pts)))
            if d > bd:
                best, bd = (round(x, 3), round(y, 3)), d
    return best


# ---------------------------------------------------------------- JSON helpers
def obj(name, position=(0, 0), components=(), children=(), layer=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if tuple(position) != (0, 0):
        o["position"] = [round(position[0], 3), round(position[1], 3)]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def gold_glint():
    """The twinkle over a gold pile, drawn above the cave's darkness."""
    return obj("Glint", (0.02, 0.07), [
        {"type": "SpriteRenderer", "sprite": "art/props/gold_glint.pxl#glint_4", "sortingLayer": 96,
         "sortingOrder": 0},
        {"type": "Animator", "controller": "art/props/gold_glint.controller.json"}])


def poly(points, trigger=True):
    return {"type": "PolygonCollider2D", "isTrigger": trigger,
            "points": [[round(x, 3), round(y, 3)] for x, y in points]}


def sprite(ref, order, layer=PROP_LAYER, flip=False):
    c = {"type": "SpriteRenderer", "sprite": ref, "sortingLayer": layer, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    return c


def height_order(y):
    # Higher on the map is further away: drawn first.
    return -int(round(y * 100))
