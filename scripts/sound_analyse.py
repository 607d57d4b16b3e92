#!/usr/bin/env python3
"""Judges a capture of SDL's disk audio driver (16-bit little-endian stereo,
44.1 kHz) the way a listener would: peak level and samples at full scale,
the largest sample steps against the steps around them (a click), and the
onsets of sound effects against the mixer frame at which the game asked for
them (the lines of --sound-log).

usage: sound_analyse.py CAPTURE.raw [SOUND.log]
"""
import array
import bisect
import sys

RATE = 44100
WIN = 128  # frames per level window of the onset detector


def read(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a[0::2], a[1::2]


def ms(frames):
    return frames * 1000.0 / RATE


def main():
    left, right = read(sys.argv[1])
    n = len(left)
    print(f"capture: {n} frames, {n / RATE:.1f} s")

    peak = max(max(left), -min(left), max(right), -min(right)) if n else 0
    full = sum(1 for x in left if x >= 32767 or x <= -32767) + sum(
        1 for x in right if x >= 32767 or x <= -32767)
    print(f"peak: {peak} ({100.0 * peak / 32767:.1f}% of full scale), samples at full scale: {full}")

    # Steps between neighbouring samples; a click is a step far larger than
    # the ones around it.
    steps = [max(abs(left[i] - left[i - 1]), abs(right[i] - right[i - 1])) for i in range(1, n)]
    order = sorted(range(len(steps)), key=lambda i: steps[i], reverse=True)
    shown = []
    for i in order:
        if len(shown) == 5:
            break
        if any(abs(i - j) < RATE // 10 for j in shown):
            continue
        shown.append(i)
        lo, hi = max(0, i - RATE // 2), min(len(steps), i + RATE // 2)
        around = sorted(steps[lo:i - 50] + steps[i + 50:hi])
        typical = around[int(len(around) * 0.99)] if around else 0
        ratio = steps[i] / typical if typical else float("inf")
        print(f"step {steps[i]:6d} at {ms(i + 1) / 1000:7.3f} s: {ratio:.2f} x the 99th percentile "
              f"step within 0.5 s ({typical})")

    # Onsets: a window much louder than the windows before it.
    level = [max(max(abs(x) for x in left[w:w + WIN]), max(abs(x) for x in right[w:w + WIN]))
             for w in range(0, n - WIN, WIN)]
    onsets = []
    for k in range(4, len(level)):
        before = max(level[k - 4:k])
        if level[k] > 800 and level[k] > 2.0 * before:
            # the first frame of the window above the earlier level
            start = k * WIN
            for i in range(start, start + WIN):
                if max(abs(left[i]), abs(right[i])) > max(before, 400):
                    onsets.append(i)
                    break
    print(f"onsets found: {len(onsets)}")

    if len(sys.argv) < 3:
        return
    plays = []
    buffer = 0
    for line in open(sys.argv[2]):
        f = line.split()
        if len(f) >= 8 and f[0] == "play":
            plays.append((int(f[1]), int(f[5])))
            buffer = int(f[7])
    if not plays:
        print("no effects in the log")
        return
    # The driver writes its own buffer(s) before the mixer's first: the
    # smallest distance from a request to the next onset is that lead.
    dist = []
    for slot, mixed in plays:
        j = bisect.bisect_left(onsets, mixed)
        dist.append(onsets[j] - mixed if j < len(onsets) else None)
    found = sorted(d for d in dist if d is not None)
    lead = found[0] if found else 0
    lead -= lead % buffer if buffer else 0
    late, heard = [], 0
    for d in dist:
        if d is None:
            continue
        lat = d - lead
        if 0 <= lat <= buffer + WIN:
            heard += 1
            late.append(lat)
    print(f"effects asked for: {len(plays)} (mixer buffer {buffer} frames, {ms(buffer):.1f} ms; "
          f"driver lead {lead} frames)")
    if late:
        late.sort()
        print(f"effects whose onset falls in the first buffer mixed after the request: {heard} "
              f"({100.0 * heard / len(plays):.0f}%), request to onset: median {ms(late[len(late) // 2]):.1f} ms, "
              f"max {ms(late[-1]):.1f} ms")
    # Two requests in one buffer start on the same sample: count the pairs.
    same = sum(1 for a, b in zip(plays, plays[1:]) if a[1] == b[1])
    print(f"requests sharing a mixer buffer with the one before (start together): {same}")
    ticks = [m for s, m in plays if s == 7]
    if ticks:
        gaps = sorted(ms(b - a) for a, b in zip(ticks, ticks[1:]))
        print(f"time tally: {len(ticks)} ticks, spacing {gaps[0]:.1f} to {gaps[-1]:.1f} ms" if gaps else "")


if __name__ == "__main__":
    main()
