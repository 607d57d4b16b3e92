#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version's budgets, measured in headless Chromium on this machine:
what the page transfers before the title, with the title's tune (which
follows it) and with every song (each fetched when a level first wants it),
the time from opening the page to the first frame of the title,
and the frame rate by requestAnimationFrame timestamps over 10 s of a level.

  scripts/web_budgets.py [BUILD_WEB]      (after scripts/web.sh)

Prints the figures; checks nothing (the browser test does the checking)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from browser_test import start_game, wait_frames  # noqa: E402
from cdp import Browser, Server  # noqa: E402

LEVEL = "/game/packs/000_tavrick/levels/level3.tvl"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web"))
    server = Server(build)
    b = Browser()
    try:
        b.call("Network.enable")
        b.call("Network.setCacheDisabled", cacheDisabled=True)
        # The key that starts the game comes as soon as the page can take
        # it: the time to the title is the page's own clock at its first frame.
        start_game(b, server.url + "index.html")
        first = b.wait_console(lambda l: l.startswith("tavrick: first frame at"), 1)
        at_title = sum(e["params"].get("encodedDataLength", 0) for e in b.events
                       if e.get("method") == "Network.loadingFinished")
        # The title's tune follows the first frame; the other songs come
        # only when a level wants them.
        b.wait_console(lambda l: l.startswith("tavrick: song data/menu-music.ogg arrived"), 120)
        b.pump(0.5)
        with_tune = sum(e["params"].get("encodedDataLength", 0) for e in b.events
                        if e.get("method") == "Network.loadingFinished")
        songs = b.evaluate("Object.values(tavrickSongs).reduce((a, b) => a + b, 0)") or 0
        tune = b.evaluate("tavrickSongs['data/menu-music.ogg']") or 0
        print("transferred before the title:  %.2f MB" % (at_title / 1e6))
        print("transferred with the title's tune: %.2f MB" % (with_tune / 1e6))
        print("every song, if every pack were played: %.2f MB more (%.2f MB in all)"
              % ((songs - tune) / 1e6, (with_tune + songs - tune) / 1e6))
        ready = b.wait_console(lambda l: l.startswith("tavrick: program ready at"), 1)
        print("program loaded and compiled: %s ms; load to the title's first frame: %s ms"
              % (ready.split()[-2] if ready else "?", first.split()[-2] if first else "never"))
        print("machine load (1, 5, 15 min): %.1f %.1f %.1f on %d cores" % (os.getloadavg() + (os.cpu_count(),)))

        # A level played in real time (its countdown, then the clock running).
        start_game(b, server.url + "index.html?arg=--play&arg=" + LEVEL)
        # Past the level's loading and into its countdown.
        wait_frames(b, 120)
        stamps = b.evaluate(
            "new Promise(done => { const t = []; const f0 = Module.tavrickFrames;"
            " function tick(ts) { t.push(ts); if (ts - t[0] < 10000) requestAnimationFrame(tick);"
            " else done([t, Module.tavrickFrames - f0]); } requestAnimationFrame(tick); })",
            await_promise=True)
        times, frames = stamps
        gaps = sorted(b - a for a, b in zip(times, times[1:]))
        span = (times[-1] - times[0]) / 1000.0
        print("frames over %.1f s of a level: %d by requestAnimationFrame (%.1f fps), %d game frames;"
              " median gap %.1f ms, worst %.1f ms"
              % (span, len(times) - 1, (len(times) - 1) / span, frames, gaps[len(gaps) // 2], gaps[-1]))
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    main()
