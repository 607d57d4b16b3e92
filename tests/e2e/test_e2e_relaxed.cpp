// SPDX-License-Identifier: GPL-3.0-or-later
// Relaxed play through the real binary: no clock to run out, no life lost
// on a lost board, a run that never enters the high-score table, and the
// level records written beside the scores.
#include "support/menu_testutil.h"

#include <algorithm>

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

namespace {
std::string withPar(std::string level, int par) {
  const std::string at = "\nboard=";
  level.insert(level.find(at), "\npar=" + std::to_string(par));
  return level;
}
}  // namespace

// The level choice beside each level's picture: its par, whether it was
// solved and the fewest pushes, with a mark at par; in relaxed play every
// level up to three past the last one solved can be started.
TEST(Relaxed, TheLevelChoiceShowsParAndRecordsAndSkipsAhead) {
  const struct {
    const char* mode;
    int firstShown;    // the level the choice opens on (counted from 1)
    int lastPlayable;  // counted from 1
  } modes[] = {{"arcademode=2", 3, 5}, {"arcademode=0", 1, 1}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    GameDir g;
    std::vector<std::string> levels;
    for (int i = 0; i < 7; ++i) levels.push_back(withPar(pairLevel("L" + std::to_string(i + 1)), 1 + i % 2));
    makeTestPack(g, levels);
    g.run({"--headless", "--fast", "--frames", "1"});
    g.write("settings.ini", std::string(m.mode) + "\npackdir=packs/000_tavrick\nuploadstats=0\n");
    // Level 1 solved at its par of 1, level 2 in three pushes over its par of 2.
    g.write("highscores/000_tavrick.records", "tavrick-records 1\n0 1\n1 3\nend\n");

    // Into the level choice, then right four times: past the locked view
    // the choice wraps round to level 1.
    std::string script = press(5, "B") + press(10, "B");
    std::vector<int> shots = {20};
    for (int i = 0; i < 4; ++i) {
      script += press(30 + 10 * i, "RIGHT");
      shots.push_back(35 + 10 * i);
    }
    gameRun_t r = runScript(g, script, shots, 80);
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    SurfacePtr s = loadShot(g.path("shot20.png"));
    EXPECT_TRUE(textAt(s.get(), 1, "Level " + std::to_string(m.firstShown), 160, 160));
    // Right from the first level shown: the last one shown with "Press B to
    // Play" is the last playable one, the next one is locked.
    int lastWithPrompt = m.firstShown;
    for (int i = 0; i < 4; ++i) {
      SurfacePtr shot = loadShot(g.path("shot" + std::to_string(35 + 10 * i) + ".png"));
      for (int l = 1; l <= 7; ++l)
        if (textAt(shot.get(), 1, "Level " + std::to_string(l), 160, 160) &&
            textAt(shot.get(), 0, "Press B to Play", 160, 228))
          lastWithPrompt = std::max(lastWithPrompt, l);
    }
    EXPECT_EQ(lastWithPrompt, m.lastPlayable);
  }
}

TEST(Relaxed, TheMarksBesideAPreview) {
  GameDir g;
  makeTestPack(g, {withPar(pairLevel("One"), 1), withPar(pairLevel("Two"), 2), pairLevel("Three")});
  g.run({"--headless", "--fast", "--frames", "1"});
  g.write("settings.ini", "arcademode=2\npackdir=packs/000_tavrick\nuploadstats=0\n");
  g.write("highscores/000_tavrick.records", "tavrick-records 1\n0 1\n1 3\nend\n");
  // The choice opens on level 3 (after the last solved); left to 2, to 1.
  const std::string script = press(5, "B") + press(10, "B") + press(30, "LEFT") + press(40, "LEFT");
  gameRun_t r = runScript(g, script, {20, 35, 45}, 50);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const struct {
    int shot;
    std::vector<std::pair<std::string, int>> texts;  // text and the x it is centred on
    bool gold;
  } cases[] = {
      {20, {{"Par -", 52}, {"Unsolved", 268}}, false},
      {35, {{"Par 2", 52}, {"Solved", 268}, {"Best 3", 268}}, false},
      {45, {{"Par 1", 52}, {"Solved", 268}, {"Best 1", 268}, {"* At par *", 268}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    SurfacePtr s = loadShot(g.path("shot" + std::to_string(c.shot) + ".png"));
    // The par alone on the left; the record down the right, a line apart.
    for (size_t i = 0; i < c.texts.size(); ++i) {
      const int rowY = i == 0 ? 52 : 52 + 13 * static_cast<int>(i - 1);
      EXPECT_TRUE(textAt(s.get(), 0, c.texts[i].first, c.texts[i].second, rowY)) << c.texts[i].first;
    }
    const uint16_t gold = mapRGB(0xff, 0xc8, 0x30);
    const uint16_t corner = static_cast<uint16_t*>(s->pixels)[(46 - 2) * s->pitch / 2 + 105 - 2];
    EXPECT_EQ(corner == gold, c.gold);
  }
}
