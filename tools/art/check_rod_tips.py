"""Checks that the rod tip of the waiting and fight poses is where the game draws the line from,
and that assets/art/angler/angler.pxl holds the frames the generator makes now.

    python3 tools/art/check_rod_tips.py        (exit 1 and a list of faults otherwise)

The offsets are the game's, in world units from the angler's position (100 pixels a unit)."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import angler_fishing as af

# facing: (fight level, fight up, fight down, waiting for a bite)
LINE_ANCHORS = {
    'up': ((0.141, 0.4148), (0.075, 0.418), (0.279, 0.1709), (0.2352, 0.3518)),
    'down': ((-0.1101, 0.435), (-0.05932, 0.455), (-0.1941, 0.0399), (-0.1183, 0.0066)),
    'left': ((-0.18, 0.42), (-0.11, 0.42), (-0.26, 0.22), (-0.27, 0.11)),
    'right': ((0.18, 0.42), (0.11, 0.42), (0.26, 0.22), (0.27, 0.11)),
}
POSES = ('fightlevel', 'fightup', 'fightdown', 'wait')
PXL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art', 'angler', 'angler.pxl')


def tip_offset(img, pivot):
    """Centre of the marked tip pixel, in pixels from the pivot (y up); None without one."""
    found = [(x, y) for y in range(img.h) for x in range(img.w) if img.px[y][x] == af.TIP]
    if len(found) != 1:
        return None
    x, y = found[0]
    return x + 0.5 - pivot[0], (img.h - 1 - y) + 0.5 - pivot[1]


def read_pxl(path):
    frames, name, rows = {}, None, []
    for line in open(path):
        line = line.strip()
        if line.startswith('frame '):
            if name:
                frames[name] = rows
            # The pivot is part of the frame: a stale one would move the tip as surely.
            name, rows = line.split()[1], [line.split('pivot')[-1].split() if 'pivot' in line else None]
        elif name and line and not line.startswith('#'):
            rows.append(line)
    if name:
        frames[name] = rows
    return frames


def faults():
    out = []
    raw = {name: (img, pv) for name, img, pv in af.raw_frames()}
    for facing, anchors in LINE_ANCHORS.items():
        for pose, (wx, wy) in zip(POSES, anchors):
            for k in (0, 1):  # both frames of the loop: the line must not jump
                name = f'{pose}_{facing}_{k}'
                if name not in raw:
                    out.append(f'{name}: no such frame')
                    continue
                tip = tip_offset(*raw[name])
                if tip is None:
                    out.append(f'{name}: no single rod tip pixel')
                elif abs(tip[0] - wx * 100) > 1 or abs(tip[1] - wy * 100) > 1:
                    out.append(f'{name}: tip at ({tip[0]:.1f}, {tip[1]:.1f}) px, the line starts at '
                               f'({wx * 100:.1f}, {wy * 100:.1f})')
    committed = read_pxl(PXL)
    for name, img, pv in af.frames():
        if committed.get(name) != [[str(v) for v in pv]] + img.rows():
            out.append(f'{name}: angler.pxl differs from the generator (run tools/art/build.py)')
    return out


if __name__ == '__main__':
    bad = faults()
    for f in bad:
        print(f)
    print(f'{len(bad)} faults' if bad else 'rod tips: all 32 frames on the line anchors')
    sys.exit(1 if bad else 0)
