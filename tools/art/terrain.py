"""Ground tiles: grass, sand shores, shallow and deep water (animated), paths and gravel.

Shore tiles are made from the land/water class of their four corners (0 land, 1 shallow,
2 deep), blended smoothly inside the tile, so a shore follows the corner grid with rounded
turns instead of square steps. The same corner grid gives the water outlines of a map.
"""
from art import Img, PeriodicNoise, hash2, BAYER

T = 16
FRAMES = 4
edge_noise = PeriodicNoise(11)
deep_noise = PeriodicNoise(23)
sand_noise = PeriodicNoise(37)


def weights(x, y):
    u, v = (x + 0.5) / T, (y + 0.5) / T
    return ((1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v)  # TL TR BL BR


def grass_pixel(x, y, variant):
    """Grass with blades lit from the top-left; repeats every tile."""
    h = hash2(x, y, 7 + variant)
    base = 'G'
    c = base
    if variant == 3:  # a round patch of clover, darker than the grass around it
        r = ((x - 7.5) ** 2 + (y - 8) ** 2) ** 0.5 + (edge_noise(x * 2, y * 2) - 0.5) * 3
        if r < 4.5:
            c = 'g' if (x + y) % 3 else 'G'
        elif r < 5.5 and (x + y) % 2 == 0:
            c = 'g'
    # Blade marks: a light pixel with a dark one under-right of it.
    if hash2(x // 2, y // 3, 3) < 0.18 and (x + y) % 3 == 0:
        c = 'l'
    elif hash2(x - 1, y - 1, 3) < 0.18 and ((x - 1) + (y - 1)) % 3 == 0 and (x // 2 == (x - 1) // 2):
        c = 'g'
    if variant == 1:  # tufts
        for cx, cy in ((4, 5), (11, 12)):
            if abs(x - cx) <= 1 and y == cy:
                c = 'g'
            if (x == cx and y == cy - 1) or (x == cx - 2 and y == cy - 1) or (x == cx + 2 and y == cy - 1):
                c = 'l'
            if x == cx and y == cy - 2:
                c = 'L'
    if variant == 2:  # a few flowers
        for (cx, cy, col) in ((3, 4, '4'), (12, 9, '3'), (7, 13, '4')):
            if x == cx and y == cy:
                c = col
            elif (x, y) == (cx, cy + 1):
                c = 'g'
    if variant == 4:  # red and purple flowers
        for (cx, cy, col) in ((5, 3, '2'), (10, 11, '5'), (2, 12, '2'), (13, 5, '6')):
            if x == cx and y == cy:
                c = col
            elif (x, y) == (cx, cy + 1):
                c = 'g'
            elif (x, y) in ((cx - 1, cy), (cx + 1, cy)) and col in '25':
                c = 'l'
    return c


GRASS_VARIANTS = 5


def grass_tile(variant):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, grass_pixel(x, y, variant))
    return img


# Four open-water tiles with their glints in different places, so the surface does not
# repeat every 16 pixels.
GLINTS = (((2, 3), (10, 9)), ((12, 2), (5, 12)), ((7, 6), (14, 13)), ((3, 10), (11, 4)))


def open_water_pixel(x, y, frame, shallow, variant=0):
    """Open water: a flat colour with glints that twinkle through four frames."""
    base = 'q' if shallow else 'w'
    if not shallow and deep_noise(x + variant * 4, y + variant * 8) > 0.72:
        base = 'D'
    c = base
    # Wavelets at fixed spots; each shows a different stage per frame.
    for i, (wx, wy) in enumerate(GLINTS[variant]):
        stage = (frame + i) % FRAMES
        if y != wy:
            continue
        dx = (x - wx) % T
        if stage == 0 and dx in (0, 1):
            c = 'W' if not shallow else 'c'
        elif stage == 1 and dx in (0, 1, 2):
            c = 'c' if not shallow else 'Q'
        elif stage == 2 and dx == 1:
            c = 'W' if not shallow else 'c'
    if shallow and c == base and hash2(x, y, 91) < 0.06:
        c = 'p'  # pebbles seen through the shallows
    return c


def shore_tile(code, frame, variant=0):
    """code: four corner classes TL TR BL BR, each 0 land, 1 shallow, 2 deep."""
    img = Img(T, T)
    cls = [int(ch) for ch in code]
    for y in range(T):
        for x in range(T):
            w = weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k >= 1)
            fd = sum(wi for wi, k in zip(w, cls) if k == 2)
            n = (edge_noise(x, y) - 0.5) * 0.24
            fw += n if 0.02 < fw < 0.98 else 0
            fd += n if 0.02 < fd < 0.98 else 0
            if fw < 0.5:
                if fw > 0.45:
                    c = 'Y'  # wet sand
                elif fw > 0.31:
                    c = 'Z' if sand_noise(x, y) > 0.7 and hash2(x, y, 5) < 0.5 else 'y'
                    if hash2(x, y, 6) < 0.05:
                        c = 'Y'
                elif fw > 0.255:
                    c = 'g'  # the grass lip over the sand
                elif fw > 0.22:
                    c = 'G' if (x + y) % 2 else 'g'
                else:
                    c = grass_pixel(x, y, 0)
            else:
                # Foam rides the waterline and breathes with the frames.
                foam = 0.545 + 0.025 * ((frame % 2) * 2 - 1) * (1 if (x // 3) % 2 else -1)
                if fw < foam:
                    c = 'C' if frame % 2 == 0 or (x + frame) % 3 else 'c'
                elif fw < foam + 0.05:
                    c = 'c'
                elif fd < 0.5:
                    c = open_water_pixel(x, y, frame, True, variant)
                    if fd > 0.42:
                        c = 'W'  # the drop-off into deep water
                elif fd < 0.62 or fw < 0.7:
                    c = 'W'
                else:
                    c = open_water_pixel(x, y, frame, False, variant)
            img.set(x, y, c)
    return img


def masked_tile(mask, paint):
    """A tile laid over the ground where the mask's corners are set (TL TR BL BR), its edge
    softened with noise; paint(x, y, f) gives the pixel at coverage f, clear elsewhere."""
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            w = weights(x, y)
            f = sum(wi for wi, k in zip(w, mask) if k)
            f += (edge_noise(x + 5, y + 9) - 0.5) * 0.2 if 0.02 < f < 0.98 else 0
            if f < 0.44:
                continue
            img.set(x, y, paint(x, y, f))
    return img


def overlay_tile(mask, kind):
    """Path or gravel over grass; transparent outside. mask: TL TR BL BR booleans."""
    def paint(x, y, f):
        if kind == 'path':
            if f < 0.5:
                c = 'g'  # trodden grass at the path's edge
            else:
                h = hash2(x, y, 41)
                c = 'e'
                if h < 0.1:
                    c = 'd'
                elif h > 0.93:
                    c = 'y'
                if f < 0.56 and (x + y) % 2 == 0:
                    c = 'd'
        else:  # gravel: pebbles of the rock ramp on dark dirt
            if f < 0.5:
                c = 'N'
            else:
                h = hash2(x // 2, y // 2, 43)
                c = 'K' if h < 0.45 else ('r' if h < 0.75 else 'd')
                if hash2(x, y, 44) < 0.12:
                    c = 'R'
                if (x % 2 == 1 and y % 2 == 1) and h < 0.75:
                    c = 'k'
        return c

    return masked_tile(mask, paint)


def overlay_code(mask):
    return ''.join('1' if m else '0' for m in mask)
