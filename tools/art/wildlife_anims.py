"""The bigfoot's walk and its glances, around the hand-drawn standing frame.

    python3 tools/art/wildlife_anims.py [ASSET_DIR]

Writes assets/world/bigfoot.pxl and bigfoot.controller.json. The front and back views are the
standing frame with its arms and legs moved a pixel at a time, so the walk keeps its look;
the side view is built from parts in the same colours and mirrored for the left."""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import Img, from_rows
from animator import FACINGS, state, write_controller

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

PALETTE = [('o', '#2b1d2e'), ('b', '#4a2e1e'), ('B', '#6b4a2e'), ('h', '#8a5a32'), ('f', '#b07a3a'),
           ('e', '#f4f1e8')]
PIVOT = (8, 0)  # between the feet, on the bottom row

STAND = ["......oooo......",
         ".....obBBbo.....",
         "....obBhhBbo....",
         "....obffffbo....",
         "....obfefeBo....",
         "....obffffbo....",
         "...oobBffBboo...",
         "..obBBbbbbBBbo..",
         ".obBhBBbbBBhBbo.",
         ".obBhBBbbBBhBbo.",
         "obBhBbBbbBbBhBbo",
         "obBhbbBbbBbbhBbo",
         "obBbobBbbBbobBbo",
         "obfo.obBBbo.ofbo",
         ".oo..obBBbo..oo.",
         ".....obBBbo.....",
         "....obbBBbbo....",
         "....obBoobBo....",
         "....obBoobBo....",
         "....obBoobBo....",
         "...obBBoobBBo...",
         "...offfooofffo..",
         "...oooo..oooo..."]


def copy(rows):
    return [list(r) for r in rows]


def shift(px, x0, x1, y0, y1, dy):
    """Moves the block of columns x0..x1, rows y0..y1 by dy rows; what it uncovers is cleared
    (moving down) or keeps the row above it (moving up leaves the limb's top in place)."""
    block = [px[y][x0:x1 + 1] for y in range(y0, y1 + 1)]
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if dy > 0 and y < y0 + dy:
                continue  # the limb stretches: its top stays
            px[y][x] = '.'
    for k, row in enumerate(block):
        y = y0 + k + dy
        if 0 <= y < len(px):
            for x, c in zip(range(x0, x1 + 1), row):
                if c != '.' or dy < 0:
                    px[y][x] = c


def img_of(px):
    return from_rows([''.join(r) for r in px])


# Head rows of the views that are not the standing front: the back of the head, and the head
# turned to glance aside.
BACK_HEAD = {3: "....obBhhBbo....", 4: "....obBhBBbo....", 5: "....obBBBbbo....",
             6: "...oobBBBBboo..."}
GLANCE_HEAD = {3: "....obBffffo....", 4: "....obBfefeo....", 5: "....obBffffo...."}
OVER_SHOULDER = {3: "....obBhhBfo....", 4: "....obBhBfeo....", 5: "....obBBBffo...."}


def end_on(view, step=None, head=None):
    """view 'down' (towards us, the standing frame) or 'up' (walking away). step 0 and 2 lift
    one foot and swing the arms, 1 and 3 pass with the feet together."""
    px = copy(STAND)
    if view == 'up':
        for y, r in BACK_HEAD.items():
            px[y] = list(r)
    for y, r in (head or {}).items():
        px[y] = list(r)
    if step in (0, 2):
        lift_left = step == 0
        # The lifted leg rises a pixel; the arm on its side swings forward (down the picture
        # when it comes towards us), the other one back.
        shift(px, 3, 7, 17, 22, -1) if lift_left else shift(px, 8, 12, 17, 22, -1)
        toward = 1 if view == 'down' else -1
        shift(px, 0, 3, 10, 14, toward if lift_left else -toward)
        shift(px, 12, 15, 10, 14, -toward if lift_left else toward)
    img = img_of(px)
    return img


# The side view, facing right: head, hunched back and chest, without the limbs.
SIDE_BODY = ["................",
             "......bBBb......",
             ".....bBhhBbb....",
             ".....bBhBBbbf...",
             ".....bBBBfeff...",
             ".....bBBBfff....",
             "....bBBBBbff....",
             "...bBhBBBBbb....",
             "..bBhBBBBBBbb...",
             "..bBhBBBBBBbb...",
             "..bhBBBBBBBbb...",
             "..bBBBBBBBBbb...",
             "..bBBBBBBBbb....",
             "...bBBBBBBbb....",
             "...bBBBBBbb.....",
             "....bBBBBb......"]
SIDE_HEAD_TURNED = {1: "......bBBb......", 2: ".....bBhhBb.....", 3: ".....bffffb.....",
                    4: ".....bfefeB.....", 5: ".....bffffb....."}


def limb(img, top, bottom, swing, lift, near, hand, seam=False):
    """A leg (hand False) or an arm from (x, y) at the top to the swing at the bottom, three
    pixels wide, lit on the left; feet and hands in the pale 'f'. seam: an outline where the
    limb lies over the body, so the near arm reads against the fur."""
    (x0, y0), y1 = top, bottom - lift
    ramp = ('h', 'B', 'b') if near else ('B', 'b', 'b')
    mine = set()
    for y in range(y0, y1 + 1):
        t = (y - y0) / max(1, y1 - y0)
        x = round(x0 + swing * t)
        end = y >= y1 - (1 if hand else 0)
        for dx, c in zip((-1, 0, 1), ramp):
            mine.add((x + dx, y))
            img.set(x + dx, y, ('f' if near else 'h') if end else c)
        if end and not hand:
            mine.add((x + 2, y))
            img.set(x + 2, y, 'f' if near else 'h')  # the toes reach forward
    if seam:
        for (x, y) in mine:
            for a, b in ((1, 0), (-1, 0), (0, 1)):
                n = (x + a, y + b)
                if y > y0 + 1 and n not in mine and img.get(*n) not in '.o':
                    img.set(*n, 'o')


def side(step=None, head=None):
    """Facing right. step 0 and 2 stride (the near leg ahead, then behind), 1 and 3 pass
    with one foot lifted; the arms swing against the legs and the body dips on the stride."""
    legs = {None: ((1, 0), (-1, 0)), 0: ((2, 0), (-2, 0)), 1: ((0, 0), (0, 2)),
            2: ((-2, 0), (2, 0)), 3: ((0, 2), (0, 0))}[step]
    arms = {None: (0, 0), 0: (-3, 3), 1: (-1, 1), 2: (3, -3), 3: (1, -1)}[step]
    bob = 1 if step in (0, 2) else 0
    img = Img(16, 23)
    limb(img, (9, 8 + bob), 15 + bob, arms[1], 0, False, True)      # far arm
    limb(img, (8, 15 + bob), 21, legs[1][0], legs[1][1], False, False)  # far leg
    rows = list(SIDE_BODY)
    for y, r in (head or {}).items():
        rows[y] = r
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            if c != '.' and y + bob < 23:
                img.set(x, y + bob, c)
    limb(img, (6, 15 + bob), 21, legs[0][0], legs[0][1], True, False)  # near leg
    limb(img, (6, 8 + bob), 15 + bob, arms[0], 0, True, True, seam=True)  # near arm
    img.outline()
    return img


def frames():
    out = [('stand', from_rows(STAND), PIVOT)]
    right = {'stand': side(), 'look': side(head=SIDE_HEAD_TURNED)}
    right.update({f'walk_{k}': side(k) for k in range(4)})
    out += [('stand_up', end_on('up'), PIVOT), ('stand_left', right['stand'].mirrored(), PIVOT),
            ('stand_right', right['stand'], PIVOT)]
    for k in range(4):
        out += [(f'walk_up_{k}', end_on('up', k), PIVOT), (f'walk_down_{k}', end_on('down', k), PIVOT),
                (f'walk_left_{k}', right[f'walk_{k}'].mirrored(), PIVOT),
                (f'walk_right_{k}', right[f'walk_{k}'], PIVOT)]
    out += [('look_up', end_on('up', head=OVER_SHOULDER), PIVOT),
            ('look_down', end_on('down', head=GLANCE_HEAD), PIVOT),
            ('look_left', right['look'].mirrored(), PIVOT), ('look_right', right['look'], PIVOT)]
    return out


def write_sheet(path):
    lines = ['# The bigfoot: a tall, shaggy figure standing still among the trees (feet at the pivot).',
             '# stand faces us, watching; stand_* and look_* (the head turned) face each way;',
             '# walk_*_0..3 a lumbering stride. The left frames mirror the right (pivot 8 0 on 16).',
             '# Written by tools/art/wildlife_anims.py.',
             'palette'] + [f'{c} {v}' for c, v in PALETTE]
    for name, img, pivot in frames():
        rows = img.rows()
        assert all(ch in 'obBhfe.' for r in rows for ch in r), name
        lines.append(f'frame {name} pivot {pivot[0]} {pivot[1]}')
        lines += rows
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def write_bigfoot():
    write_sheet(os.path.join(ROOT, 'world', 'bigfoot.pxl'))
    sheet, names = 'bigfoot.pxl', ('Up', 'Down', 'Left', 'Right')
    states, transitions = [], []
    # Pause 10 is the bigfoot watching the angler, so it turns to face us whatever its course.
    for moving, label in ((0, 'Walk'), (5, 'Look'), (10, 'Watch')):
        for v, (n, f) in enumerate(zip(names, FACINGS)):
            if moving == 0:
                st = state(f'Walk {n}', sheet, [f'walk_{f}_{k}' for k in range(4)], [0.22, 0.16, 0.22, 0.16])
            elif moving == 5:
                still = 'stand' if f == 'down' else f'stand_{f}'
                st = state(f'Look {n}', sheet, [still, f'look_{f}'], [0.9, 1.4])
            else:
                st = state(f'Watch {n}', sheet, ['stand'], 1.0)
            states.append(st)
            transitions.append({'from': 'any', 'to': st['name'], 'conditions': [
                {'param': 'movingType', 'op': '==', 'value': moving},
                {'param': 'facingDirection', 'op': '==', 'value': v}]})
    write_controller(os.path.join(ROOT, 'world', 'bigfoot.controller.json'),
                     [{'name': 'movingType', 'type': 'int', 'default': 10},
                      {'name': 'facingDirection', 'type': 'int', 'default': 3}],
                     'Watch Right', states, transitions)


if __name__ == '__main__':
    write_bigfoot()
