// SPDX-License-Identifier: GPL-3.0-or-later
// The options, music selection, pack choice, high-score name entry and the
// editor's level list as a player meets them, through the real binary:
// what each screen shows and what it leaves in the files it writes.
#include "support/menu_testutil.h"

#include <utility>

using namespace menutest;

namespace {
// Title, then "Options" (main menu row 3): the options open in frame 17.
const std::vector<std::pair<int, std::string>> toOptions = {
    {5, "B"}, {10, "DOWN"}, {12, "DOWN"}, {16, "B"}};

std::vector<std::pair<int, std::string>> concat(std::vector<std::pair<int, std::string>> a,
                                                const std::vector<std::pair<int, std::string>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Lines 10 pixels apart in a 12-pixel font: the next line may cover the
// lowest pixels of the one above. Like textAt, with that much allowed.
::testing::AssertionResult listLineAt(Surface* shot, const std::string& txt, int y) {
  if (!shot) return ::testing::AssertionFailure() << "no screenshot";
  ensureFonts();
  constexpr uint16_t SENTINEL = 0xF81F;
  SurfacePtr ref = makeSurface(320, 240);
  fillRect(ref.get(), nullptr, SENTINEL);
  txtWriteCenter(ref.get(), 0, txt, 160, y);
  int drawn = 0, wrong = 0;
  for (int py = 0; py < 240; ++py)
    for (int px = 0; px < 320; ++px) {
      uint16_t want = gfxtest::at(ref.get(), px, py);
      if (want == SENTINEL) continue;
      ++drawn;
      wrong += gfxtest::at(shot, px, py) != want;
    }
  if (drawn > 0 && wrong * 25 <= drawn) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << txt << "': " << wrong << " of " << drawn << " pixels differ";
}

// A level with a pair on a wall and a generous clock: won at once, and the
// seconds left make a score that earns a place in the table.
std::string bigPairLevel(const std::string& name) { return pairLevel(name, 1000); }
}  // namespace

// Each case opens the options from a given settings file, works one row and
// leaves; the frame at `shot` (in the row's shown blink phase) shows `text`
// on the line `y`, and the settings file written on leaving holds `want`.
TEST(EndToEndScreens, OptionsChangeValuesAndAreSavedWhenLeft) {
  struct Case {
    const char* what;
    const char* settings;
    std::vector<std::pair<int, std::string>> steps;
    int shot;
    const char* text;
    int y;
    std::vector<std::string> want;
  } cases[] = {
      {"effects volume up a step, left with Help1", "soundvol=64\n",
       {{20, "DOWN"}, {24, "RIGHT"}, {40, "HELP1"}}, 36, "Effects Volume: < 72 >", 66,
       {"soundvol=72"}},
      {"a volume off the steps is rounded down, left from 0 wraps to 128; Exit Options",
       "musicvol=4\n", {{20, "DOWN"}, {22, "DOWN"}, {24, "LEFT"}, {50, "UP"}, {52, "UP"}, {54, "B"}},
       40, "Music Volume: < 128 >", 82, {"musicvol=128"}},
      {"right from 128 wraps to 0", "soundvol=128\n", {{20, "DOWN"}, {24, "RIGHT"}, {40, "HELP1"}},
       36, "Effects Volume: < 0 >", 66, {"soundvol=0"}},
      {"a stranger's volume out of range is the default", "soundvol=999\n",
       {{20, "DOWN"}, {24, "LEFT"}, {40, "HELP1"}}, 36, "Effects Volume: < 56 >", 66,
       {"soundvol=56"}},
      {"game mode flips to arcade", "arcademode=0\n",
       {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {28, "RIGHT"}, {50, "HELP1"}}, 42,
       "Game mode: < Arcade >", 114, {"arcademode=1"}},
      {"left from Career wraps round to the third mode, Relaxed", "arcademode=0\n",
       {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {28, "LEFT"}, {50, "HELP1"}}, 42,
       "Game mode: < Relaxed >", 114, {"arcademode=2"}},
      {"right from Relaxed wraps round to Career", "arcademode=2\n",
       {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {28, "RIGHT"}, {50, "HELP1"}}, 42,
       "Game mode: < Career >", 114, {"arcademode=0"}},
      {"a stranger's switch value is the default (off), and right turns it on", "arcademode=5\n",
       {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "DOWN"}, {50, "RIGHT"}, {60, "HELP1"}}, 42,
       "Game mode: < Career >", 114, {"arcademode=1"}},
      {"the music loader row warns that it needs a restart", "disablemusic=0\n",
       {{20, "UP"}, {22, "UP"}, {26, "LEFT"}, {50, "HELP1"}}, 40, "(Restart required)", 220,
       {"disablemusic=1"}},
      // Nothing to report to: no row offers it, and the file keeps the key.
      {"up from Exit Options is the bricks' look, the last row; the upload key stays",
       "uploadstats=1\n", {{20, "UP"}, {40, "HELP1"}}, 36, "Bricks: < Normal >", 178,
       {"uploadstats=1"}},
      {"bricks switched to high contrast", "",
       {{20, "UP"}, {24, "RIGHT"}, {40, "HELP1"}}, 36, "Bricks: < High contrast >", 178, {"highcontrast=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDir g;
    g.write("settings.ini", c.settings);
    gameRun_t r = runScript(g, presses(concat(toOptions, c.steps)), {c.shot}, 70);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    SurfacePtr s = loadShot(g.path("shot" + std::to_string(c.shot) + ".png"));
    EXPECT_TRUE(textAt(s.get(), 0, c.text, 160, c.y));
    EXPECT_TRUE(textAt(s.get(), 0, "Exit Options", 160, 50));
    const std::string saved = g.read("settings.ini");
    for (const std::string& w : c.want) EXPECT_TRUE(hasLine(saved, w)) << saved;
  }
}

TEST(EndToEndScreens, OptionsAreNotWrittenBeforeTheScreenIsLeft) {
  GameDir g;
  g.write("settings.ini", "soundvol=64\n");
  gameRun_t r = runScript(g, presses(concat(toOptions, {{20, "DOWN"}, {24, "RIGHT"}})), {}, 40);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(g.read("settings.ini"), "soundvol=64\n");
}

// The music row opens a browser of the music directory: its subdirectories
// can be entered, and the player picks the game's music or the directory.
TEST(EndToEndScreens, MusicSelectionBrowsesIntoADirectoryAndPlaysFromIt) {
  GameDir g;
  mkdir(g.path("tunes").c_str(), 0755);
  mkdir(g.path("tunes/album").c_str(), 0755);
  ASSERT_EQ(symlink((std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/song1.ogg").c_str(),
                    g.path("tunes/album/song.ogg").c_str()),
            0);
  g.write("settings.ini", "musicdir=./tunes\n");
  const std::string script = presses(concat(toOptions, {
                                                           {20, "DOWN"},
                                                           {22, "DOWN"},
                                                           {24, "DOWN"},
                                                           {26, "B"},   // the music row
                                                           {50, "DOWN"},
                                                           {52, "DOWN"},
                                                           {54, "DOWN"},
                                                           {56, "B"},   // into [album]
                                                           {80, "UP"},
                                                           {82, "B"},   // "Play From Directory"
                                                       }));
  gameRun_t r = runScript(g, script, {45, 75, 100}, 110);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  SurfacePtr s = loadShot(g.path("shot45.png"));
  EXPECT_TRUE(listLineAt(s.get(), "Play Game Music", 46));
  EXPECT_TRUE(listLineAt(s.get(), "Play From Directory", 60));
  EXPECT_TRUE(listLineAt(s.get(), "[..]", 78));
  EXPECT_TRUE(listLineAt(s.get(), "[album]", 92));
  EXPECT_TRUE(listLineAt(s.get(), "----- Files -----", 106));

  s = loadShot(g.path("shot75.png"));
  EXPECT_TRUE(listLineAt(s.get(), "----- Files -----", 92)) << "inside the album";
  EXPECT_TRUE(listLineAt(s.get(), "song.ogg", 106));
  EXPECT_FALSE(listLineAt(s.get(), "[album]", 92));

  s = loadShot(g.path("shot100.png"));
  EXPECT_TRUE(listLineAt(s.get(), "Music: <User selected>", 98)) << "back on the music row";
  const std::string saved = g.read("settings.ini");
  EXPECT_TRUE(hasLine(saved, "musicdir=./tunes/album")) << saved;
  EXPECT_TRUE(hasLine(saved, "usermusic=1")) << saved;
}

TEST(EndToEndScreens, PlayGameMusicForgetsTheDirectory) {
  GameDir g;
  mkdir(g.path("tunes").c_str(), 0755);
  g.write("settings.ini", "musicdir=./tunes\nusermusic=1\n");
  const std::string script =
      presses(concat(toOptions, {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "B"}, {50, "B"}}));
  gameRun_t r = runScript(g, script, {45, 70}, 80);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(listLineAt(loadShot(g.path("shot45.png")).get(), "[..]", 78));
  EXPECT_TRUE(listLineAt(loadShot(g.path("shot70.png")).get(), "Music: <Game Music>", 98));
  const std::string saved = g.read("settings.ini");
  EXPECT_TRUE(hasLine(saved, "musicdir=.")) << saved;
  EXPECT_TRUE(hasLine(saved, "usermusic=0")) << saved;
}

// More directories than the screen has lines for: moving down past the last
// line scrolls the list and the selected directory stays on that line.
TEST(EndToEndScreens, MusicSelectionScrollsALongList) {
  GameDir g;
  mkdir(g.path("tunes").c_str(), 0755);
  for (int i = 0; i < 12; ++i) mkdir(g.path("tunes/d" + std::to_string(10 + i)).c_str(), 0755);
  g.write("settings.ini", "musicdir=./tunes\n");
  // The browser lists the directories in the order the directory yields them.
  std::vector<std::string> order = {"[..]"};
  if (DIR* d = opendir(g.path("tunes").c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') order.push_back(std::string("[") + e->d_name + "]");
    closedir(d);
  }
  ASSERT_EQ(order.size(), 13u);
  auto steps = concat(toOptions, {{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "B"}});
  for (int i = 0; i < 14; ++i) steps.push_back({40 + 2 * i, "DOWN"});  // to row 14
  gameRun_t r = runScript(g, presses(steps), {72, 82}, 90);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  SurfacePtr hidden = loadShot(g.path("shot72.png"));
  SurfacePtr shown = loadShot(g.path("shot82.png"));
  // Row 14 is directory 12, on the last of the eleven lines; two lines have
  // scrolled away.
  EXPECT_TRUE(listLineAt(shown.get(), order[12], 218));
  EXPECT_TRUE(listLineAt(hidden.get(), order[12], 218)) << "the selection shows in both blink phases";
  EXPECT_TRUE(listLineAt(shown.get(), order[2], 78));
  EXPECT_TRUE(listLineAt(shown.get(), order[11], 204));
  EXPECT_FALSE(listLineAt(shown.get(), "----- Files -----", 232)) << "no line below the screen's last";
}

// Five packs: the boxes scroll with the cursor, "[More]" tells of packs
// below the fourth box, and B makes the pack under the cursor current and
// remembers it in the settings.
TEST(EndToEndScreens, PackChoiceSwitchesThePack) {
  GameDir g;
  makeTestPack(g, {pairLevel("First")});
  const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
  for (int i = 0; i < 4; ++i) {
    const std::string dir = std::string("packs/p") + std::to_string(i);
    mkdir(g.path(dir).c_str(), 0755);
    mkdir(g.path(dir + "/levels").c_str(), 0755);
    g.write(dir + "/info.ini", std::string("packname=") + names[i] + "\nauthor=Tester\n");
    g.write(dir + "/levels/level0.tvl", pairLevel("Only"));
  }
  const std::string script = presses({{5, "B"},
                                      {10, "UP"},  // the pack row
                                      {12, "B"},
                                      {40, "DOWN"},
                                      {42, "DOWN"},
                                      {44, "DOWN"},
                                      {46, "DOWN"},
                                      {70, "B"}});
  gameRun_t r = runScript(g, script, {30, 60, 80}, 90);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The first pack waves; the next two lie still below it (boxes at y 44,
  // 96 and 148, the name 5 pixels into its box).
  SurfacePtr s = loadShot(g.path("shot30.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Select pack", 160, 14));
  EXPECT_TRUE(textAt(s.get(), 0, "Alpha", 76, 101, false));
  EXPECT_TRUE(textAt(s.get(), 0, "Bravo", 76, 153, false));
  EXPECT_FALSE(textAt(s.get(), 0, "Charlie", 76, 205, false)) << "three boxes show";
  EXPECT_TRUE(textAt(s.get(), 0, "[More]", 260, 228, false));

  // On the last pack: packs 2 to 4, the last one waving at y 148.
  s = loadShot(g.path("shot60.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Bravo", 76, 49, false));
  EXPECT_TRUE(textAt(s.get(), 0, "Charlie", 76, 101, false));
  EXPECT_FALSE(textAt(s.get(), 0, "Delta", 76, 153, false)) << "waving, not still";
  EXPECT_GT(litShare(s.get(), 40, 148, 240, 30), 0.3) << "the waving box";
  EXPECT_FALSE(textAt(s.get(), 0, "[More]", 260, 228, false));

  EXPECT_NE(r.out.find("Selected pack number: 4\n"), std::string::npos) << r.out;
  EXPECT_TRUE(hasLine(g.read("settings.ini"), "packdir=packs/p3")) << g.read("settings.ini");
  EXPECT_TRUE(textAt(loadShot(g.path("shot80.png")).get(), 0, "Pack: Delta", 160, 220));
}

TEST(EndToEndScreens, PackChoiceWithOnePackChangesNothing) {
  GameDir g;
  makeTestPack(g, {pairLevel("First")});
  const std::string script = presses({{5, "B"}, {10, "UP"}, {12, "B"}, {20, "DOWN"}, {22, "UP"}, {30, "B"}});
  gameRun_t r = runScript(g, script, {40}, 45);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Selected pack number"), std::string::npos) << r.out;
  EXPECT_FALSE(g.exists("settings.ini"));
  EXPECT_TRUE(textAt(loadShot(g.path("shot40.png")).get(), 0, "Pack: Tavrick", 160, 220));
}

// A campaign that earns a place in the table ends in the name entry. The
// name is typed on the on-screen keyboard: the old one deleted (and one
// delete too many), [Caps] on both sides of the rows, the key that is "_"
// in upper case and a space in lower case, and more letters than fit.
TEST(EndToEndScreens, NameEntryTypesANameIntoTheHighScoreTable) {
  GameDir g;
  makeTestPack(g, {bigPairLevel("Big")});
  g.run({"--headless", "--fast", "--frames", "1"});
  g.write("settings.ini", "playername=player\npackdir=packs/000_tavrick\n");
  std::vector<std::pair<int, std::string>> steps = {
      {5, "B"}, {10, "B"}, {20, "B"}, {30, "B"}, {40, "B"}, {45, "HELP1"},
      {100, "B"},   // count the seconds at once
      {120, "B"},   // level done -> pack done
      {130, "B"}};  // pack done -> name entry
  int f = 140;
  auto add = [&](const std::string& b, int n = 1) {
    for (int i = 0; i < n; ++i, f += 2) steps.push_back({f, b});
  };
  add("A", 7);                       // "player" and one more
  add("LEFT"), add("B");             // [Caps] from column 0: upper case
  add("RIGHT"), add("DOWN", 3);      // row 3, column 0
  add("RIGHT", 7), add("B");         // "_"
  add("RIGHT", 3);                   // past column 9 to [Caps]
  add("B");                          // lower case
  add("RIGHT"), add("RIGHT", 7);     // column 7 again
  add("B");                          // " "
  add("UP", 2), add("B", 9);         // "i" eight times; the ninth does not fit
  const int typed = f;
  add("UP", 2);                      // rows 0, then [Save]
  steps.push_back({f + 20, "B"});
  const int saved = f + 20;
  gameRun_t r = runScript(g, presses(steps), {135, typed + 5, saved + 10}, saved + 20);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  SurfacePtr s = loadShot(g.path("shot135.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "High score!", 160, 25));
  EXPECT_TRUE(textAt(s.get(), 0, "Enter your name for highscore.", 160, 50));
  EXPECT_TRUE(textAt(s.get(), 0, "Name: player", 50, 75, false));
  EXPECT_TRUE(textAt(s.get(), 0, "q", 90, 125, false)) << "lower case keys";
  EXPECT_TRUE(textAt(s.get(), 0, "[Caps]", 30, 130, false));
  EXPECT_TRUE(textAt(s.get(), 0, "[Save]", 160, 170));
  EXPECT_TRUE(textAt(s.get(), 0, "B:Type  A:Delete ", 160, 228));

  s = loadShot(g.path("shot" + std::to_string(typed + 5) + ".png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Name: _ iiiiiiii", 50, 75, false));

  EXPECT_TRUE(textAt(loadShot(g.path("shot" + std::to_string(saved + 10) + ".png")).get(), 1,
                     "Select pack", 160, 14))
      << "[Save] leads on to the pack choice";
  EXPECT_TRUE(hasLine(g.read("settings.ini"), "playername=_ iiiiiiii")) << g.read("settings.ini");
  const std::string hig = g.read("highscores/000_tavrick.hig");
  ASSERT_EQ(hig.size(), 16u + 32u + 32u) << "one level entry, one table entry";
  EXPECT_EQ(hig.substr(48, 11), std::string("_ iiiiiiii\0", 11));
}

// The editor's list: the user levels are listed, A plays one as a test play
// that comes back to the list, "Create" opens the editor on the next free
// file name, and Y clones a level into the next free file.
TEST(EndToEndScreens, EditorListPlaysCreatesAndClonesUserLevels) {
  GameDir g;
  g.run({"--headless", "--fast", "--frames", "1"});  // makes the user directories
  for (int i = 0; i < 3; ++i) g.write("editorlevels/level" + std::to_string(i) + ".tvl", pairLevel("Mine"));
  const std::string script = presses({{5, "B"},
                                      {10, "DOWN"},
                                      {12, "DOWN"},
                                      {14, "DOWN"},
                                      {18, "B"},    // the editor list
                                      {40, "DOWN"},
                                      {42, "DOWN"},
                                      {44, "DOWN"},  // Level 1
                                      {60, "A"},     // play it
                                      {66, "HELP1"},  // no countdown
                                      {121, "B"},     // count the seconds at once
                                      {200, "UP"},
                                      {202, "UP"},
                                      {204, "UP"},   // Create
                                      {220, "B"},
                                      {240, "HELP2"},  // save
                                      {250, "HELP1"},  // and leave
                                      {270, "DOWN"},
                                      {272, "DOWN"},  // Level 0
                                      {290, "Y"},     // clone it
                                      {310, "HELP2"},
                                      {320, "HELP1"}});
  gameRun_t r = runScript(g, script, {35, 64, 190, 230, 300, 340}, 350);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  SurfacePtr s = loadShot(g.path("shot35.png"));
  // Each level by the number a player counts and its name.
  EXPECT_TRUE(textAt(s.get(), 0, "Create", 160, 48));
  EXPECT_TRUE(textAt(s.get(), 0, "Exit", 160, 62));
  EXPECT_TRUE(textAt(s.get(), 0, "1 Mine", 160, 80));
  EXPECT_TRUE(textAt(s.get(), 0, "3 Mine", 160, 108));
  EXPECT_TRUE(textAt(s.get(), 0, "Edit: B. Play: A. Clone: Y", 160, 228));

  EXPECT_GT(litShare(loadShot(g.path("shot64.png")).get(), 5, 60, 75, 140), 0.5) << "playing";
  s = loadShot(g.path("shot190.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Create", 160, 48)) << "the won test play returns to the list";
  EXPECT_TRUE(textAt(s.get(), 0, "Solved!", 160, 114)) << "and says it was won";
  EXPECT_TRUE(textAt(loadShot(g.path("shot230.png")).get(), 0, "./editorlevels/level3.tvl", 160, 230))
      << "a new level takes the next free number";
  EXPECT_TRUE(textAt(loadShot(g.path("shot300.png")).get(), 0, "./editorlevels/level4.tvl", 160, 230))
      << "so does a clone";
  s = loadShot(g.path("shot340.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "4 New level", 160, 122));
  EXPECT_TRUE(textAt(s.get(), 0, "5 Mine", 160, 136));

  ASSERT_TRUE(g.exists("editorlevels/level3.tvl"));
  const std::string clone = g.read("editorlevels/level4.tvl");
  const std::string original = g.read("editorlevels/level0.tvl");
  ASSERT_NE(clone.find("[data]"), std::string::npos) << clone;
  EXPECT_EQ(clone.substr(clone.find("[data]")), original.substr(original.find("[data]")));
}

// Twenty user levels: nine lines and "[More]"; further down the list
// scrolls and the selected level stays on the last line.
TEST(EndToEndScreens, EditorListShowsThirteenLevelsAndScrolls) {
  GameDir g;
  g.run({"--headless", "--fast", "--frames", "1"});
  for (int i = 0; i < 20; ++i) g.write("editorlevels/level" + std::to_string(i) + ".tvl", pairLevel("Mine"));
  std::vector<std::pair<int, std::string>> steps = {
      {5, "B"}, {10, "DOWN"}, {12, "DOWN"}, {14, "DOWN"}, {18, "B"}};
  for (int i = 0; i < 14; ++i) steps.push_back({40 + 2 * i, "DOWN"});  // row 14: level 12
  gameRun_t r = runScript(g, presses(steps), {30, 70, 82}, 90);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  SurfacePtr s = loadShot(g.path("shot30.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "9 Mine", 160, 192));
  EXPECT_TRUE(textAt(s.get(), 0, "[More]", 160, 206));
  EXPECT_FALSE(textAt(s.get(), 0, "10 Mine", 160, 206));

  SurfacePtr hidden = loadShot(g.path("shot70.png"));
  s = loadShot(g.path("shot82.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "5 Mine", 160, 80)) << "scrolled by four";
  EXPECT_TRUE(textAt(s.get(), 0, "13 Mine", 160, 192));
  EXPECT_TRUE(textAt(hidden.get(), 0, "13 Mine", 160, 192)) << "the selection shows in both blink phases";
  EXPECT_TRUE(textAt(s.get(), 0, "[More]", 160, 206));
}
