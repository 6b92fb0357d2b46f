"""The two finished maps."""
import math
from mapgen import superellipse, near_polyline, obj, sprite, height_order, PROP_LAYER


def wild(name, ref, x, y):
    # A picture of an animal; the map writer brings it to life.
    return obj(name, (x, y), [sprite(f'art/wildlife/{ref}', height_order(y))])


# ------------------------------------------------------------------ Falls Creek
FC_POOL = dict(c=(3.0, 3.98), rx=0.93, ry=0.56, p=3.0, wob=((3, 0.03, 0.5),))
FC_CREEK = [(2.55, 3.6), (2.1, 3.0), (1.85, 2.35), (1.6, 1.7), (1.35, 1.0), (1.25, 0.45), (1.2, -0.2)]
FC_CREEK_HALF = [0.26, 0.24, 0.22, 0.3, 0.26, 0.24, 0.24]
FC_LOWER = dict(c=(1.6, 1.7), rx=0.52, ry=0.36, p=2.2, wob=((2, 0.06, 1.0), (5, 0.03, 0.3)))
FC_SPRING = dict(c=(5.25, 2.2), rx=0.46, ry=0.3, p=2.0, wob=((3, 0.07, 1.7),))


def fc_water(x, y):
    return (superellipse(x, y, **FC_POOL) or superellipse(x, y, **FC_LOWER)
            or superellipse(x, y, (2.3, 3.72), 0.42, 0.36, wob=((3, 0.08, 0.2),))
            or superellipse(x, y, (2.45, 4.2), 0.32, 0.22)
            or near_polyline(x, y, FC_CREEK, FC_CREEK_HALF) or superellipse(x, y, **FC_SPRING))


def fc_shallow(x, y):
    return (superellipse(x, y, (2.25, 2.7), 0.26, 0.3)            # riffle on the inside bend
            or superellipse(x, y, (1.25, 0.55), 0.5, 0.16)        # the ford
            or superellipse(x, y, (3.55, 3.42), 0.34, 0.14)       # the pool's gravel beach
            or superellipse(x, y, (1.1, 1.75), 0.2, 0.28))        # the lower pool's far bank


def fc_classify(x, y):
    if not fc_water(x, y):
        return 0
    return 1 if fc_shallow(x, y) else 2


FALLS_CREEK = dict(
    name="Falls Creek", seed=3,
    comment="Falls Creek: a waterfall drops into the upper pool, whose creek runs down through a "
            "riffle and a lower pool to a ford; a spring pond lies in the meadow to the east. "
            "Also the tutorial map (the angler's shore mark is on the pool's east bank).",
    classify=fc_classify,
    ford=lambda x, y: superellipse(x, y, (1.25, 0.55), 0.5, 0.16),
    bodies=[("Upper Pool And Creek", (3.26, 3.946)), ("Spring Pond", (5.25, 2.2))],
    spawners=[("Upper Pool And Creek", 25), ("Spring Pond", 6)],
    paths=[("path", [(4.39, -0.2), (4.39, 0.55), (4.05, 1.3), (4.3, 2.2), (4.55, 2.9),
                     (4.35, 3.55), (4.15, 3.9)], 0.13),
           ("path", [(4.3, 2.05), (4.8, 1.5), (5.8, 1.2), (6.6, 1.15)], 0.13)],
    keep_clear=[(4.39, 0.516, 0.25), (4.562, 3.877, 0.3), (4.12, 3.914, 0.25), (4.89, 4.153, 0.3),
                (4.5, 4.15, 0.25)],
    # The cliff over the pool: the angler cannot climb it. It reaches a little past the face's
    # east end, so an angler walking up beside it is not drawn under its corner.
    solid_boxes=[(1.99, 4.62, 3.98, 0.36),
                 # A low bank on the pool's east shore: the angler stops on the shore mark.
                 (3.936, 3.925, 0.072, 0.46)],
    # "I need boots to cross here" on both banks at the ford.
    remarks=[(20, (1.58, 0.55), (0.3, 0.36)), (20, (0.9, 0.55), (0.3, 0.36))],
    currents_name="Falls Creek Currents",
    # Down the middle of the creek, kept inside its banks, and over the wadeable riffle and
    # ford, where they push a wading angler downstream.
    currents=[([(2.5, 3.55), (2.1, 3.0)], 0.14, 5), ([(2.1, 3.0), (1.85, 2.35)], 0.14, 5),
              ([(1.55, 1.55), (1.35, 1.0)], 0.14, 5), ([(1.35, 1.0), (1.22, 0.05)], 0.14, 5)],
    current_shallows=[((2.25, 2.7), (-0.35, -0.94), 5), ((1.25, 0.55), (-0.1, -1.0), 5)],
    dark_grass=lambda x, y: x < 0.9 or y > 4.3,
    npcs=[wild("Bird Flock 1", 'bird_flock.pxl#flock_ground_0', 3.85, 1.2),
          wild("Butterfly 1", 'butterfly.pxl#yellow_0', 3.3, 1.85),
          wild("Butterfly 2", 'butterfly.pxl#white_0', 4.3, 3.1)],
)


def fc_props(mb):
    rng = mb.rng
    mb.put('rock_l', 4.06, 4.47, 0.14, variant=0)
    # Trees: pines on the heights, oaks in the meadow, a wood on the west bank.
    mb.scatter('pine', 9, lambda x, y: y > 4.35 and x > 4.3, 0.13, tries=8000)
    mb.scatter('pine', 12, lambda x, y: x < 0.85 and y > 1.1, 0.13, tries=8000)
    mb.scatter('oak', 4, lambda x, y: x < 0.85 and y < 1.1, 0.2)
    mb.scatter('oak', 8, lambda x, y: x > 5.5 and (y > 2.7 or y < 1.0), 0.18)
    mb.scatter('oak', 3, lambda x, y: 2.6 < x < 3.7 and y < 2.9, 0.22)
    mb.scatter('pine', 3, lambda x, y: 2.5 < x < 3.9 and 0.8 < y < 3.0, 0.18)
    mb.scatter('bush', 10, lambda x, y: True, 0.1)
    mb.scatter('rock_l', 3, lambda x, y: 0.6 < x < 2.8 and 1.9 < y < 3.6, 0.14)
    mb.scatter('rock_m', 6, lambda x, y: x < 3.0 and y < 3.9, 0.09)
    mb.scatter('rock_s', 10, lambda x, y: True, 0.05)
    mb.scatter('flowers', 12, lambda x, y: x > 3.0 and y < 3.4, 0.05)
    mb.scatter('stump', 2, lambda x, y: x < 1.0, 0.08)
    mb.scatter('log', 1, lambda x, y: 4.8 < x < 5.8 and 2.7 < y < 3.5, 0.2)
    # Reeds at the spring pond and the lower pool.
    for (x, y, side) in mb.shore_points():
        if ((4.6 < x < 5.9 and 1.7 < y < 2.7) or (1.0 < x < 2.3 and 1.2 < y < 2.2)
                or (1.7 < x < 2.7 and 3.45 < y < 4.35)):
            if rng.random() < 0.5 and mb.free(x, y, 0.06):
                mb.put('reeds', x + side * 0.02, y, 0.06)
    for (x, y) in ((5.1, 2.25), (5.4, 2.12), (5.3, 2.32)):
        mb.ground.append(('lily', x, y, rng.randrange(3)))
    for (x, y) in ((1.55, 1.62), (1.75, 1.78), (2.02, 2.1)):
        mb.ground.append(('stone', x, y, rng.randrange(3)))


CLIFFS = [(0.35, 70), (1.05, 70), (1.75, 70), (2.47, 74), (3.63, 62)]


def fc_extras():
    out = []
    # The cliff face, in pieces, and the fall itself.
    for k, (x, w) in enumerate(CLIFFS):
        out.append(obj(f"Cliff {k + 1}", (x, 4.44), [sprite(f"art/props/waterfall.pxl#cliff_{k}",
                                                          height_order(4.44))]))
    out.append(obj("Waterfall", (3.08, 4.34), [sprite("art/props/waterfall.pxl#fall_0", height_order(4.3)),
                                               {"type": "Animator",
                                                "controller": "art/props/waterfall.controller.json"}]))
    # The pool at its foot: a fish or the fly swept down through it splashes (layer 23 meets
    # only those).
    out.append(obj("Waterfall Splash Zone", (3.08, 4.3), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.36, 0.1]},
        {"type": "SplashAtBottomWaterfall"}], layer=23))
    out.append(obj("X Marker On Shore", (4.12, 3.9), [sprite("art/props/waterside.pxl#x_marker", 3,
                                                              layer=0)], active=False))
    return out


# ------------------------------------------------------------------ Forest Pond
FP_POND = dict(c=(3.05, 2.55), rx=1.5, ry=1.0, p=2.0, wob=((2, 0.1, 0.3), (3, 0.1, 1.1), (5, 0.05, 2.0)))
# The pond: overlapping rounded lobes, so its shore wanders.
FP_LOBES = [((3.1, 2.55), 1.2, 0.75), ((3.45, 3.1), 0.75, 0.42), ((2.55, 3.05), 0.45, 0.35),
            ((4.05, 2.3), 0.55, 0.55), ((2.7, 1.95), 0.6, 0.38), ((3.7, 1.85), 0.35, 0.3)]
FP_LOBE = dict(c=(2.05, 2.05), rx=0.62, ry=0.5, p=2.0)
FP_BAY = dict(c=(4.35, 2.0), rx=0.45, ry=0.38, p=2.0)
FP_INLET = [(1.4, 5.0), (1.5, 4.3), (1.85, 3.75), (2.25, 3.35)]
FP_OUTLET = [(1.6, 2.2), (1.0, 1.95), (0.45, 1.95), (-0.2, 1.85)]


def fp_water(x, y):
    return (any(superellipse(x, y, c, rx, ry, wob=((3, 0.08, c[0]),)) for (c, rx, ry) in FP_LOBES)
            or superellipse(x, y, **FP_LOBE)
            or superellipse(x, y, **FP_BAY) or near_polyline(x, y, FP_INLET, [0.16, 0.18, 0.2, 0.24])
            or near_polyline(x, y, FP_OUTLET, [0.22, 0.18, 0.16, 0.16]))


FP_FORD = dict(c=(1.52, 4.2), rx=0.3, ry=0.14)


def fp_classify(x, y):
    if not fp_water(x, y):
        return 0
    if (superellipse(x, y, (4.45, 2.0), 0.42, 0.34)       # the shallow bay by the path
            or superellipse(x, y, (2.7, 1.55), 0.5, 0.16)  # a sand bar on the south shore
            or superellipse(x, y, **FP_FORD)):
        return 1
    return 2


FOREST_POND = dict(
    name="Forest Pond", seed=5,
    comment="Forest Pond: a pond ringed by forest, fed by a brook from the north and drained by "
            "one to the west; a path comes in from the south-east and a shallow bay lies by it. "
            "The brook's ford leads to the north-west glade once the angler has wading boots.",
    classify=fp_classify,
    ford=lambda x, y: superellipse(x, y, **FP_FORD),
    bodies=[("Pond", (3.05, 2.55))],
    spawners=[("Pond", 25)],
    paths=[("path", [(6.13, -0.2), (6.1, 0.45), (5.6, 1.05), (5.05, 1.45), (4.95, 2.1), (5.1, 2.9),
                     (5.3, 3.5)], 0.13),
           ("path", [(5.05, 1.45), (4.2, 1.2), (3.4, 1.1)], 0.12),
           ("path", [(-0.2, 3.9), (0.4, 4.0), (0.85, 4.2), (1.2, 4.25)], 0.09)],
    keep_clear=[(6.13, 0.25, 0.3), (5.3, 3.6, 0.35)],
    remarks=[(20, (1.86, 4.2), (0.3, 0.3)), (20, (1.18, 4.2), (0.3, 0.3))],
    dark_grass=lambda x, y: x < 0.8 or y > 4.0 or x > 5.8 or y < 0.4,
    npcs=[wild("Bird Flock 1", 'bird_flock.pxl#flock_ground_0', 4.3, 0.95),
          wild("Bird Flock 2", 'bird_flock.pxl#flock_fly_0', 1.8, 3.9),
          wild("Butterfly 1", 'butterfly.pxl#yellow_0', 3.5, 0.95),
          wild("Butterfly 2", 'butterfly.pxl#purple_0', 4.8, 2.75),
          wild("Squirrel 1", 'squirrel.pxl#sit_right', 4.75, 3.6),
          wild("Rabbit 1", 'rabbit.pxl#sit_left', 5.4, 1.3)],
)


def fp_props(mb):
    rng = mb.rng
    ring = lambda x, y: x < 0.75 or x > 5.75 or y > 4.05 or y < 0.45
    mb.scatter('oak', 16, ring, 0.17, tries=8000)
    mb.scatter('pine', 24, ring, 0.12, tries=8000)
    mb.scatter('bush', 10, ring, 0.08)
    mb.scatter('pine', 4, lambda x, y: 0.2 < x < 1.3 and 2.3 < y < 3.9, 0.17)
    mb.scatter('oak', 3, lambda x, y: 4.4 < x < 5.7 and y > 2.8, 0.22)
    mb.scatter('oak', 2, lambda x, y: 1.0 < x < 2.5 and y < 1.3, 0.22)
    mb.scatter('bush', 14, lambda x, y: True, 0.1)
    mb.scatter('stump', 2, lambda x, y: True, 0.08)
    mb.scatter('log', 1, lambda x, y: 4.9 < x < 5.7 and 3.3 < y < 3.9, 0.2)
    mb.scatter('rock_m', 4, lambda x, y: True, 0.09)
    mb.scatter('rock_s', 8, lambda x, y: True, 0.05)
    mb.scatter('flowers', 14, lambda x, y: 0.8 < x < 5.6 and 0.5 < y < 4.0, 0.05)
    for (x, y, side) in mb.shore_points():
        west = x < 2.6 and 1.4 < y < 3.3
        south = 2.0 < x < 3.6 and y < 1.8
        north = 2.6 < x < 4.6 and y > 2.9
        if (west or south or north) and rng.random() < 0.55 and mb.free(x, y, 0.06):
            mb.put('reeds', x + side * 0.02, y, 0.06)
    for (x, y) in ((2.4, 2.9), (2.6, 3.05), (3.7, 3.2), (3.95, 3.05), (1.9, 2.3), (3.3, 1.85), (3.55, 1.95)):
        mb.ground.append(('lily', x, y, rng.randrange(3)))
