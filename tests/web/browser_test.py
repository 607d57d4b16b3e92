#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in a real browser: build-web/ served on 127.0.0.1, headless
Chromium driven through its DevTools protocol.

  browser_test.py BUILD_WEB DESKTOP_BINARY SOURCE_DIR [OUT_DIR]

Checks that the title screen on the canvas is the desktop's headless
screenshot of the same frame, pixel for pixel; that a recorded solution
replays to the desktop's `result: won`; and that a setting changed in the
Options screen is still there after the page is reloaded. Pictures of what
it saw go to OUT_DIR when given. Every wait has a ceiling and ends on what
the page reported (console lines, frame counts), never on a fixed sleep."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Server, read_png_rgb  # noqa: E402

# Ceilings only: a busy machine may need them, an idle one returns at once.
LOAD_CEILING = 120
RUN_CEILING = 300
TITLE_FRAME = 60
SETTINGS = "/home/web_user/.config/tavrick/settings.ini"

failures = []
checks = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    checks.append(what)
    if not ok:
        failures.append(what)


def served_folder(build_web, source):
    """build-web's files and one recorded solution, in one folder to serve."""
    root = tempfile.mkdtemp(prefix="tavrick-web-")
    for name in os.listdir(build_web):
        os.symlink(os.path.join(build_web, name), os.path.join(root, name))
    shutil.copy(os.path.join(source, "tests/fixtures/replays/000_tavrick/level1.txt"),
                os.path.join(root, "solution.txt"))
    return root


def start_game(b, url):
    """Opens the page and starts the game with a key, as a player would."""
    mark = len(b.console)
    if not b.navigate(url, LOAD_CEILING):
        return False
    if b.wait_console(lambda l: l.startswith("tavrick: program ready"), LOAD_CEILING, mark) is None:
        return False
    b.key("Enter", 13)
    line = b.wait_console(lambda l: l.startswith("tavrick: first frame"), LOAD_CEILING, mark)
    return line is not None


def wait_frames(b, n):
    """Lets the game run n more browser frames (the page counts them)."""
    target = (b.evaluate("Module.tavrickFrames || 0") or 0) + n
    for _ in range(RUN_CEILING * 10):
        if (b.evaluate("Module.tavrickFrames || 0") or 0) >= target:
            return True
        b.pump(0.1)
    return False


def press(b, name, code):
    b.key(name, code, up=False)
    wait_frames(b, 3)
    b.key(name, code, down=False)
    wait_frames(b, 3)


def title_matches_desktop(b, url, desktop, source, out):
    shot = os.path.join(tempfile.mkdtemp(prefix="tavrick-desk-"), "title.png")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([desktop, "--headless", "--fast", "--frames", str(TITLE_FRAME), "--shot",
                    "%d:%s" % (TITLE_FRAME, shot)], cwd=source, env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=RUN_CEILING)
    mark = len(b.console)
    started = start_game(b, url + "?arg=--fast&arg=--frames&arg=%d" % TITLE_FRAME)
    ended = b.wait_console(lambda l: l.startswith("tavrick: ended"), RUN_CEILING, mark)
    check(started and ended is not None, "the title runs %d frames in the browser" % TITLE_FRAME)
    w, h, canvas = b.canvas_rgb()
    dw, dh, want = read_png_rgb(shot)
    if out:
        b.screenshot(os.path.join(out, "web-title.png"))
    differ = sum(1 for i in range(0, min(len(canvas), len(want)), 3) if canvas[i:i + 3] != want[i:i + 3])
    check((w, h) == (dw, dh) and differ == 0,
          "the title on the canvas is the desktop's frame %d (%dx%d vs %dx%d, %d pixels differ)"
          % (TITLE_FRAME, w, h, dw, dh, differ))


def solution_wins(b, url):
    mark = len(b.console)
    started = start_game(b, url + "?replay=solution.txt&arg=--fast&arg=--play"
                         "&arg=/game/packs/000_tavrick/levels/level1.tvl")
    result = b.wait_console(lambda l: l.startswith("result:"), RUN_CEILING, mark)
    check(started and result is not None and result.startswith("result: won"),
          "level 1's recorded solution replays in the browser: %s" % result)


def setting_survives_reload(b, url, out):
    start_game(b, url)
    wait_frames(b, 10)
    read = "Module.FS.analyzePath(%r).exists ? Module.FS.readFile(%r, {encoding: 'utf8'}) : ''" % (
        SETTINGS, SETTINGS)

    def volume(text):
        for line in text.splitlines():
            if line.startswith("soundvol="):
                return line
        return None

    before = volume(b.evaluate(read))
    # Past the title with B (Enter); Options is the menu's third row, and its
    # second row is the sound volume.
    for name, code in (("Enter", 13), ("ArrowDown", 40), ("ArrowDown", 40), ("Enter", 13), ("ArrowDown", 40),
                       ("ArrowLeft", 37), ("ArrowLeft", 37), ("ArrowUp", 38)):
        press(b, name, code)
    if out:
        b.screenshot(os.path.join(out, "web-options.png"))
    press(b, "Enter", 13)  # Exit: the settings are saved
    after = volume(b.evaluate(read))
    check(after is not None and after != before, "the sound volume changed: %s -> %s" % (before, after))
    # Copying into the browser's storage runs behind the game: wait for it
    # to have been asked and given a frame or two to finish.
    wait_frames(b, 10)
    start_game(b, url)
    wait_frames(b, 5)
    again = volume(b.evaluate(read))
    check(again == after, "after a reload the sound volume is still %s (read %s)" % (after, again))


def main():
    build_web, desktop, source = (os.path.abspath(a) for a in sys.argv[1:4])
    out = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[4] else None
    if out:
        os.makedirs(out, exist_ok=True)
    root = served_folder(build_web, source)
    server = Server(root)
    browser = None
    try:
        browser = Browser()
        url = server.url + "index.html"
        title_matches_desktop(browser, url, desktop, source, out)
        solution_wins(browser, url)
        setting_survives_reload(browser, url, out)
    finally:
        if browser:
            if failures:
                print("\n".join(browser.console[-30:]))
            browser.close()
        server.close()
        shutil.rmtree(root, ignore_errors=True)
    print("%d passed, %d failed" % (len(checks) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
