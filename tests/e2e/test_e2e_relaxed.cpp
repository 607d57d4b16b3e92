// SPDX-License-Identifier: GPL-3.0-or-later
// Relaxed play through the real binary: no clock to run out, no life lost
// on a lost board, a run that never enters the high-score table, and the
// level records written beside the scores.
#include "support/menu_testutil.h"

using namespace menutest;

namespace {

// Two bricks of a kind one cell apart on a ledge: one push wins.
std::string apartLevel(int seconds) {
  std::string level = pairLevel("Apart", seconds);
  level.replace(level.find("0000000001010000000000"), 22, "0000000001000100000000");
  return level;
}

// One brick of a kind that never finds a twin: lost at once.
std::string lonelyLevel() {
  std::string level = pairLevel("Lonely");
  level.replace(level.find("0000000001010000000000"), 22, "0000000001000000000000");
  return level;
}

std::string raw(int f, const std::string& btn, const char* state) {
  return std::to_string(f) + " " + btn + " " + state + "\n";
}

}  // namespace

TEST(Relaxed, NoClockNoLifeLostNoTableEntryAndTheRecordsWritten) {
  GameDir g;
  makeTestPack(g, {apartLevel(5), lonelyLevel()});
  g.run({"--headless", "--fast", "--frames", "1"});  // makes the user directories
  g.write("settings.ini", "arcademode=2\npackdir=packs/000_tavrick\nuploadstats=0\n");

  // Title, main menu, New Game, level 1, the help picture, play; the
  // countdown skipped.
  std::string script = press(5, "B") + press(10, "B") + press(20, "B") + press(30, "B") + press(40, "B") +
                       press(45, "HELP1");
  // Eight seconds on a five-second level, then onto the left brick and push
  // it right, beside its twin.
  script += press(450, "DOWN") + press(455, "DOWN") + press(460, "DOWN") + press(465, "LEFT") + raw(470, "B", "down") +
            press(475, "RIGHT") + raw(480, "B", "up");
  // The level-done screen, then level 2: lost at once, again and again.
  script += press(570, "B");
  for (int f : {580, 760, 940, 1120}) script += press(f, "B") + press(f + 10, "HELP1") + press(f + 150, "B");
  gameRun_t r = runScript(g, script, {440, 560, 700, 1300}, 1310);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The band of a lost level across the board's middle, wherever its line falls.
  auto onBand = [](Surface* shot, int font, const std::string& text) {
    for (int y = 80; y < 140; ++y)
      if (textAt(shot, font, text, 200, y)) return true;
    return false;
  };
  SurfacePtr s = loadShot(g.path("shot440.png"));
  EXPECT_FALSE(onBand(s.get(), 1, "Out Of Time!")) << "the limit means nothing here";
  EXPECT_TRUE(textAt(loadShot(g.path("shot560.png")).get(), 0, "Stats for level 1", 160, 120)) << r.out;
  s = loadShot(g.path("shot700.png"));
  EXPECT_TRUE(onBand(s.get(), 1, "Unsolvable!"));
  EXPECT_TRUE(onBand(s.get(), 0, "Y undoes, A restarts")) << "a lost board waits for the player";
  s = loadShot(g.path("shot1300.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Level 2", 160, 160)) << "four lost boards, no game over";
  EXPECT_FALSE(textAt(s.get(), 1, "Game Over!", 160, 35));

  // The record: level 0 solved in one push. The table stays the timed game's.
  EXPECT_EQ(g.read("highscores/000_tavrick.records"), "tavrick-records 1\n# level (from 0) and the fewest pushes it was solved in\n0 1\nend\n");
  const std::string hig = g.read("highscores/000_tavrick.hig");
  EXPECT_TRUE(hig.empty()) << "nothing of a relaxed run goes into the scores file";
  EXPECT_EQ(r.out.find("Out Of Time"), std::string::npos);
}
