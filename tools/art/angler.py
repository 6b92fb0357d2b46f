"""The angler: 16 x 24, four facings, idle and walk; pivot at the feet."""
from art import from_rows, Img

DOWN_TOP = [
    "................",
    ".....oooooo.....",
    "....ohhhhhho....",
    "...ohhhhhhhHo...",
    "..oHhhhhhhhHHo..",
    "..ooHHHHHHHHoo..",
    "...osssssssso...",
    "...osossssoso...",
    "...oSssssssSo...",
    "....oSsssSSo....",
    "...ouoJJJJouo...",
    "..ouuoJjjJouuo..",
    "..ouUJJjjJJUuo..",
    "..osoJJJJJJoso..",
    "..oSoJJJJJJoSo..",
    "...oobbhbbbbo...",
    "...oPPPPPPPPo...",
]
UP_TOP = [
    "................",
    ".....oooooo.....",
    "....ohhhhhho....",
    "...ohhhhhhhHo...",
    "..oHhhhhhhhHHo..",
    "..ooHHHHHHHHoo..",
    "...oBBBBBBBBo...",
    "...oBbBBBBbBo...",
    "...oSBBBBBBSo...",
    "....oSSSSSSo....",
    "...ouoJJJJouo...",
    "..ouuJJJJJJuuo..",
    "..ouUJjJJjJUuo..",
    "..osoJJjjJJoso..",
    "..oSoJJJJJJoSo..",
    "...oobbbbbboo...",
    "...oPPPPPPPPo...",
]
FRONT_LEGS = [
    "...oPPPoPPPPo...",
    "...oPPvooPPvo...",
    "...oPPvooPPvo...",
    "...oPPo..oPPo...",
    "...o77o..o77o...",
    "..o777o..o777o..",
    "..ooooo..ooooo..",
]
RIGHT_TOP = [
    "................",
    "......ooooo.....",
    ".....ohhhhho....",
    "....ohhhhhhHo...",
    "...oHhhhhhhhHoo.",
    "...ooHHHHHHHHHo.",
    ".....oBBssssso..",
    ".....oBssssoso..",
    ".....oBSsssssSo.",
    "......oSsssSo...",
    "......oJJuuo....",
    ".....oJJJuuo....",
    ".....oJjJUuo....",
    ".....oJJJoso....",
    ".....oJJJoSo....",
    ".....oobbbbo....",
    ".....oPPPPPo....",
]
SIDE_LEGS = [
    ".....oPPPPo.....",
    ".....oPPvPo.....",
    ".....oPPvPo.....",
    ".....oPPvPo.....",
    ".....o777o......",
    ".....o7777o.....",
    ".....oooooo.....",
]
SIDE_STRIDE = [
    ".....oPPPPo.....",
    "....oPPooPPo....",
    "...oPPo..oPvo...",
    "...oPo....oPo...",
    "..o77o....o77o..",
    "..o777o...o777o.",
    "..ooooo...oooooo",
]
SIDE_STRIDE_B = [
    ".....oPPPPo.....",
    "....oPvooPPo....",
    "...oPvo..oPPo...",
    "...oPo....oPo...",
    "..o77o....o77o..",
    "..o777o...o777o.",
    "..ooooo...oooooo",
]


def compose(top, legs):
    rows = top + legs
    assert len(rows) == 24, len(rows)
    for r in rows:
        assert len(r) == 16, (r, len(r))
    return from_rows(rows)


def lift_half(img, left):
    """Lifts one leg a pixel (the foot leaves the ground) for a walking step."""
    out = from_rows(img.rows())
    xs = range(0, 8) if left else range(8, 16)
    for x in xs:
        for y in range(17, 24):
            out.px[y - 1][x] = img.px[y][x] if y - 1 >= 17 else out.px[y - 1][x]
        out.px[23][x] = '.'
    return out


def swing_hands(img, up_left):
    """Arms swing against the legs: one hand a pixel up, the other a pixel down."""
    out = from_rows(img.rows())
    for (x0, x1, up) in ((2, 5, up_left), (11, 14, not up_left)):
        col = {y: [img.px[y][x] for x in range(x0, x1)] for y in range(12, 16)}
        for y in range(13, 15):
            src = y + 1 if up else y - 1
            for i, x in enumerate(range(x0, x1)):
                if img.px[y][x] in 'sS' or img.px[src][x] in 'sS':
                    out.px[y][x] = col[src][i] if col[src][i] in 'sSuUo' else out.px[y][x]
    return out


def breathe(img):
    """Idle second frame: shoulders and hat a pixel lower."""
    out = Img(16, 24)
    for y in range(24):
        for x in range(16):
            out.px[y][x] = img.px[y][x]
    for y in range(16, 0, -1):
        out.px[y] = list(img.px[y - 1]) if y <= 10 else out.px[y]
    out.px[0] = ['.'] * 16
    return out


def frames():
    out = []
    down = compose(DOWN_TOP, FRONT_LEGS)
    up = compose(UP_TOP, FRONT_LEGS)
    right = compose(RIGHT_TOP, SIDE_LEGS)
    stride_a = compose(RIGHT_TOP, SIDE_STRIDE)
    stride_b = compose(RIGHT_TOP, SIDE_STRIDE_B)
    pivot = (8, 1)
    for name, base in (("down", down), ("up", up)):
        out.append((f"idle_{name}_0", base, pivot))
        out.append((f"idle_{name}_1", breathe(base), pivot))
        out.append((f"walk_{name}_0", swing_hands(lift_half(base, True), True), pivot))
        out.append((f"walk_{name}_1", base, pivot))
        out.append((f"walk_{name}_2", swing_hands(lift_half(base, False), False), pivot))
        out.append((f"walk_{name}_3", base, pivot))
    for name, flip in (("right", False), ("left", True)):
        f = (lambda i: i.mirrored()) if flip else (lambda i: i)
        out.append((f"idle_{name}_0", f(right), pivot))
        out.append((f"idle_{name}_1", f(breathe(right)), pivot))
        out.append((f"walk_{name}_0", f(stride_a), pivot))
        out.append((f"walk_{name}_1", f(right), pivot))
        out.append((f"walk_{name}_2", f(stride_b), pivot))
        out.append((f"walk_{name}_3", f(right), pivot))
    return out
