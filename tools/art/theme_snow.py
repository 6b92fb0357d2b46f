"""Snow ground, snowy shores and snow-capped props for the alpine maps.

    python3 tools/art/theme_snow.py [ASSET_DIR]   (writes art/tiles/snow.pxl for every code)

Land is fresh snow lit from the top-left: white with cool blue hollows. A shore runs from
snow over a rim of dark wet gravel into the same water as the grass maps, so the lake reads
as the same water. The tile names follow terrain.pxl (t<TL><TR><BL><BR> for shores) so a map
builder can swap the sheet without renaming anything."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art, props, terrain
from art import Img, PeriodicNoise, hash2

SHEET = 'art/tiles/snow.pxl'
T = terrain.T
VARIANTS = 5
drift_noise = PeriodicNoise(53)
edge_noise = PeriodicNoise(11)


def snow_pixel(x, y, variant):
    n = drift_noise(x + variant * 5, y + variant * 3)
    c = '4'
    if n < 0.28:
        c = 'C'  # the cool shade of a drift's lee side
    elif n < 0.34 and (x + y) % 2 == 0:
        c = 'C'
    if variant == 1:  # wind ripples: a shaded line with a lit crest above it
        for ry in (4, 11):
            off = (x // 4) % 2
            if y == ry + off:
                c = 'C'
            elif y == ry + off + 1 and x % 4 == 1:
                c = 'Q'
    if variant == 2:  # dry grass poking through
        for gx, gy in ((4, 6), (11, 12), (13, 4)):
            if (x, y) in ((gx, gy), (gx - 1, gy - 1), (gx + 1, gy - 2)):
                c = 'H' if (x + y) % 2 else 'h'
            elif (x, y) == (gx, gy + 1):
                c = 'C'
    if variant == 3:  # a pebble half buried
        for gx, gy in ((6, 9),):
            if (x - gx) ** 2 + (y - gy) ** 2 * 2 <= 3:
                c = 'r' if x - gx < 0 and y <= gy else 'K'
            elif (x - gx) ** 2 + (y - gy - 1) ** 2 * 2 <= 4 and y > gy:
                c = 'C'
    if variant == 4:  # tracks of a small animal
        for k in range(3):
            tx, ty = 3 + k * 5, 4 + (k % 2) * 6
            if (x, y) in ((tx, ty), (tx + 1, ty + 1)):
                c = 'Q'
    return c


def snow_tile(variant):
    img = Img(T, T)
    for y in range(T):
        for x in range(T):
            img.set(x, y, snow_pixel(x, y, variant))
    return img


def shore_tile(code, frame, variant=0):
    """As the grass shore, with snow on the land and a wet gravel rim at the water."""
    img = terrain.shore_tile(code, frame, variant)
    cls = [int(ch) for ch in code]
    for y in range(T):
        for x in range(T):
            w = terrain.weights(x, y)
            fw = sum(wi for wi, k in zip(w, cls) if k >= 1)
            n = (edge_noise(x, y) - 0.5) * 0.24
            fw += n if 0.02 < fw < 0.98 else 0
            if fw >= 0.5:
                continue
            if fw > 0.44:
                c = 'k'  # wet gravel at the waterline
            elif fw > 0.33:
                c = 'K' if hash2(x, y, 5) < 0.6 else ('r' if hash2(x, y, 6) < 0.5 else 'k')
            elif fw > 0.27:
                c = 'C' if hash2(x, y, 8) < 0.6 else 'r'  # snow thinning over the stones
            else:
                c = snow_pixel(x, y, 0)
            img.set(x, y, c)
    return img


def snow_capped(img, depth=3):
    """Lays snow on every upward-facing edge of a sprite's foliage or rock: thickest right
    under the edge, on the lit left side."""
    out = Img(img.w, img.h)
    out.px = [r[:] for r in img.px]
    for y in range(img.h):
        for x in range(img.w):
            c = img.get(x, y)
            if c in '.o_~=' or c in 'bBtT':
                continue
            d = next((k for k in range(1, depth + 1) if img.get(x, y - k) in '.o'), None)
            if d is None:
                continue
            lit = x < img.w * 0.55
            if d == 1 or (d == 2 and lit):
                out.set(x, y, '4')
            elif d == 2 or (d == 3 and hash2(x, y, 4) < (0.7 if lit else 0.35)):
                out.set(x, y, 'C')
    return out


def snowy_pine(seed):
    img, pv = props.pine(seed)
    return snow_capped(img), pv


def snowy_rock(w, h, seed):
    img, pv = props.rock(w, h, seed)
    return snow_capped(img), pv


def cornice(img, seed):
    """A deep snow cornice over a rock face's top edge, instead of the grass lip; moss on
    the stones becomes snow too."""
    swap = {'n': '4', 'm': '4', 'N': 'C'}
    for y in range(img.h):
        for x in range(img.w):
            img.set(x, y, swap.get(img.get(x, y), img.get(x, y)))
    for x in range(img.w):
        for yy in range(0, 2 + int(hash2(x // 3, 1, seed) * 3)):
            if img.get(x, yy) not in '.':
                img.set(x, yy, '4' if yy < 2 else 'C')
    return img


def snow_cliff(w, h, seed):
    img, pv = props.cliff(w, h, seed)
    return cornice(snow_capped(img), seed), pv


def cave_mouth():
    """A rock face with a dark opening at its foot; pivot at the middle of the threshold."""
    w, h = 64, 44
    img, _ = props.cliff(w, h, 731)
    img = cornice(snow_capped(img), 9)
    cx0, top, foot = w / 2, 14, h - 1
    for y in range(top, foot + 1):
        for x in range(w):
            dx = (x + 0.5 - cx0) / 12.5
            dy = (y + 0.5 - foot) / (foot - top)
            if dx * dx + dy * dy <= 1:
                rim = dx * dx + dy * dy > 0.78
                img.set(x, y, 'k' if rim and dx < 0 else ('o' if not rim else 'K'))
    for y in range(top + 3, foot):  # the faint floor going in
        for x in range(w):
            if abs(x + 0.5 - cx0) < 4 - (foot - y) * 0.15 and y > foot - 9 and img.get(x, y) == 'o':
                img.set(x, y, 'k' if (x + y) % 3 == 0 else 'o')
    return img, (w // 2, 0)


FRAME_PROPS = (
    [(f'snowy_pine_{k}', lambda k=k: snowy_pine(200 + k)) for k in range(3)]
    + [(f'snowy_rock_{k}', lambda k=k: snowy_rock(24, 17, 420 + k)) for k in range(2)]
    + [(f'snowy_rock_medium_{k}', lambda k=k: snowy_rock(14, 10, 410 + k)) for k in range(2)]
    + [(f'snow_cliff_{k}', lambda k=k: snow_cliff(70, 36, 640 + k)) for k in range(3)]
    + [('cave_mouth', cave_mouth)])


def write(path, codes):
    """codes: the shore codes a map uses, each 'TLTRBLBR' plus an optional water variant."""
    frames = [(f'snow_{v}', snow_tile(v), None) for v in range(VARIANTS)]
    for code in sorted(codes):
        v = ' bcd'.index(code[4]) if len(code) > 4 else 0
        for k in range(terrain.FRAMES):
            frames.append((f't{code}_{k}', shore_tile(code[:4], k, v), None))
    for name, make in FRAME_PROPS:
        img, pv = make()
        frames.append((name, img, pv))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    art.write_pxl(path, 'Snow ground (snow_<variant>), snowy shores and water named\n'
                  't<TL><TR><BL><BR> by the class of their corners (0 land, 1 shallow, 2 deep),\n'
                  'four frames each, and snow-capped pines, rocks and the alpine cave mouth.', frames)


if __name__ == '__main__':
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
    everything = {f'{a}{b}{c}{d}' for a in '012' for b in '012' for c in '012' for d in '012'} - {'0000'}
    write(os.path.join(root, SHEET), everything | {'2222b', '2222c', '2222d', '1111b', '1111c', '1111d'})
