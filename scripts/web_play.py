#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays levels of the web version in headless Chromium as a player would:
real key presses, in the order and about the gaps of a recorded solution,
on the game's real clock. Saves canvas pictures along the way and prints each level's
result line.

  scripts/web_play.py OUT_DIR SOLUTION... [--build BUILD_WEB]

A SOLUTION is a recorded one from tests/fixtures/replays (its first line
names the level). Looks, checks nothing: the browser test does the checking."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from browser_test import start_game  # noqa: E402
from cdp import Browser, Server  # noqa: E402

KEYS = {"LEFT": ("ArrowLeft", 37), "RIGHT": ("ArrowRight", 39), "UP": ("ArrowUp", 38),
        "DOWN": ("ArrowDown", 40), "B": ("b", 66), "A": ("a", 65), "X": ("x", 88), "Y": ("y", 89)}


DIRECTIONS = ("LEFT", "RIGHT", "UP", "DOWN")


def browser_frames(b, n):
    """Waits n display frames, counted by the page itself: a key held longer
    than the game's 200 ms would repeat its step."""
    b.evaluate("new Promise(done => { let left = %d; const tick = () => (--left <= 0 ? done(true)"
               " : requestAnimationFrame(tick)); requestAnimationFrame(tick); })" % n, await_promise=True)


def solution(path):
    level, events = None, []
    for line in open(path):
        words = [w.strip(",.") for w in line.split()]
        if line.startswith("#"):
            level = next((w for w in words if w.endswith(".tvl")), level)
        elif len(words) == 3:
            events.append((int(words[0]), words[1], words[2] == "down"))
    return level, events


def play(b, url, path, out):
    level, events = solution(path)
    name = level.replace("packs/", "").replace("/levels/", "-").replace(".tvl", "")
    mark = len(b.console)
    start_game(b, url + "index.html?arg=--play&arg=/game/" + level)
    b.wait_console(lambda l: l.startswith("tavrick: first frame at"), 60, mark)
    shot_at = events[len(events) // 2][0]
    shot_taken = False
    last = 1
    tapped = set()
    for i, (frame, key, down) in enumerate(events):
        if i in tapped:
            continue
        # The recorded gaps in the game's 20 ms frames, in the browser's
        # frames (about 60 a second), and never less than two.
        browser_frames(b, max(2, (frame - last) * 6 // 5))
        last = frame
        name_, code = KEYS[key]
        # A direction let go within two frames is tapped, down and up at
        # once: a round trip to the browser on a busy machine can outlast the
        # 200 ms after which a held direction repeats. The game keeps a press
        # that was let go in the same frame until the next.
        up = next((j for j in range(i + 1, len(events))
                   if events[j][1] == key and not events[j][2] and events[j][0] - frame <= 2), None)
        if down and up is not None and key in DIRECTIONS:
            tapped.add(up)
            b.key(name_, code)
        else:
            b.key(name_, code, down=down, up=not down)
        if not shot_taken and frame >= shot_at:
            b.screenshot(os.path.join(out, name + "-playing.png"))
            shot_taken = True
    result = b.wait_console(lambda l: l.startswith("result:"), 120, mark)
    b.screenshot(os.path.join(out, name + "-end.png"))
    print("%s: %s" % (level, result))


def main():
    args = sys.argv[1:]
    build = os.path.join(here, "..", "build-web")
    if "--build" in args:
        i = args.index("--build")
        build = args[i + 1]
        del args[i:i + 2]
    out = os.path.abspath(args[0])
    os.makedirs(out, exist_ok=True)
    server = Server(os.path.abspath(build))
    b = Browser()
    try:
        for path in args[1:]:
            play(b, server.url, path, out)
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    main()
