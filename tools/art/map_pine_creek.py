"""Pine Creek: a creek winding down through pine forest, with a spring pond on its east side.

    python3 tools/art/map_pine_creek.py [ASSET_DIR]

Writes assets/maps/pine_creek.json and its tile sheets (the wildlife art comes from
map_beaver_pond.py)."""
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mapgen import superellipse, near_polyline, seg_dist
import map_beaver_pond as bp
from map_beaver_pond import wild

ENTRY = (2.8, 0.25)
# Where a bigfoot may step out of the trees: kept clear of trunks and water.
BIGFOOT = [(5.27, 2.64), (5.49, 1.11), (5.0, 3.17), (3.42, 3.3), (1.95, 4.22), (0.2, 4.145)]

PC_CREEK = [(2.78, 5.0), (2.72, 4.35), (2.48, 3.72), (2.22, 3.1), (2.05, 2.45), (2.16, 1.75),
            (1.85, 1.1), (1.5, 0.55), (1.38, -0.2)]
PC_CREEK_HALF = [0.2, 0.22, 0.24, 0.26, 0.26, 0.24, 0.24, 0.24, 0.22]
PC_POOL = dict(c=(2.1, 2.55), rx=0.6, ry=0.45, p=2.2, wob=((3, 0.06, 0.8),))
PC_SPRING = dict(c=(4.3, 1.95), rx=0.5, ry=0.32, p=2.0, wob=((2, 0.08, 0.4), (3, 0.1, 1.9), (5, 0.04, 0.3)))
PC_SPRING_LOBES = [((4.72, 2.1), 0.26, 0.2), ((3.92, 1.82), 0.24, 0.2)]
PC_FORD_UPPER = dict(c=(2.6, 4.0), rx=0.36, ry=0.15)
PC_FORD_LOWER = dict(c=(1.68, 0.82), rx=0.36, ry=0.15)


def pc_creek(x, y):
    return near_polyline(x, y, PC_CREEK, PC_CREEK_HALF) or superellipse(x, y, **PC_POOL)


def pc_spring(x, y):
    return superellipse(x, y, **PC_SPRING) or any(superellipse(x, y, c, rx, ry) for c, rx, ry in PC_SPRING_LOBES)


def pc_ford(x, y):
    return superellipse(x, y, **PC_FORD_UPPER) or superellipse(x, y, **PC_FORD_LOWER)


def pc_classify(x, y):
    if not (pc_creek(x, y) or pc_spring(x, y)):
        return 0
    if (superellipse(x, y, (2.6, 2.5), 0.16, 0.28)          # the pool's gravel bank, east side
            or superellipse(x, y, (4.3, 1.66), 0.34, 0.12)  # the spring pond's sandy edge
            or pc_ford(x, y)):
        return 1
    return 2


def creek_distance(x, y):
    return min(seg_dist(x, y, PC_CREEK[k], PC_CREEK[k + 1])[0] for k in range(len(PC_CREEK) - 1))


PINE_CREEK = dict(
    name="Pine Creek", seed=4,
    comment="Pine Creek: a creek winds down through pine forest, widening into a pool half way; "
            "a spring pond lies in a clearing east of it. The path follows the east bank from "
            "the south; the creek's two fords lead to the west woods for an angler in boots.",
    classify=pc_classify,
    ford=pc_ford,
    bodies=[("Creek", (2.12, 2.55)), ("Spring Pond", (4.3, 1.95))],
    spawners=[("Creek", 25), ("Spring Pond", 8)],
    paths=[("path", [(2.8, -0.2), (2.8, 0.5), (3.15, 1.15), (2.98, 1.9), (3.38, 2.7), (3.15, 3.5),
                     (3.3, 4.2), (3.4, 5.0)], 0.12),
           ("path", [(3.15, 1.15), (3.7, 1.35)], 0.1),
           ("path", [(3.3, 2.7), (4.1, 2.75), (4.8, 2.95)], 0.09)],
    keep_clear=[(ENTRY[0], ENTRY[1], 0.3)] + [(x, y, 0.22) for (x, y) in BIGFOOT],
    remarks=[(20, (2.2, 4.0), (0.28, 0.34)), (21, (3.02, 4.0), (0.28, 0.34)),
             (20, (1.25, 0.82), (0.28, 0.34)), (21, (2.1, 0.82), (0.28, 0.34))],
    # The forest floor is dark; the creek's banks and the clearings are lighter.
    dark_grass=lambda x, y: creek_distance(x, y) > 0.75 and math.hypot(x - 4.3, y - 1.95) > 1.0,
)


def pc_props(mb):
    rng = mb.rng
    # Pines everywhere, thinning near the creek, the clearing and the path.
    mb.scatter('pine', 95, lambda x, y: creek_distance(x, y) > 0.45 and math.hypot(x - 4.3, y - 1.95) > 0.85,
               0.09, tries=40000)
    mb.scatter('pine', 8, lambda x, y: 0.32 < creek_distance(x, y) < 0.6, 0.13, tries=6000)
    mb.scatter('oak', 3, lambda x, y: 0.8 < math.hypot(x - 4.3, y - 1.95) < 1.3, 0.18)
    mb.scatter('stump', 4, lambda x, y: True, 0.08)
    mb.scatter('log', 2, lambda x, y: x < 1.6 and 1.3 < y < 3.6, 0.2)
    mb.scatter('bush', 12, lambda x, y: True, 0.09)
    mb.scatter('rock_l', 2, lambda x, y: creek_distance(x, y) < 0.6, 0.14)
    mb.scatter('rock_m', 6, lambda x, y: creek_distance(x, y) < 0.7, 0.09)
    mb.scatter('rock_s', 10, lambda x, y: True, 0.05)
    mb.scatter('flowers', 10, lambda x, y: math.hypot(x - 4.3, y - 1.95) < 1.2 or creek_distance(x, y) < 0.6,
               0.05)
    for (x, y, side) in mb.shore_points():
        if math.hypot(x - 4.3, y - 1.95) < 0.9 and rng.random() < 0.6 and mb.free(x, y, 0.06):
            mb.put('reeds', x + side * 0.02, y, 0.06)
    for (x, y) in ((4.05, 2.05), (4.55, 2.12), (4.45, 1.85)):
        mb.ground.append(('lily', x, y, rng.randrange(3)))
    for (x, y) in ((2.02, 1.42), (2.2, 3.32), (1.9, 2.28)):
        mb.ground.append(('stone', x, y, rng.randrange(3)))


def pc_npcs():
    return [wild("Squirrel 1", 'squirrel', 'sit_right', 3.75, 3.85),
            wild("Squirrel 2", 'squirrel', 'sit_left', 0.85, 2.9),
            wild("Rabbit 1", 'rabbit', 'sit_down', 4.95, 1.55),
            wild("Rabbit 2", 'rabbit', 'sit_left', 3.55, 0.6),
            wild("Butterfly 1", 'butterfly', 'yellow_0', 4.0, 2.45),
            wild("Butterfly 2", 'butterfly', 'purple_0', 2.75, 1.6),
            wild("BirdFlock 1", 'bird_flock', 'flock_fly_0', 5.6, 3.9)]


def main():
    bp.write_wildlife()
    bp.write_map(PINE_CREEK, pc_props, lambda: [], 'pine_creek.json', 'pine_creek', pc_npcs(),
                 by='map_pine_creek.py')


if __name__ == '__main__':
    main()
