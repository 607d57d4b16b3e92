#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in a real browser: build-web/ served on 127.0.0.1, headless
Chromium driven through its DevTools protocol.

  browser_test.py BUILD_WEB DESKTOP_BINARY SOURCE_DIR [OUT_DIR]

Checks that the title screen on the canvas is the desktop's headless
screenshot of the same frame, pixel for pixel; that a recorded solution
replays to the desktop's `result: won`; that songs are fetched only when
wanted; that a setting changed in the Options screen is still there after
the page is reloaded; that a pad connected later drives the menus; and that
a page without a sound permission plays on silently. Pictures of what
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
    # The level asked for its song as it started; it comes on its own time.
    song = b.wait_console(lambda l: l.startswith("tavrick: song packs/000_tavrick/song1.ogg arrived"),
                          LOAD_CEILING, mark)
    check(song is not None, "the level's song was fetched when the level wanted it")


def songs_fetched(b):
    """The songs the page has fetched since it was opened, by their path."""
    names = b.evaluate("performance.getEntriesByType('resource').map(e => e.name)") or []
    return sorted(n.split("/songs/", 1)[1] for n in names if "/songs/" in n)


def setting_survives_reload(b, url, out):
    mark = len(b.console)
    start_game(b, url)
    wait_frames(b, 10)
    # The title fetches the menu's tune and no other song.
    tune = b.wait_console(lambda l: l.startswith("tavrick: song data/menu-music.ogg arrived"), LOAD_CEILING, mark)
    fetched = songs_fetched(b)
    check(tune is not None and fetched == ["data/menu-music.ogg"],
          "the title fetched the menu's tune alone (%s)" % ", ".join(fetched))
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


def hint_in_the_browser(b, url, out):
    """A hint asked for in a level played in real time: the search runs a few
    milliseconds a frame (no threads in a page) and points at a brick."""
    mark = len(b.console)
    start_game(b, url + "?arg=--play&arg=/game/packs/010_machines/levels/level3.tvl")
    # Help2 asks for a hint. A press while the level is still being set up
    # can be taken by that screen, so it is pressed again until the level
    # answers (a press while the search runs is ignored).
    hint = None
    for _ in range(30):
        b.key("Tab", 9)
        for _ in range(20):
            hint = next((l for l in b.console[mark:] if l.startswith("Hint: ")), None)
            if hint or not wait_frames(b, 3):
                break
        if hint:
            break
    wait_frames(b, 5)
    if out:
        b.screenshot(os.path.join(out, "web-hint.png"))
    broken = [l for l in b.console[mark:] if l.startswith("page error") or "Aborted" in l]
    check(hint is not None and hint.startswith("Hint: solved in") and not broken,
          "a hint is found in the browser: %s %s" % (hint, broken))


# A pad as the browser lists it, which the page has not seen until
# tavrickPadOn is set: a browser lists a pad only once one of its buttons
# has been pressed on the page.
TEST_PAD = """(() => {
  const pad = {id: 'Tavrick test pad (STANDARD GAMEPAD)', index: 0, mapping: 'standard',
               connected: true, timestamp: 0, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.tavrickPad = pad;
  window.tavrickPadOn = false;
  Object.defineProperty(Navigator.prototype, 'getGamepads',
                        {value: () => [window.tavrickPadOn ? pad : null, null, null, null], configurable: true});
})();"""


def pad_press(b, button):
    for pressed in ("true", "false"):
        b.evaluate("(() => { const k = tavrickPad.buttons[%d]; k.pressed = %s; k.value = %s ? 1 : 0; })()"
                   % (button, pressed, pressed))
        wait_frames(b, 3)


def pad_changes_a_setting(b, url, out):
    """A standard pad connected after the start drives the menus: its bottom
    face button is B and its cross moves, as on the desktop."""
    b.before_page(TEST_PAD)
    start_game(b, url)
    wait_frames(b, 10)
    read = "Module.FS.readFile(%r, {encoding: 'utf8'})" % SETTINGS
    before = [l for l in b.evaluate(read).splitlines() if l.startswith("soundvol=")]
    mark = len(b.console)
    b.evaluate("tavrickPadOn = true")
    seen = b.wait_console(lambda l: l.startswith("Game pad 0: Tavrick test pad"), RUN_CEILING, mark)
    check(seen is not None, "a pad that shows up after the start is opened: %s" % seen)
    # B past the title, Options, the volume down twice, up to Exit, B.
    for button in (0, 13, 13, 0, 13, 14, 14, 12, 0):
        pad_press(b, button)
    if out:
        b.screenshot(os.path.join(out, "web-pad.png"))
    after = [l for l in b.evaluate(read).splitlines() if l.startswith("soundvol=")]
    check(after and after != before, "the pad turned the sound volume down: %s -> %s" % (before, after))


def silent_without_sound_permission(url, out):
    """A page that may not play sound yet (started by a script, with no click
    or key on it) plays on in silence and says so."""
    b = Browser(autoplay="user-gesture-required")
    try:
        b.navigate(url + "?arg=--frames&arg=50", LOAD_CEILING)
        ready = b.wait_console(lambda l: l.startswith("tavrick: program ready"), LOAD_CEILING)
        b.evaluate("asked = true; maybeStart()")
        ended = b.wait_console(lambda l: l.startswith("tavrick: ended"), RUN_CEILING)
        off = [l for l in b.console if l.startswith("Sound is off")]
        broken = [l for l in b.console if l.startswith("page error") or "Aborted" in l]
        if out:
            b.screenshot(os.path.join(out, "web-no-sound.png"))
        check(ready is not None and ended == "tavrick: ended with status 0" and off and not broken,
              "without a sound permission the game runs silently: %s; %s; %s" % (ended, off, broken))
    finally:
        b.close()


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
        hint_in_the_browser(browser, url, out)
        setting_survives_reload(browser, url, out)
        pad_changes_a_setting(browser, url, out)
        silent_without_sound_permission(url, out)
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
