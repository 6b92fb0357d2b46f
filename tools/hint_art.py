#!/usr/bin/env python3
"""Writes assets/art/ui/hints.pxl: the hint book's pictures and the tutorial slides.

Every picture is the game itself: scenes are played through the headless console (accept the
agreement, pick a map, walk, cast...), screenshotted, cut down to the world's own pixels and
finished with the interface's icons where a control is being explained. Run it after the
maps, the angler or the icons change (it needs a built game):

    python3 tools/hint_art.py [build/quillmere]

Frames: hint_<page> (128 x 80) for each picture page, slide_<n> (128 x 80) for the eleven
slides, and hint_unused (1 x 1) for the page numbers the book skips.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pxl_io import read_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
OUT = os.path.join(ASSETS, "art", "ui", "hints.pxl")
W, H = 128, 80

# ---- reading the screenshots ----


def grid_offset(img, s):
    """Where the world's pixels start on the screen: the phase the colour edges agree on."""
    counts = [[0] * s, [0] * s]
    for y in range(0, len(img), 37):
        row = img[y]
        for x in range(1, len(row)):
            if row[x] != row[x - 1]:
                counts[0][x % s] += 1
    for x in range(0, len(img[0]), 41):
        for y in range(1, len(img)):
            if img[y][x] != img[y - 1][x]:
                counts[1][y % s] += 1
    return counts[0].index(max(counts[0])), counts[1].index(max(counts[1]))


def cut(img, s, cx, cy, w=W, h=H):
    """A w x h picture of the scene's own pixels, centred near screen point (cx, cy)."""
    ox, oy = grid_offset(img, s)
    x0 = ox + ((cx - w * s // 2 - ox) // s) * s
    y0 = oy + ((cy - h * s // 2 - oy) // s) * s
    x0 = max(ox, min(x0, len(img[0]) - w * s))
    y0 = max(oy, min(y0, len(img) - h * s))
    return [[img[y0 + j * s + s // 2][x0 + i * s + s // 2] + (255,) for i in range(w)]
            for j in range(h)]


# ---- the interface's own art ----


def read_pxl(rel):
    frames, palette, name, rows = {}, {".": None}, None, []
    for line in open(os.path.join(ASSETS, rel), encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line == "palette":
            continue
        if line.startswith("frame "):
            if name:
                frames[name] = rows
            name, rows = line.split()[1], []
            continue
        if name is None or (len(line) > 2 and line[1] == " " and line[2] == "#"):
            if len(line) > 2 and line[1] == " ":
                ch, col = line[0], line[2:].split()[0]
                palette[ch] = None if col == "transparent" else col
            continue
        rows.append([rgba(palette[c]) for c in line])
    if name:
        frames[name] = rows
    return frames


def rgba(col):
    if col is None:
        return None
    c = col.lstrip("#")
    return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), int(c[6:8], 16) if len(c) == 8 else 255)


def paste(pic, sprite, x, y, scale=1):
    for j, row in enumerate(sprite):
        for i, c in enumerate(row):
            if c is None or c[3] == 0:
                continue
            for dy in range(scale):
                for dx in range(scale):
                    px, py = x + i * scale + dx, y + j * scale + dy
                    if 0 <= px < len(pic[0]) and 0 <= py < len(pic):
                        pic[py][px] = c[:3] + (255,)


OUTLINE, PAPER, WOOD = (0x2B, 0x1D, 0x2E, 255), (0xF2, 0xE3, 0xC2, 255), (0x8A, 0x6A, 0x3A, 255)


def arrow(pic, x, y, length, direction):
    """A parchment arrow with the outline colour around it: a swipe or a walk."""
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    pts = set()
    for k in range(length):
        cx, cy = x + dx * k, y + dy * k
        for w in (-1, 0, 1):
            pts.add((cx + dy * w, cy + dx * w))
    hx, hy = x + dx * length, y + dy * length
    for k in range(5):
        for w in range(-4 + k, 5 - k):
            pts.add((hx + dx * k + dy * w, hy + dy * k + dx * w))
    for (px, py) in pts:
        for ox in (-1, 0, 1):
            for oy in (-1, 0, 1):
                q = (px + ox, py + oy)
                if q not in pts and 0 <= q[0] < len(pic[0]) and 0 <= q[1] < len(pic):
                    pic[q[1]][q[0]] = OUTLINE
    for (px, py) in pts:
        if 0 <= px < len(pic[0]) and 0 <= py < len(pic):
            pic[py][px] = PAPER


def frame_box(pic, x, y, w, h, fill=PAPER):
    for j in range(h):
        for i in range(w):
            edge = i in (0, w - 1) or j in (0, h - 1)
            pic[y + j][x + i] = OUTLINE if edge else fill


# ---- playing the scenes ----

START = """call AcceptPrivacyPolicyAndTermsOfService
set completedTutorial true
set exp 1000
set gold 500
set clickDelay 100
"""

SHORE_CAST = """key down Space
step 1
key up Space
step 20
key down Space
step 1
key up Space
mouse down 640 360
step 1
""" + "mouse move 640 260\nstep 1\nmouse move 640 460\nstep 1\n" * 3 + "mouse up 640 460\n"

SUNNY = """set weatherState 0
call SetWeather
step 30
call SetTextPhrasesState 0
step 2
"""

SCENES = {
    # Forest Pond from the shore: walking, aiming, the strokes, the fly out on the water.
    "shore": ("1280x720", "desktop", START + """call SwitchToLevel "Forest Pond"
step 5
""" + SUNNY + """move Player 2.4 1.6
key down D
step 18
screenshot {d}/walk.png
key up D
key down W
step 2
key up W
move Player 3.0 1.4
step 30
screenshot {d}/shore.png
key down Space
step 1
key up Space
step 20
mouse move 560 200
step 3
screenshot {d}/aim.png
mouse move 640 200
step 3
key down Space
step 1
key up Space
mouse down 640 360
step 1
mouse move 640 260
step 1
mouse move 640 460
step 1
mouse move 640 260
step 1
screenshot {d}/stroke.png
mouse move 640 460
step 1
mouse move 640 260
step 1
mouse move 640 460
step 1
mouse up 640 460
step 14
screenshot {d}/flying.png
call ChangeGUIState 0
step 60
screenshot {d}/splash.png
step 240
screenshot {d}/wait.png
"""),
    # The same cast with a fish set on it and played part of the way in (a fish that does not
    # pull, held at the middle of the gauge): the rod held up by a press high on the screen.
    "fight": ("1280x720", "desktop", START + """call SwitchToLevel "Forest Pond"
step 5
""" + SUNNY + """move Player 3.0 1.4
step 30
""" + SHORE_CAST + """step 150
move LiveFish#0 3.0 2.0
call LiveFish#0.ChangeAIState 70
set SwipedUpFishCanHookCounter 0
step 1
set LiveFish#0.fishDifficultyMutliplier 0
set LiveFish#0.maxFatigue 100000
set fishFatigue 30000
set tension 50
step 300
mouse down 900 650
step 2
set tension 50
step 1
screenshot {d}/fight.png
mouse up 900 650
"""),
    "rain": ("1280x720", "desktop", START + """call SwitchToLevel "Beaver Pond"
step 5
set weatherState 2
call SetWeather
step 60
screenshot {d}/rain.png
"""),
    "pine": ("1280x720", "desktop", START + """call SwitchToLevel "Pine Creek"
step 40
""" + SUNNY + """screenshot {d}/pine.png
"""),
    "alpine": ("1280x720", "desktop", START + """call SwitchToLevel "Alpine Lake"
step 40
""" + SUNNY + """screenshot {d}/alpine.png
"""),
    "rocky": ("1280x720", "desktop", START + """call SwitchToLevel "Rocky Canyon"
step 40
""" + SUNNY + """screenshot {d}/rocky.png
"""),
}


def play(binary, tmp):
    shots = {}
    for name, (screen, platform, script) in SCENES.items():
        path = os.path.join(tmp, name + ".txt")
        with open(path, "w") as f:
            f.write(script.format(d=tmp) + "quit\n")
        subprocess.run([binary, "--headless", "--seed", "7", "--screen", screen, "--platform",
                        platform, "--data-dir", tmp, "--script", path], check=True,
                       stdout=subprocess.DEVNULL)
    for f in os.listdir(tmp):
        if f.endswith(".png"):
            shots[f[:-4]] = read_png(os.path.join(tmp, f))
    return shots


# ---- writing the .pxl ----

CHARS = [c for c in "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
         "!$%&()*+,-/:;<=>?@[]^_{|}~"]


def quantize(pic):
    """At most len(CHARS) colours: the commonest kept, the rest drawn in their nearest."""
    count = {}
    for row in pic:
        for c in row:
            count[c[:3]] = count.get(c[:3], 0) + 1
    keep = sorted(count, key=lambda c: -count[c])[:len(CHARS)]
    nearest = {}
    for c in count:
        nearest[c] = c if c in keep else min(
            keep, key=lambda k: sum((a - b) ** 2 for a, b in zip(c, k)))
    return [[nearest[c[:3]] for c in row] for row in pic]


def write(frames):
    out = ["# The hint book's pictures (hint_<page>) and the tutorial slides (slide_<n>), cut",
           "# from the game's own scenes. Written by tools/hint_art.py.", ""]
    for name, pic in frames:
        pic = quantize(pic)
        colours = sorted({c for row in pic for c in row})
        key = {c: CHARS[i] for i, c in enumerate(colours)}
        out.append("palette")
        out += ["%s #%02x%02x%02x" % (key[c], *c) for c in colours]
        out.append("frame " + name)
        out += ["".join(key[c] for c in row) for row in pic]
        out.append("")
    out += ["frame hint_unused", "."]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "quillmere")
    icons = read_pxl("art/ui/icons.pxl")
    fishing = read_pxl("art/ui/fishing.pxl")
    joystick = read_pxl("art/ui/joystick.pxl")
    tutorial = read_pxl("art/ui/tutorial.pxl")
    with tempfile.TemporaryDirectory() as tmp:
        shots = play(binary, tmp)
    S = 6  # screen pixels per world pixel at 720 lines

    def world(shot, cx=640, cy=380):
        return cut(shots[shot], S, cx, cy)

    def with_(pic, *marks):
        for m in marks:
            m(pic)
        return pic

    icon = lambda name, x, y, s=1, src=icons: (lambda p: paste(p, src[name], x, y, s))
    arr = lambda x, y, n, d: (lambda p: arrow(p, x, y, n, d))

    def tension(p):
        paste(p, fishing["tension_bar"], 4, 8, 1) if len(fishing["tension_bar"]) <= 72 else None
        bar = fishing["tension_bar"]
        step = max(1, len(bar) // 64)
        paste(p, [row for row in bar[::step]], 6, 8)
        paste(p, fishing["tension_slider"], 2, 8 + 64 // 2 - len(fishing["tension_slider"]) // 2)

    def rod_position(p):
        """Where a press lands picks the rod: the picture stands for the screen, its top and
        bottom quarters marked off, each with its band of the game's rod strip; the finger
        holds the top one, so the rod is up and that band is lit."""
        for y in (H // 4, H - H // 4):
            for x in range(28, 110):
                if x % 6 < 3:
                    p[y][x] = PAPER if x % 6 else OUTLINE
        for kind, y in (("up", 2), ("level", 32), ("down", 62)):
            paste(p, fishing["band_mini_" + kind + ("_lit" if kind == "up" else "")], 113, y)
        paste(p, tutorial["finger_tap_1"], 84, 0)
        # holding raises the tension, letting go lowers it
        paste(p, tutorial["tension_arrow_up"], 6, 0)
        paste(p, tutorial["tension_arrow_down"], 6, H - 16)

    pages = {
        3: with_(world("wait", 600, 420), icon("fish", 92, 44, 2)),
        4: with_(world("shore"), icon("star", 8, 8, 2), icon("coin", 88, 8, 2)),
        5: with_(world("walk"), arr(40, 64, 14, "right")),
        11: world("aim", 530, 330),
        12: with_(world("stroke", 530, 330), arr(100, 58, 12, "up"), arr(110, 30, 12, "down")),
        13: world("flying", 530, 330),
        20: with_(world("rain"), icon("book", 8, 8, 2)),
        21: with_(world("splash", 600, 450), icon("fly", 56, 20, 2)),
        30: with_(world("shore"), icon("bag", 8, 8, 2), icon("coin", 44, 8, 2)),
        31: with_(world("shore"), icon("coin", 8, 8, 2), icon("star", 44, 8, 2)),
        32: with_(world("pine"), icon("boots", 8, 8, 2)),
        33: with_(world("alpine"), icon("flashlight", 8, 8, 2), icon("coat", 44, 8, 2)),
        40: with_(world("wait", 600, 450), icon("bag", 8, 8, 2), icon("fly", 44, 8, 2),
                  icon("fly_wet", 80, 8, 2)),
        41: with_(world("splash", 600, 450), icon("fly", 8, 8, 2)),
        42: with_(world("wait", 600, 450), icon("fly_wet", 8, 8, 2)),
        43: with_(world("wait", 640, 330), icon("streamer", 8, 8, 2)),
        44: with_(world("rocky"), icon("trophy", 8, 8, 2), icon("fish", 44, 8, 2)),
        50: with_(world("shore"), icon("keys", 8, 8, 2), icon("map", 88, 8, 2)),
        51: with_(world("walk"), icon("rod", 100, 52, 1), arr(20, 60, 10, "right")),
        52: with_(world("aim", 530, 330), arr(104, 70, 14, "up")),
        53: with_(world("walk"), icon("keys", 8, 8, 2), arr(44, 64, 14, "right")),
        54: with_(world("stroke", 530, 330), arr(104, 40, 14, "down")),
        57: with_(world("pine"), icon("map", 8, 8, 2)),
        58: with_(world("alpine"), icon("lock", 8, 8, 2), icon("star", 44, 8, 2)),
        60: with_(world("wait", 600, 450), icon("fish", 96, 8, 2)),
        61: with_(world("wait", 600, 450), arr(104, 70, 20, "up")),
        62: with_(world("fight", 628, 448), tension, rod_position),
    }
    slides = [
        with_(world("shore"), icon("fish", 96, 8, 2)),
        with_(world("walk"), arr(40, 64, 14, "right")),
        world("shore", 640, 330),
        world("aim", 530, 330),
        with_(world("stroke", 530, 330), arr(100, 58, 12, "up"), arr(110, 30, 12, "down")),
        world("wait", 600, 450),
        with_(world("wait", 600, 450), arr(104, 70, 20, "up")),
        with_(world("fight", 628, 448), tension, rod_position),
        with_(world("wait", 600, 420), icon("fish", 92, 44, 2)),
        with_(world("shore"), icon("star", 8, 8, 2), icon("coin", 44, 8, 2)),
        with_(world("pine"), icon("map", 8, 8, 2), icon("bag", 44, 8, 2)),
    ]
    frames = [("hint_%d" % p, pic) for p, pic in sorted(pages.items())]
    frames += [("slide_%d" % i, pic) for i, pic in enumerate(slides)]
    write(frames)
    print("wrote", OUT, "with", len(frames), "pictures")


if __name__ == "__main__":
    main()
