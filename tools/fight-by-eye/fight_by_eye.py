#!/usr/bin/env python3
"""Fights fish the way a player does: by looking at the tension marker on the screen.

Drives the headless game through its console (`--script -`), casts from Forest Pond's south
shore, sets the hook with an upward swipe when a fish strikes, and then holds or lets go of the
press by where the marker is *drawn* (the console's `drawn`: the pixels it puts on the frame),
never by the `tension` field. It sees the marker with a human's delay, and moves the press up
the screen (rod up) when the fish out-pulls the level rod. One line a seed, then a summary.

    tools/fight-by-eye/fight_by_eye.py [--game build/quillmere] [--seeds 11-17] [--delay 12]
"""
import argparse
import collections
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The tests' own cast from Forest Pond's south shore, then a moment for the fly to settle.
with open(os.path.join(HERE, "..", "..", "tests", "data", "scripts", "shore_cast.txt")) as f:
    SETUP = f.read() + "step 60\n"

NETTING, CAUGHT_STATES = 17, (17, 18, 19)
W, H = 1280, 720


class Game:
    def __init__(self, exe, seed):
        self.p = subprocess.Popen(
            [exe, "--headless", "--seed", str(seed), "--screen", f"{W}x{H}", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            bufsize=1)
        self.steps = 0

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        if line.startswith("step"):
            parts = line.split()
            self.steps += int(parts[1]) if len(parts) > 1 else 1

    def ask(self, line):
        self.send(line)
        out = self.p.stdout.readline().strip()
        if not out:
            raise RuntimeError(f"the game said nothing to {line!r}")
        return out

    def get(self, field):
        out = self.ask(f"get {field}")
        return out.split("=", 1)[1]

    def drawn(self, name):
        out = self.ask(f'drawn "{name}"')
        if out == "null":
            return None
        return [float(v) for v in out.strip("[]").split(",")]

    def gauge(self):
        """The gauge's painted tube in window pixels: where a player knows it stands. Its
        labels and cues draw around it, so its own rectangle is taken, not its pixels."""
        return json.loads(self.ask('find "Tension Bar"'))["screenRect"]

    def close(self):
        try:
            self.send("quit")
            self.p.wait(timeout=10)
        except Exception:
            self.p.kill()


def fight(exe, seed, delay, look_every):
    g = Game(exe, seed)
    try:
        for line in SETUP.splitlines():
            if line.strip() and not line.startswith("#"):
                g.send(line)
        if int(g.get("fishingState")) != 13:
            return seed, "no cast", 0, ""
        # Wait for a strike and swipe up, as a player who sees the fish take the fly.
        for _ in range(3 * 3600 // 5):  # a patient player waits three minutes
            g.send("step 5")
            if g.get("SwipeUpToHook") == "true":
                break
        else:
            return seed, "no bite", 0, ""
        g.send(f"mouse down 640 {H // 2 - 60}")
        g.send("step 1")
        g.send(f"mouse move 640 {H // 2 + 60}")
        g.send("step 1")
        g.send(f"mouse up 640 {H // 2 + 60}")
        g.send("step 1")
        hooked_at = g.steps
        bar = None
        seen = collections.deque()  # (step, marker fraction 0 at the foot .. 1 at the top)
        pressing, press_y, lowest_run = False, H // 2, 0
        while True:
            state = int(g.get("fishingState"))
            if state in CAUGHT_STATES:
                return seed, "landed", (g.steps - hooked_at) / 60, ""
            if state != 15:
                phrase = g.get("textPhrasesState")
                why = {"10": "line snapped", "11": "fish threw the hook"}.get(phrase, f"state {state}")
                return seed, "lost", (g.steps - hooked_at) / 60, why
            if bar is None:
                bar = g.gauge()
            marker = g.drawn("Tension Slider")
            if bar and marker:
                mid = marker[1] + marker[3] / 2
                seen.append((g.steps, (mid - bar[1]) / bar[3]))
            # What the player's eyes hand on: the marker as it was `delay` steps ago.
            view = None
            while seen and seen[0][0] <= g.steps - delay:
                view = seen.popleft()[1]
            if view is not None:
                seen.appendleft((g.steps - delay, view))
            if view is not None:
                want = view < 0.5
                # A fish that keeps the marker low while held out-pulls the rod: raise it.
                lowest_run = lowest_run + 1 if (pressing and view < 0.4) else 0
                y = H * 7 // 8 if lowest_run > 20 else H // 2 if view > 0.3 else H * 7 // 8
                if want and not pressing:
                    g.send(f"mouse down 640 {y}")
                    pressing, press_y = True, y
                elif want and pressing and y != press_y:
                    g.send(f"mouse move 640 {y}")
                    press_y = y
                elif not want and pressing:
                    g.send(f"mouse up 640 {press_y}")
                    pressing = False
            elif g.steps - hooked_at < delay:
                # Right after the hook the game says to hold on: do so until the eyes catch up.
                if not pressing:
                    g.send(f"mouse down 640 {H // 2}")
                    pressing, press_y = True, H // 2
            g.send(f"step {look_every}")
            if g.steps - hooked_at > 60 * 300:
                return seed, "still fighting", 300, ""
    finally:
        g.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/quillmere")
    ap.add_argument("--seeds", default="11-17")
    ap.add_argument("--delay", type=int, default=12, help="steps between seeing and acting")
    ap.add_argument("--look-every", type=int, default=2, help="steps between looks")
    a = ap.parse_args()
    lo, _, hi = a.seeds.partition("-")
    seeds = range(int(lo), int(hi or lo) + 1)
    landed = 0
    for seed in seeds:
        s, outcome, secs, why = fight(a.game, seed, a.delay, a.look_every)
        landed += outcome == "landed"
        print(f"seed {s}: {outcome} after {secs:.1f} s {why}".rstrip(), flush=True)
    print(f"fight-by-eye: {landed} of {len(seeds)} landed (delay {a.delay} steps)")
    return 0 if landed >= 1 else 1


if __name__ == "__main__":
    sys.exit(main())
