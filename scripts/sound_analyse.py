#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Judges a capture of SDL's disk audio driver (16-bit little-endian stereo,
44.1 kHz) the way a listener would, against the game's --sound-log:

  peaks    peak level, samples at full scale, and what the mixer's limiter
           did (the log's last line)
  effects  onsets of the effects against the mixer frame at which the game
           asked for them: in which buffer each starts, and requests that
           started on the same sample as the one before (twice as loud)
  music    at every music fade, the largest sample step against the steps
           of the tune before it (a click is a step far above them), and
           the longest silence between one tune and the next

usage: sound_analyse.py peaks|effects|music CAPTURE.raw [SOUND.log]
"""
import array
import bisect
import sys

RATE = 44100


def read(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a[0::2], a[1::2]


def ms(frames):
    return frames * 1000.0 / RATE


def read_log(path):
    events = []
    if not path:
        return events
    for line in open(path):
        f = line.split()
        if "mixed" in f:
            i = f.index("mixed")
            events.append((f[:f.index("tick")], int(f[i + 1]), int(f[i + 3])))
    return events


def lead_of(left, right, events):
    """Frames the driver wrote before the mixer's first buffer: a whole
    number of buffers, the one that puts the most sounds right after the
    requests for them."""
    if not events:
        return 0
    buffer = events[0][2]
    starts = sorted(m for w, m, b in events if w[0] in ("play", "music-in"))
    found = onsets(left, right, threshold=300)

    def fits(lead):
        hits = 0
        for m in starts:
            j = bisect.bisect_left(found, m + lead)
            hits += j < len(found) and found[j] - m - lead <= buffer
        return hits

    return max((k * buffer for k in range(5)), key=fits)


def level(left, right, i):
    return max(abs(left[i]), abs(right[i]))


def peaks(left, right, events):
    n = len(left)
    peak = max(max(left), -min(left), max(right), -min(right)) if n else 0
    full = sum(1 for x in left if x >= 32767 or x <= -32767) + sum(
        1 for x in right if x >= 32767 or x <= -32767)
    print(f"peak: {peak} ({100.0 * peak / 32767:.1f}% of full scale), samples at full scale: {full}")
    for what, m, b in events:
        if what[0] == "end" and len(what) >= 5:
            print(f"mixer: {what[2]} samples of the sum saturated before the limiter, "
                  f"{what[4]} frames turned down by it ({ms(int(what[4])) / 1000:.2f} s)")
        if what[0] == "end" and len(what) >= 9:
            print(f"device: {what[6]} buffers asked for more than two buffers after the one before "
                  f"(underruns on a double-buffered device); longest gap {int(what[8]) / 1000:.1f} ms")


def onsets(left, right, threshold=1500, quiet=64, quiet_frames=220):
    """First frame above threshold after quiet_frames at or below quiet."""
    out = []
    armed, silent = True, 0
    for i in range(len(left)):
        a = level(left, right, i)
        if a <= quiet:
            silent += 1
            if silent >= quiet_frames:
                armed = True
        else:
            silent = 0
        if armed and a > threshold:
            out.append(i)
            armed = False
    return out


def effects(left, right, events):
    lead = lead_of(left, right, events)
    plays = [(int(w[1]), m, b) for w, m, b in events if w[0] == "play"]
    if not plays:
        print("no effects in the log")
        return
    buffer = plays[0][2]
    found = onsets(left, right)
    late, missing = [], 0
    for slot, mixed, b in plays:
        j = bisect.bisect_left(found, mixed + lead)
        if j < len(found) and found[j] - mixed - lead <= b + 64:
            late.append(found[j] - mixed - lead)
        else:
            missing += 1  # overlapping an earlier effect still sounding
    late.sort()
    print(f"effects asked for: {len(plays)}; mixer buffer {buffer} frames ({ms(buffer):.1f} ms); "
          f"the driver's lead {lead} frames")
    if late:
        within = sum(1 for x in late if x <= buffer)
        print(f"  onsets found after silence: {len(late)}; of these {within} start in the first buffer mixed "
              f"after the request (offset into it: median {ms(late[len(late) // 2]):.1f} ms, "
              f"max {ms(late[-1]):.1f} ms)")
    print(f"  requests not found as an onset after silence (an earlier sound still playing): {missing}")
    same = sum(1 for a, b in zip(plays, plays[1:]) if a[1] == b[1])
    print(f"  requests started on the same sample as the one before (no buffer between): {same}")
    ticks = [m for s, m, b in plays if s == 7]
    if len(ticks) > 1:
        gaps = sorted(ms(b - a) for a, b in zip(ticks, ticks[1:]) if b - a < RATE)
        shared = sum(1 for a, b in zip(ticks, ticks[1:]) if a == b)
        print(f"  time tally: {len(ticks)} ticks, {shared} sharing a start with the one before, "
              f"spacing in the output {gaps[0]:.1f} to {gaps[-1]:.1f} ms")


def music(left, right, events):
    n = len(left)
    lead = lead_of(left, right, events)
    steps = [0] + [max(abs(left[i] - left[i - 1]), abs(right[i] - right[i - 1])) for i in range(1, n)]
    fades = [(w, m + lead) for w, m, b in events if w[0] in ("music-in", "music-out")]
    print(f"music events: {len(fades)}")
    if not fades:
        # No log: the largest steps of the whole capture against the tune
        # before each, and the longest silence once the music has begun.
        first = next((i for i in range(n) if level(left, right, i) > 64), n)
        shown = []
        for i in sorted(range(first, n), key=lambda i: steps[i], reverse=True):
            if len(shown) == 3:
                break
            if any(abs(i - j) < RATE // 4 for j in shown):
                continue
            shown.append(i)
            before = sorted(steps[max(first, i - RATE // 2):max(first, i - 64)])
            typical = before[int(len(before) * 0.999)] if before else 0
            print(f"  step {steps[i]} at {ms(i) / 1000:7.3f} s (the tune before: {typical}, ratio "
                  f"{steps[i] / typical if typical else 0:.2f})")
        run = best = 0
        for i in range(first, n):
            run = run + 1 if level(left, right, i) <= 64 else 0
            best = max(best, run)
        print(f"  longest silence after the music began: {ms(best):.1f} ms")
        return
    for k, (what, at) in enumerate(fades):
        if what[0] != "music-out":
            continue
        nxt = next(((w, m) for w, m in fades[k + 1:] if w[0] == "music-in"), None)
        rise = nxt[1] if nxt else at + RATE // 2
        # From the fade-out to the end of the next tune's 500 ms fade-in,
        # against the usual steps of the tune before and the tune after.
        end = min(n, rise + RATE * 6 // 10)
        usual = sorted(steps[max(0, at - RATE // 2):at] + steps[end:min(n, end + RATE // 2)])
        typical = usual[int(len(usual) * 0.999)] if usual else 0
        big = max(range(at, end), key=lambda i: steps[i]) if at < end else at
        run = best = 0
        for i in range(at, end):
            run = run + 1 if level(left, right, i) <= 64 else 0
            best = max(best, run)
        print(f"  fade-out at {ms(at) / 1000:7.3f} s, next tune {ms(rise - at):.0f} ms later: largest step "
              f"{steps[big]} at +{ms(big - at):.0f} ms (the tunes around it: {typical}, ratio "
              f"{steps[big] / typical if typical else 0:.2f}); longest silence {ms(best):.1f} ms")


def main():
    mode, raw = sys.argv[1], sys.argv[2]
    left, right = read(raw)
    events = read_log(sys.argv[3] if len(sys.argv) > 3 else None)
    print(f"{mode}: {len(left)} frames, {len(left) / RATE:.1f} s")
    {"peaks": peaks, "effects": effects, "music": music}[mode](left, right, events)


if __name__ == "__main__":
    main()
