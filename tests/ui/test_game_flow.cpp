// SPDX-License-Identifier: GPL-3.0-or-later
// The game flow in-process, frame by frame, where the end-to-end runs cannot
// look: which sample sounds in which frame, the particle bursts of a
// teleport, and what happens when a level can no longer be started.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ui/game.h"
#include "ui/leveleditor.h"
#include "platform/picture.h"
#include "gfx/draw.h"
#include "gfx/stars.h"
#include "core/levels.h"
#include "platform/notice.h"
#include "ui/menu_internal.h"
#include "support/ingame_fixture.h"
#include "platform/input.h"
#include "core/list.h"
#include "ui/menu.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "io/player.h"
#include "audio/sound.h"
#include "platform/states.h"
#include "core/cursor.h"
#include "io/stats.h"
#include "support/test_game_run.h"
#include "gfx/text.h"
#include "platform/ticks.h"
#include "io/userfiles.h"

namespace {

// A level running in this process, in a scratch directory that links the
// repository's data and packs. Each test runs as its own process.
class GameFlow : public InGameTest {
 protected:
  void TearDown() override {
    if (player()->gameStarted) cleanUpGame();
    InGameTest::TearDown();
  }

  // Starts a level as the editor list's Play does, or as a campaign level.
  bool start(const std::string& level, bool campaign = false) {
    dir_.write("level.tvl", level);
    initPlayer();
    player()->levelFile = dir_.path("level.tvl");
    player()->inEditor = campaign ? 0 : 1;
    return initGame() == 1;
  }

  // One frame as the main loop runs it; buttons pressed or released in it
  // are given by their hardware numbers.
  int frame(std::vector<int> press = {}, std::vector<int> release = {}) {
    for (int b : press) pushButton(b, true);
    for (int b : release) pushButton(b, false);
    frameStart();
    runControls();
    int state = runGame(screen_);
    ticksAdvance(FRAME_MS);
    return state;
  }
};

TEST_F(GameFlow, TheCountdownSoundsAsTwoAndOneBeginAndStartsAsTheStartFigureBegins) {
  struct {
    const char* name;
    std::map<int, std::vector<int>> presses;  // frame -> pressed; -frame -> released
    std::vector<int> countdown, start;
    int playFrom;
  } cases[] = {
      {"no buttons", {}, {25, 75}, {125}, 151},
      // Help1 starts play at once and without the start sample.
      {"Help1", {{60, {BTN_HELP1}}, {-61, {BTN_HELP1}}}, {25}, {}, 61},
      // B shows the start figure for 500 ms, also without the start sample.
      {"B", {{60, {BTN_B}}, {-61, {BTN_B}}}, {25}, {}, 86},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start(gameplay::levelText(100, {"1#1"})));
    std::vector<int> cd, st;
    int playFrom = 0;
    for (int n = 1; n <= 170; n++) {
      auto p = c.presses.find(n);
      auto r = c.presses.find(-n);
      int beforeCd = sndPlayedCount(SND_COUNTDOWN), beforeSt = sndPlayedCount(SND_START);
      if (!playFrom && gameState() == GAMESTATEPLAY) playFrom = n;
      frame(p == c.presses.end() ? std::vector<int>{} : p->second,
            r == c.presses.end() ? std::vector<int>{} : r->second);
      if (sndPlayedCount(SND_COUNTDOWN) != beforeCd) cd.push_back(n);
      if (sndPlayedCount(SND_START) != beforeSt) st.push_back(n);
    }
    EXPECT_EQ(cd, c.countdown);
    EXPECT_EQ(st, c.start);
    EXPECT_EQ(playFrom, c.playFrom);
    cleanUpGame();
  }
}

TEST_F(GameFlow, EndingsSoundOnce) {
  struct {
    const char* name;
    int seconds;
    std::vector<std::string> rows;
    int sample;
  } cases[] = {
      {"won", 2, {"11"}, SND_VICTORY},
      {"out of time", 1, {"1#1"}, SND_TIMEOUT},
      {"unsolvable", 100, {"1"}, SND_TIMEOUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(start(gameplay::levelText(c.seconds, c.rows)));
    frame({BTN_HELP1}, {});
    const int before = sndPlayedCount(c.sample);
    for (int n = 0; n < 100 && player()->gameStarted; n++) frame();
    EXPECT_EQ(sndPlayedCount(c.sample) - before, 1);
    if (player()->gameStarted) cleanUpGame();
  }
}

TEST_F(GameFlow, ATeleportBurstsAtBothEnds) {
  ASSERT_TRUE(start(gameplay::levelText(100, {".....1", ".....##", "", "", "", "1"},
                                          "teleport=6,5:2,10\n")));
  frame({BTN_HELP1}, {});
  frame({BTN_B, BTN_RIGHT}, {BTN_HELP1});
  frame({}, {BTN_RIGHT, BTN_B});
  clearParticles();
  const int teleported = sndPlayedCount(SND_TELEPORTED);
  // Four frames of travel from the push on, then the landing step moves it
  // through the teleport.
  for (int n = 0; n < 2; n++) frame();
  EXPECT_EQ(sndPlayedCount(SND_TELEPORTED), teleported);
  frame();
  EXPECT_EQ(sndPlayedCount(SND_TELEPORTED), teleported + 1);
  // The bursts come from the simulation step, before this frame's drawing
  // has aged every system by one frame.
  std::vector<psysSet_t> bursts;
  for (listItem* it = particleSystems()->next; it; it = it->next)
    if (!listData<pSystem_t>(it)->settings.srcImg)
      bursts.push_back(listData<pSystem_t>(it)->settings);
  ASSERT_EQ(bursts.size(), 4u);
  struct {
    int x, y, num, vel, life;
    uint16_t color;
  } want[] = {
      {6 * 20 + 90 + 10, 5 * 20 + 10 + 10, 60, 100, 350, 0x1E2F},
      {6 * 20 + 90 + 10, 5 * 20 + 10 + 10, 30, 50, 200, 0xFFFF},
      {2 * 20 + 90 + 10, 10 * 20 + 10 + 10, 60, 100, 300, 0x1E2F},
      {2 * 20 + 90 + 10, 10 * 20 + 10 + 10, 30, 50, 200, 0xFFFF},
  };
  for (size_t i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bursts[i].x, want[i].x);
    EXPECT_EQ(bursts[i].y, want[i].y);
    EXPECT_EQ(bursts[i].numParticles, want[i].num);
    EXPECT_EQ(bursts[i].vel, want[i].vel);
    EXPECT_EQ(bursts[i].life, want[i].life - FRAME_MS);
    EXPECT_EQ(bursts[i].lifeVar, 10);
    EXPECT_EQ(bursts[i].color, want[i].color);
    EXPECT_EQ(bursts[i].gravity, 0);
    EXPECT_EQ(bursts[i].bounce, 0);
  }
}

TEST_F(GameFlow, StartingTwiceOrCleaningUpTwiceIsRefused) {
  ASSERT_TRUE(start(gameplay::levelText(100, {"1#1"})));
  testing::internal::CaptureStdout();
  EXPECT_EQ(initGame(), 0);
  cleanUpGame();
  cleanUpGame();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: Called init when a game was running\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ERROR: Called cleanup when no game was running\n"), std::string::npos) << out;
  EXPECT_EQ(gameState(), GAMESTATEIDLE);
}

// A restart goes back to the position the level started from, kept since
// then: a level file removed or changed meanwhile does not matter.
TEST_F(GameFlow, ARestartNeedsNoFileAndStartsTheLevelAgain) {
  for (bool campaign : {false, true}) {
    SCOPED_TRACE(campaign ? "campaign" : "test play");
    ASSERT_TRUE(start(gameplay::levelText(100, {"1#1"}), campaign));
    setMenu(MENUEDITOR);
    frame({BTN_HELP1}, {});
    frame({BTN_A}, {BTN_HELP1});
    frame({}, {BTN_A});
    std::remove(dir_.path("level.tvl").c_str());
    int state = frame({BTN_A}, {});
    EXPECT_EQ(state, STATEPLAY);
    EXPECT_EQ(player()->gameStarted, 1);
    EXPECT_EQ(gameState(), GAMESTATECOUNTDOWN);
    EXPECT_EQ(frame({}, {BTN_A}), STATEPLAY);
    cleanUpGame();
  }
}

}  // namespace

namespace {

TEST_F(GameFlow, Help1LeavesForThePauseMenuAndContinueResumesWhereItWas) {
  ASSERT_TRUE(start(gameplay::levelText(100, {".....1.1", ".....###", "", "", "", ""}), true));
  frame({BTN_HELP1}, {});
  frame({}, {BTN_HELP1});
  // A push that is still under way when the player leaves.
  const int grabs = sndPlayedCount(SND_BRICKGRAB), pushes = sndPlayedCount(SND_BRICKMOVE);
  frame({BTN_B, BTN_RIGHT}, {});
  EXPECT_EQ(sndPlayedCount(SND_BRICKGRAB), grabs + 1);
  EXPECT_EQ(sndPlayedCount(SND_BRICKMOVE), pushes + 1);
  frame({}, {BTN_RIGHT, BTN_B});
  // The restart question is asked, and leaving withdraws it.
  frame({BTN_A}, {});
  frame({}, {BTN_A});
  EXPECT_EQ(frame({BTN_HELP1}, {}), STATEMENU);
  EXPECT_EQ(getMenuState(), MENUMAIN);
  EXPECT_EQ(player()->gameStarted, 1);
  EXPECT_EQ(gameState(), GAMESTATEPLAY);
  // When "Continue" hands the frames back, a single A only asks again; the
  // push goes on, the pair forms and vanishes, and the level is won.
  frame({BTN_A}, {BTN_HELP1});
  frame({}, {BTN_A});
  int state = STATEPLAY;
  for (int n = 0; n < 200 && state == STATEPLAY; n++) state = frame();
  EXPECT_EQ(state, STATEMENU);
  EXPECT_EQ(gameOutcome(), GAME_WON);
  EXPECT_EQ(player()->hsEntry.moves, 1);
  EXPECT_EQ(getMenuState(), MENULEVELDONE);
}

}  // namespace

namespace {

// The campaign's screen before a level, driven as the player does: B starts
// the level the player record points at.
class CampaignStart : public GameFlow {
 protected:
  void SetUp() override {
    GameFlow::SetUp();
    if (HasFatalFailure()) return;
    initStars(screen_);
    ASSERT_TRUE(initMenu(screen_));
    initPlayer();
  }
  int menuFrame(std::vector<int> press = {}, std::vector<int> release = {}) {
    for (int b : press) pushButton(b, true);
    for (int b : release) pushButton(b, false);
    frameStart();
    runControls();
    int state = runMenu(screen_);
    ticksAdvance(FRAME_MS);
    return state;
  }
  int startLevel(int level, const std::string& file) {
    player()->level = level;
    player()->levelFile = file;
    setMenu(MENUSTARTLEVEL);
    menuFrame();
    int state = menuFrame({BTN_B});
    menuFrame({}, {BTN_B});
    return state;
  }
};

TEST_F(CampaignStart, TheNextLevelOfTheSameThemeLoadsNothingAgain) {
  ASSERT_EQ(startLevel(1, levelInfo(1)->file), STATEPLAY);
  const int theme = drawThemeLoads(), fonts = txtFontLoads(), samples = sndSampleLoads();
  const int songs = soundMusicState().songLoads;
  EXPECT_EQ(frame(), STATEPLAY);
  cleanUpGame();  // as a won level does, before the screens between levels
  ASSERT_EQ(startLevel(2, levelInfo(2)->file), STATEPLAY);
  EXPECT_EQ(drawThemeLoads(), theme);
  EXPECT_EQ(txtFontLoads(), fonts);
  EXPECT_EQ(sndSampleLoads(), samples);
  EXPECT_EQ(soundMusicState().songLoads, songs) << "the same song goes on";
  // What was kept is what the level draws with.
  EXPECT_EQ(frame(), STATEPLAY);
  EXPECT_NE(stealGfxPtr()->tiles[0], nullptr);
  EXPECT_NE(stealGfxPtr()->curSpr[0], nullptr);
  EXPECT_EQ(getCharSize(3)[0], 18);

  // Another theme is loaded in full.
  cleanUpGame();
  dir_.write("other.tvl", gameplay::levelText(100, {"1.1", "###"}, "charmap=nosuchfont\n"));
  ASSERT_EQ(startLevel(3, dir_.path("other.tvl")), STATEPLAY);
  EXPECT_EQ(drawThemeLoads(), theme);
  EXPECT_EQ(txtFontLoads(), fonts + 2);
}

// The first frame of a level, or of the editor, finds its pictures and
// effects decoded while the screen before it showed, also in a pack chosen
// after the start-up, whose effects the start-up's loader never saw.
TEST_F(CampaignStart, OpeningALevelOrTheEditorDecodesNothingOnItsFrame) {
  ASSERT_EQ(initSound(), 1) << "the dummy sound driver";
  soundPrefetchSamples("themes/snd");  // as the start-up does, for the default pack
  packSetByPath("packs/010_machines");
  ASSERT_NE(packState()->cp, nullptr);
  ASSERT_EQ(packState()->cp->path, "packs/010_machines");
  struct {
    const char* name;
    int menu;
    int opened;
  } cases[] = {
      {"a campaign level", MENUSTARTLEVEL, STATEPLAY},
      {"the editor's Create", MENUEDITOR, STATEEDIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 1: the first goes to the help card before it starts.
    player()->level = 1;
    player()->levelFile = levelInfo(1)->file;
    setMenu(c.menu);
    menuCore().menuPosY = 0;
    menuFrame();
    picturePrefetchWait();
    soundPrefetchWait();
    const int pictures = pictureDecodes(), effects = sndSampleDecodes(), loads = sndSampleLoads();
    ASSERT_EQ(menuFrame({BTN_B}), c.opened);
    menuFrame({}, {BTN_B});
    EXPECT_EQ(pictureDecodes(), pictures);
    EXPECT_EQ(sndSampleDecodes(), effects);
    if (c.opened == STATEPLAY) {
      EXPECT_GT(sndSampleLoads(), loads) << "the pack's own effects";
      cleanUpGame();
    } else {
      editorCleanUp();
    }
  }
  soundShutDown();
}

TEST_F(CampaignStart, ABrokenLevelGoesBackToTheLevelChoiceAndTheRestPlays) {
  dir_.write("broken.tvl", gameplay::levelText(100, {"1.1", "###"}, "board=nosuchboard\n"));
  testing::internal::CaptureStdout();
  const int state = startLevel(1, dir_.path("broken.tvl"));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(state, STATEMENU) << "the game goes on";
  EXPECT_EQ(getMenuState(), MENUNEWGAME);
  EXPECT_EQ(menuCore().menuPosX, 1) << "on the level that failed";
  EXPECT_EQ(noticeText(), "Level 2 couldn't be loaded") << "the player counts levels from 1";
  EXPECT_NE(out.find("Couldn't init game: level 1 can't be played"), std::string::npos) << out;
  EXPECT_EQ(player()->gameStarted, 0);
  ASSERT_EQ(startLevel(2, levelInfo(2)->file), STATEPLAY) << "another level still starts";
}

}  // namespace

namespace {

// Keys pressed during the countdown are kept: the first tic of play takes
// them, so a player who has read the board need not wait to start.
TEST_F(GameFlow, ADirectionTappedDuringTheCountdownMovesTheCursorWhenPlayStarts) {
  ASSERT_TRUE(start(gameplay::levelText(100, {".....1.1", ".....###", "", "", "", ""}), true));
  frame();
  frame({BTN_DOWN}, {});
  frame({}, {BTN_DOWN});
  EXPECT_EQ(gameCursor()->dy, 5) << "nothing moves before play";
  int n = 0;
  while (gameState() != GAMESTATEPLAY && n++ < 300) frame();
  ASSERT_EQ(gameState(), GAMESTATEPLAY);
  EXPECT_EQ(gameCursor()->dy, 5);
  frame();  // the first frame of play
  EXPECT_EQ(gameCursor()->dy, 6);
}

}  // namespace
