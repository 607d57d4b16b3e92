// SPDX-License-Identifier: GPL-3.0-or-later
// The menus as a player meets them, through the real binary: title, main
// menu, a whole two-level campaign with a pause in it, the end of the pack,
// game over, and leaving through the goodbye screen.
#include "support/menu_testutil.h"

#include <fstream>
#include <iterator>

using namespace menutest;

namespace {
int32_t int32At(const std::string& bytes, size_t off) {
  if (bytes.size() < off + 4) return -999;
  return static_cast<int32_t>(static_cast<uint8_t>(bytes[off]) |
                              static_cast<uint8_t>(bytes[off + 1]) << 8 |
                              static_cast<uint8_t>(bytes[off + 2]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(bytes[off + 3])) << 24);
}
}  // namespace

TEST(EndToEndMenu, CampaignFromTitleThroughBothLevelsToGoodbye) {
  GameDir g;
  makeTestPack(g, {pairLevel("Pair one"), pairLevel("Pair two")});
  const std::string script =
      press(5, "B") +      // title -> main menu
      press(10, "B") +     // "New Game" -> level choice on level 0
      press(20, "B") +     // level 0 -> the screen before it
      press(30, "B") +     // start: level 0 shows the help first
      press(40, "B") +     // help -> play
      press(45, "HELP1") + // skip the countdown
      press(50, "HELP1") + // pause
      press(70, "B") +     // "Continue"
      press(210, "B") +    // level done -> before level 1
      press(220, "B") +    // play level 1 (no help this time)
      press(225, "HELP1") +
      press(350, "B") +    // level done -> pack done
      press(370, "B") +    // pack done -> pack choice
      press(390, "B") +    // back to the main menu
      press(405, "UP") +   // row 0 wraps to the pack row
      press(410, "UP") +   // "Exit"
      press(415, "B") +    // goodbye screen
      press(430, "B");     // the program ends
  const std::vector<int> shots = {3, 8, 15, 25, 35, 66, 75, 200, 215, 340, 360, 380, 400, 420};
  gameRun_t r = runScript(g, script, shots, 600);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Ended at frame 430.\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("initCredits();\ncredits initialized.\n"), std::string::npos);
  EXPECT_NE(r.out.find("clearCredits();\n"), std::string::npos);

  auto shot = [&](int f) { return loadShot(g.path("shot" + std::to_string(f) + ".png")); };
  SurfacePtr s = shot(3);
  EXPECT_TRUE(textAt(s.get(), 0, "v" TAVRICK_VERSION, 10, 220, false)) << "title screen";
  s = shot(8);
  EXPECT_TRUE(textAt(s.get(), 0, "Highscores", 160, 90)) << "main menu";
  EXPECT_TRUE(textAt(s.get(), 0, "Pack: Tavrick", 160, 220));
  EXPECT_FALSE(textAt(s.get(), 0, "Continue", 160, 70)) << "no game to continue yet";

  s = shot(15);
  EXPECT_TRUE(textAt(s.get(), 1, "New Game!", 160, 20)) << "level choice";
  EXPECT_TRUE(textAt(s.get(), 0, "Press B to Play", 160, 228));
  // Under the preview; the first level is level 1 to a player.
  EXPECT_TRUE(textAt(s.get(), 1, "Level 1", 160, 160));
  EXPECT_TRUE(textAt(s.get(), 0, "Pair one", 160, 186));
  EXPECT_TRUE(textAt(s.get(), 0, "By: Test maker", 160, 199));
  EXPECT_TRUE(textAt(s.get(), 0, "Time 1:00", 160, 212));
  EXPECT_FALSE(textAt(s.get(), 1, "<<", 5, 108, false)) << "nothing left of level 0";

  s = shot(25);
  EXPECT_TRUE(textAt(s.get(), 1, "Level 1", 160, 160)) << "before the level";
  EXPECT_FALSE(textAt(s.get(), 1, "New Game!", 160, 20));

  EXPECT_GT(sameAs(shot(35).get(), std::string(TAVRICK_SOURCE_DIR) + "/data/menu/help.png"), 0.8)
      << "level 0 begins with the help picture";

  s = shot(66);
  EXPECT_TRUE(textAt(s.get(), 0, "Continue", 160, 70)) << "pause menu, Continue selected and shown";
  EXPECT_TRUE(textAt(s.get(), 0, "New Game", 160, 50));

  EXPECT_GT(litShare(shot(75).get(), 5, 60, 75, 140), 0.5) << "Continue resumed the level";

  s = shot(200);
  EXPECT_TRUE(textAt(s.get(), 0, "Progress: 50.0%", 160, 60)) << "level done";
  EXPECT_TRUE(textAt(s.get(), 0, "104 pts total", 160, 80)) << "44 for the pair, 60 s left";
  EXPECT_TRUE(textAt(s.get(), 0, "Stats for level 1", 160, 120));
  EXPECT_TRUE(textAt(s.get(), 0, " Stat      Yours         Best     ", 7, 138, false));
  EXPECT_TRUE(textAt(s.get(), 0, "Score :", 7, 162, false));
  EXPECT_TRUE(textAt(s.get(), 0, "104", 128, 162)) << "yours";
  EXPECT_TRUE(textAt(s.get(), 0, "104", 250, 162)) << "the level's best";
  EXPECT_TRUE(textAt(s.get(), 0, "0:00", 128, 174));

  EXPECT_TRUE(textAt(shot(215).get(), 1, "Level 2", 160, 160)) << "the next level";
  EXPECT_TRUE(textAt(shot(340).get(), 0, "Progress: 100.0%", 160, 60));
  EXPECT_GT(sameAs(shot(360).get(), std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick/finished.png"),
            0.8)
      << "the pack's finished picture";
  EXPECT_TRUE(textAt(shot(380).get(), 1, "Select pack", 160, 14)) << "pack choice";
  EXPECT_TRUE(textAt(shot(400).get(), 0, "Highscores", 160, 90)) << "back in the main menu";
  EXPECT_GT(sameAs(shot(420).get(), std::string(TAVRICK_SOURCE_DIR) + "/data/menu/bye.png"), 0.8)
      << "goodbye picture";

  // Both levels won: the progress file says so.
  const std::string hig = g.read("highscores/000_tavrick.hig");
  EXPECT_EQ(int32At(hig, 0), 1);
  EXPECT_EQ(int32At(hig, 4), 1) << "progress";
}

TEST(EndToEndMenu, PackWithoutFinishedPictureCongratulatesInText) {
  GameDir g;
  makeTestPack(g, {pairLevel("Only one")}, {"finished.png"});
  const std::string script = press(5, "B") + press(10, "B") + press(20, "B") + press(30, "B") +
                             press(40, "B") + press(45, "HELP1") + press(210, "B");
  gameRun_t r = runScript(g, script, {200, 230}, 240);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  SurfacePtr s = loadShot(g.path("shot200.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Progress: 100.0%", 160, 60));
  s = loadShot(g.path("shot230.png"));
  EXPECT_TRUE(textAt(s.get(), 0, "Congratulations!\nYou've beat this pack! Now go try", 5, 70, false));
}

// One brick of a kind that never finds a twin: every start is lost at once.
TEST(EndToEndMenu, ArcadeGameOverForgetsProgressAndSavesIt) {
  GameDir g;
  std::string lonely = pairLevel("Lonely");
  lonely.replace(lonely.find("0000000001010000000000"), 22, "0000000001000000000000");
  makeTestPack(g, {lonely, pairLevel("Second")});
  g.run({"--headless", "--fast", "--frames", "1"});  // makes the user directories
  g.write("settings.ini", "arcademode=1\npackdir=packs/000_tavrick\nuploadstats=0\n");
  // A progress file of a finished pack: arcade mode starts over anyway.
  std::string hig("\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0", 16);
  g.write("highscores/000_tavrick.hig", hig);

  std::string script = press(5, "B") + press(10, "B") + press(20, "B") + press(30, "B") +
                       press(40, "B") + press(45, "HELP1") + press(110, "B");
  // Lives two and three: the screen before the level, the help again (the
  // level is level 0), play.
  for (int f : {130, 230})
    script += press(f, "B") + press(f + 5, "B") + press(f + 10, "HELP1") + press(f + 75, "B");
  gameRun_t r = runScript(g, script, {15, 120, 330}, 340);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  SurfacePtr s = loadShot(g.path("shot15.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Level 1", 160, 160));
  EXPECT_FALSE(textAt(s.get(), 1, ">>", 280, 108, false)) << "arcade: only the first level is open";
  EXPECT_TRUE(textAt(loadShot(g.path("shot120.png")).get(), 1, "Level 1", 160, 160))
      << "a lost life leads back to the same level";
  s = loadShot(g.path("shot330.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "Game Over!", 160, 35));
  EXPECT_TRUE(textAt(s.get(), 0, "Score 0", 160, 108));
  EXPECT_TRUE(textAt(s.get(), 0, "Score 1000 to enter the table", 160, 128)) << "why no name is asked";
  EXPECT_EQ(int32At(g.read("highscores/000_tavrick.hig"), 4), -1) << "progress forgotten and saved";
}

// Ten twins in one row: 10 x 10 x 11 points at once, enough for the table.
TEST(EndToEndMenu, HighScoreCampaignIsSavedUnderThePlayersName) {
  GameDir g;
  std::string ten = pairLevel("Ten");
  ten.replace(ten.find("0000000001010000000000"), 22, "0101010101010101010100");
  ten.replace(ten.find("0000161616161616160000"), 22, "1616161616161616161616");
  makeTestPack(g, {ten});
  g.run({"--headless", "--fast", "--frames", "1"});
  g.write("settings.ini", "playername=Tess\npackdir=packs/000_tavrick\nuploadstats=0\n");
  const std::string script = press(5, "B") + press(10, "B") + press(20, "B") + press(30, "B") +
                             press(40, "B") + press(45, "HELP1") + press(210, "B") +
                             press(230, "B") + press(250, "UP") + press(268, "B");
  gameRun_t r = runScript(g, script, {200, 240, 280}, 290);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(textAt(loadShot(g.path("shot200.png")).get(), 0, "Stats for level 1", 160, 120));
  SurfacePtr s = loadShot(g.path("shot240.png"));
  EXPECT_TRUE(textAt(s.get(), 1, "High score!", 160, 25)) << "the pack's end asks for the name";
  EXPECT_TRUE(textAt(s.get(), 0, "Name: Tess", 50, 75, false));
  EXPECT_TRUE(textAt(loadShot(g.path("shot280.png")).get(), 1, "Select pack", 160, 14))
      << "[Save], then the pack choice";

  const std::string hig = g.read("highscores/000_tavrick.hig");
  ASSERT_EQ(hig.size(), 16u + 32u + 32u) << "one level entry, one table entry";
  EXPECT_EQ(int32At(hig, 12), 1);
  EXPECT_EQ(hig.substr(48, 4), "Tess");
  EXPECT_EQ(hig[52], '\0');
  EXPECT_GE(int32At(hig, 48 + 16), 1100) << "the campaign's score";
}

// The sound capture's replay plays the campaign, not the menus: each of
// levels 0 to 4 is won and reaches its level-done screen at the frame the
// script's comment gives.
TEST(EndToEndMenu, TheSoundCaptureReplayWinsLevelsZeroToFour) {
  GameDir g;
  std::ifstream in(std::string(TAVRICK_SOURCE_DIR) + "/scripts/sound_minute.rpl");
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());
  const int done[5] = {740, 1292, 1830, 2381, 2993};
  gameRun_t r = runScript(g, script, std::vector<int>(std::begin(done), std::end(done)), 3000);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (int k = 0; k < 5; ++k) {
    SurfacePtr s = loadShot(g.path("shot" + std::to_string(done[k]) + ".png"));
    EXPECT_TRUE(textAt(s.get(), 0, "Stats for level " + std::to_string(k + 1), 160, 120)) << "level " << k;
  }
}
