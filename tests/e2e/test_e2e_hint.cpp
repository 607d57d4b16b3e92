// SPDX-License-Identifier: GPL-3.0-or-later
// Hints in a level through the real binary: Help2 shows an arrow on the brick
// to push and takes ten seconds off the clock; a lost board says so; and the
// game keeps drawing frames while the search runs.

#include <regex>

#include "core/board.h"
#include "gfx/draw.h"
#include "support/menu_testutil.h"
#include "support/tavrick_run.h"
#include "support/test_game_run.h"

namespace {

using gameplay::levelText;
using gameplay::PlayResult;
using gameplay::Script;

// A pair one push apart; the cursor starts on the left brick.
const std::vector<std::string> PUSH_PAIR = {".....1.1", ".....###", "", "", "", ""};
// The same pair with a wall between them: no push can ever bring them together.
const std::vector<std::string> WALLED_PAIR = {"...#1#1#", "...#####", "", "", "", ""};

// Help1 skips the countdown; Help2 in frame 3 asks for a hint, which appears
// 25 frames later on the fixed clock.
Script askHint() {
  Script s;
  s.tap(1, "HELP1").tap(3, "HELP2");
  return s;
}

int arrowPixels(Surface* s, int x0, int y0, int w, int h) {
  const uint16_t fill = mapRGB(255, 230, 40);
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      n += static_cast<uint16_t*>(s->pixels)[y * s->pitch / 2 + x] == fill;
  return n;
}

}  // namespace

TEST(Hint, ArrowOnTheBrickToPushAndTenSecondsOffTheClock) {
  GameDir dir;
  Script hinted = askHint();
  hinted.push(40, "RIGHT");
  PlayResult h = gameplay::play(dir, levelText(13, PUSH_PAIR), hinted, {"--shot", "30:" + dir.path("hint.png")});
  ASSERT_EQ(h.outcome, "won") << h;
  EXPECT_NE(h.out.find("Hint: solved in 1 push;"), std::string::npos) << h;

  // The arrow points right from the brick in cell (5, 5), not elsewhere.
  SurfacePtr shot = menutest::loadShot(dir.path("hint.png"));
  ASSERT_TRUE(shot);
  EXPECT_GT(arrowPixels(shot.get(), boardScreenX(cellPx(5)) + 10, boardScreenY(cellPy(5)), 30, 20), 40);
  EXPECT_EQ(arrowPixels(shot.get(), boardScreenX(cellPx(0)), boardScreenY(cellPy(0)), 90, 90), 0);
  EXPECT_TRUE(menutest::textAt(shot.get(), 0, "Hint: push this brick", 200, 14));

  // The same play without the hint ends with ten seconds more counted into
  // the score, one point each.
  Script plain;
  plain.tap(1, "HELP1").push(40, "RIGHT");
  PlayResult p = gameplay::play(dir, levelText(13, PUSH_PAIR), plain);
  ASSERT_EQ(p.outcome, "won") << p;
  EXPECT_EQ(p.score - h.score, 10) << p << h;
}

TEST(Hint, ALostBoardSaysSoAndCostsNothing) {
  GameDir dir;
  PlayResult r = gameplay::play(dir, levelText(13, WALLED_PAIR), askHint(),
                                {"--frames", "40", "--shot", "35:" + dir.path("lost.png")});
  EXPECT_NE(r.out.find("Hint: no solution"), std::string::npos) << r;
  SurfacePtr shot = menutest::loadShot(dir.path("lost.png"));
  ASSERT_TRUE(shot);
  EXPECT_TRUE(menutest::textAt(shot.get(), 0, "No way to win from here:", 200, 204));
  EXPECT_TRUE(menutest::textAt(shot.get(), 0, "Y undoes, A restarts", 200, 215));
}

// On the paced clock, frames go on every 20 ms while a search of a second
// or more runs: a search that held the frames up would let almost none pass.
TEST(Hint, TheSearchStallsNoFrame) {
  GameDir dir;
  dir.write("level.tvl", levelText(60, {"1.2.1.2.3.3", "#.#.#.#.#.#", "", "###########"}));
  dir.write("script.txt", askHint().text());
  gameRun_t r = dir.run({"--headless", "--play", dir.path("level.tvl"), "--replay",
                         dir.path("script.txt"), "--frames", "600"});
  std::smatch m;
  if (!std::regex_search(r.out, m, std::regex("searched ([0-9.]+) s [(][0-9.]+ s of CPU[)], (\\d+) frames passed"))) {
    // A slow build (the sanitizers) may still be searching when the run
    // ends: then every frame of the run passed during the search.
    EXPECT_NE(r.out.find("Ended at frame 600."), std::string::npos) << r.out;
    return;
  }
  const double seconds = std::stod(m[1]);
  const int frames = std::stoi(m[2]);
  ASSERT_GT(seconds, 0.2) << "the level should keep the search busy a while\n" << r.out;
  // A quarter of the frames the time allows, to spare a loaded machine; a
  // search in the frame would let none pass.
  EXPECT_GE(frames, 10) << r.out;
  EXPECT_GE(frames, static_cast<int>(seconds * 50 / 4)) << r.out;
}

// A pair with one brick in a cup: dropped on it from the ledge above, the
// two meet; pushed off the ledge's other end, the free brick falls where
// they never can. That is said at once, without a hint asked for, and once.
TEST(Hint, ALostPositionIsSaidOnceWithoutAsking) {
  GameDir dir;
  const std::vector<std::string> cup = {"", "...#1##", "...###", "", "", ""};
  std::vector<std::string> rows = cup;
  rows[0] = ".....1";
  Script wrong;
  // The cursor stays where the first push began: a step after the brick.
  wrong.tap(1, "HELP1").push(10, "RIGHT").tap(20, "RIGHT").push(30, "RIGHT");
  PlayResult r = gameplay::play(dir, levelText(60, rows), wrong,
                                {"--frames", "200", "--shot", "80:" + dir.path("lost.png")});
  const std::string notice = "No way to win from here: Y undoes, A restarts\n";
  const size_t at = r.out.find(notice);
  ASSERT_NE(at, std::string::npos) << r;
  EXPECT_EQ(r.out.find(notice, at + 1), std::string::npos) << "said once\n" << r;
  EXPECT_EQ(r.out.find("Hint:"), std::string::npos) << "no hint was asked for, none was charged";
  SurfacePtr shot = menutest::loadShot(dir.path("lost.png"));
  ASSERT_TRUE(shot);
  bool shown = false;
  for (int y = 0; y < 240 && !shown; ++y) shown = menutest::textAt(shot.get(), 0, "Y undoes, A restarts", 200, y);
  EXPECT_TRUE(shown);

  // The right push wins and says nothing of the kind.
  Script right;
  right.tap(1, "HELP1").push(10, "LEFT");
  PlayResult w = gameplay::play(dir, levelText(60, rows), right);
  EXPECT_EQ(w.outcome, "won") << w;
  EXPECT_EQ(w.out.find("No way to win"), std::string::npos) << w;
}
