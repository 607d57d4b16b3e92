// SPDX-License-Identifier: GPL-3.0-or-later
// A level's answer to the buttons and the clock, frame by frame: the cursor's
// repeat, a stall of the process, and the pause a lost window focus gives.

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "support/gfx_fixture.h"
#include "platform/input.h"
#include "platform/ticks.h"
#include "io/player.h"
#include "support/ingame_fixture.h"
#include "support/test_game_run.h"
#include "ui/game.h"
#include "ui/menu.h"
#include "ui/menu_internal.h"
#include "platform/states.h"

namespace {

class GameInput : public InGameTest {
 protected:
  void TearDown() override {
    if (player()->gameStarted) cleanUpGame();
    InGameTest::TearDown();
  }

  // Starts a campaign level (or one played from the editor list) and skips
  // its countdown, so that the next frame is the first of play.
  void startPlaying(int seconds, bool fromEditor = false, const std::vector<std::string>& rows = {"1#1"}) {
    dir_.write("level.tvl", gameplay::levelText(seconds, rows));
    initPlayer();
    player()->levelFile = dir_.path("level.tvl");
    player()->inEditor = fromEditor ? 1 : 0;
    ASSERT_EQ(initGame(), 1);
    setMenu(MENUGAMEOVER);  // anything the level must change to pause
    pushButton(BTN_HELP1, true);
    frame();
    pushButton(BTN_HELP1, false);
    ASSERT_EQ(gameState(), GAMESTATEPLAY);
  }

  // One frame as the main loop runs it, focus rule included.
  int frame() {
    const uint32_t begin = ticksNow();
    frameStart();
    inputSetPauseOnFocusLoss(player()->gameStarted && gameState() == GAMESTATEPLAY);
    runControls();
    const int state = runGame(screen_);
    ticksWaitFrame(begin);
    return state;
  }

  static void key(SDLKey k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void hat(Uint8 value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = value;
    SDL_PushEvent(&e);
  }
  static void focus(bool gain) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    e.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&e);
  }
  static void focusLost() { focus(false); }
};

// The cursor's column in each frame while something holds right.
TEST_F(GameInput, AHeldDirectionStepsOnceThenRepeatsAfter200Ms) {
  struct Case {
    const char* name;
    std::function<void(int frame)> send;  // called before each frame
  } cases[] = {
      {"right key held", [](int f) { if (f == 0) key(SDLK_RIGHT, true); }},
      {"hat held right", [](int f) { if (f == 0) hat(SDL_HAT_RIGHT); }},
      // A second source of a held direction does not start it over.
      {"right key held, the hat joins and leaves",
       [](int f) {
         if (f == 0) key(SDLK_RIGHT, true);
         if (f == 5) hat(SDL_HAT_RIGHT);
         if (f == 8) hat(SDL_HAT_CENTERED);
       }},
      // Nor does swinging the stick between right and a diagonal.
      {"stick right, then down-right",
       [](int f) {
         if (f == 0) inputSetVirtualStick(20000, 0);
         if (f == 4) inputSetVirtualStick(20000, 1000);
         if (f == 6) inputSetVirtualStick(20000, 20000);
         if (f == 7) inputSetVirtualStick(20000, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startPlaying(100);
    std::vector<int> steps;  // frames in which the cursor set off to a new cell
    int dx = gameCursor()->dx;
    for (int f = 0; f < 25; ++f) {
      c.send(f);
      frame();
      if (gameCursor()->dx != dx) steps.push_back(f);
      dx = gameCursor()->dx;
    }
    // A step on the press; held for 220 ms (more than 200) in frame 11, the
    // next; from then on one as soon as the cursor has arrived (5 frames).
    EXPECT_EQ(steps, (std::vector<int>{0, 11, 16, 21}));
    key(SDLK_RIGHT, false);
    hat(SDL_HAT_CENTERED);
    inputSetVirtualStick(0, 0);
    frame();
    cleanUpGame();
  }
}

TEST_F(GameInput, AStallCountsAsOneLongFrameOnly) {
  struct Case {
    const char* name;
    int stallMs;
    int spentInThatFrame;
  } cases[] = {
      {"no stall", 0, FRAME_MS},
      {"a late frame", 60, FRAME_MS + 60},
      {"five seconds", 5000, FRAME_MAX_MS},
      {"an hour", 3600 * 1000, FRAME_MAX_MS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startPlaying(3);  // fewer seconds than the longest stall
    for (int f = 0; f < 10; ++f) frame();
    const int before = player()->playedMs;
    ticksAdvance(c.stallMs);  // the process was stopped between two frames
    EXPECT_EQ(frame(), STATEPLAY);
    EXPECT_EQ(player()->playedMs - before, c.spentInThatFrame);
    EXPECT_EQ(gameState(), GAMESTATEPLAY) << "the level's time must not run out";
    cleanUpGame();
  }
}

TEST_F(GameInput, LosingFocusPausesAsHelp1Does) {
  struct Case {
    const char* name;
    bool fromEditor;
    std::function<void()> send;
  } cases[] = {
      {"Help1", false, [] { pushButton(BTN_HELP1, true); pushButton(BTN_HELP1, false); }},
      {"focus lost", false, [] { focusLost(); }},
      {"Help1, from the editor list", true,
       [] { pushButton(BTN_HELP1, true); pushButton(BTN_HELP1, false); }},
      {"focus lost, from the editor list", true, [] { focusLost(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startPlaying(100, c.fromEditor);
    key(SDLK_RIGHT, true);  // held as the window goes
    frame();
    c.send();
    EXPECT_EQ(frame(), STATEMENU);
    // The campaign goes to the main menu on "Continue"; the editor's list
    // stays where it was.
    EXPECT_EQ(getMenuState(), c.fromEditor ? MENUGAMEOVER : MENUMAIN);
    if (!c.fromEditor) {
      EXPECT_EQ(menuCore().menuPosY, 1);
    }
    EXPECT_EQ(player()->gameStarted, 1) << "the level stays to be continued";
    key(SDLK_RIGHT, false);
    focus(true);
    frame();
    cleanUpGame();
  }
}

TEST_F(GameInput, FocusLostInTheCountdownPausesWhenPlayBegins) {
  dir_.write("level.tvl", gameplay::levelText(100, {"1#1"}));
  initPlayer();
  player()->levelFile = dir_.path("level.tvl");
  ASSERT_EQ(initGame(), 1);
  setMenu(MENUGAMEOVER);
  frame();
  focusLost();
  int f = 0;
  while (frame() == STATEPLAY && f < 500) ++f;
  EXPECT_EQ(getMenuState(), MENUMAIN) << "paused";
  // The countdown ran its course (3, 2, 1, GO: 3 s) instead of being
  // skipped as a Help1 press in it would do.
  EXPECT_GE(f, 145);
  EXPECT_EQ(player()->playedMs, 0) << "not a frame of play";
}

}  // namespace

// A push the rules refuse (here into the board's edge) is answered on
// screen: the cell under the cursor shakes for a few frames.
TEST_F(GameInput, ARefusedPushShakesTheBrickForAFewFrames) {
  startPlaying(60);
  // Held down and left: onto the bottom row's first brick.
  for (int hw : {BTN_DOWN, BTN_LEFT}) {
    pushButton(hw, true);
    for (int i = 0; i < 60; ++i) frame();
    pushButton(hw, false);
    frame();
  }
  EXPECT_EQ(gameRefusedShakeFrames(), 0);
  pushButton(BTN_B, true);
  frame();
  pushButton(BTN_LEFT, true);
  frame();
  EXPECT_GT(gameRefusedShakeFrames(), 0) << "the refused push is answered";
  pushButton(BTN_LEFT, false);
  pushButton(BTN_B, false);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(gameRefusedShakeFrames(), 0) << "for a few frames only";
}

// Every message of a level (the restart question, an undo and its cost, a
// hint, out of time, unsolvable) is on a dark band over the board: no text
// of it reaches the side panel's clock, score and lives, and none runs into
// another.
TEST_F(GameInput, EveryMessageOfALevelIsOnABandOverTheBoard) {
  const int boardRight = BOARD_LEFT + BOARD_SIZE * CELL_SIZE;
  auto hold = [this](int hw, int frames) {
    pushButton(hw, true);
    for (int i = 0; i < frames; ++i) frame();
    pushButton(hw, false);
    frame();
  };
  struct Case {
    std::vector<std::string> shown;  // one of these: a hint's search may end before the frame looked at
    int seconds;
    std::vector<std::string> rows;
    std::function<void()> act;  // from the first frame of play to the message
  } cases[] = {
      {{"Press A to confirm"}, 60, {"1#1"}, [&] { hold(BTN_A, 1); }},
      {{"Push undone: -5 s"}, 60, {"1#1"},
       [&] {
         // Onto the third brick of the bottom row, then push it right and take it back.
         hold(BTN_DOWN, 60);
         hold(BTN_LEFT, 60);
         hold(BTN_RIGHT, 1);
         hold(BTN_RIGHT, 1);
         pushButton(BTN_B, true);
         frame();
         hold(BTN_RIGHT, 1);
         pushButton(BTN_B, false);
         for (int i = 0; i < 30; ++i) frame();
         hold(BTN_Y, 1);
       }},
      {{"Thinking...", "No way to win from here"}, 60, {"1#1"}, [&] { hold(BTN_HELP2, 1); }},
      {{"Out Of Time!"}, 1, {"1#1"}, [&] { for (int i = 0; i < 70; ++i) frame(); }},
      {{"Unsolvable!"}, 60, {"1"}, [&] { for (int i = 0; i < 10; ++i) frame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.front());
    startPlaying(c.seconds, false, c.rows);
    c.act();
    txtClearRecordedBoxes();
    txtRecordBoxes(true);
    frame();
    txtRecordBoxes(false);
    const std::vector<txtBox> boxes = txtRecordedBoxes();
    std::string all;
    bool found = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const txtBox& t = boxes[i];
      all += t.text + "\n";
      const bool panel = t.x + t.w <= BOARD_LEFT, board = t.x >= BOARD_LEFT && t.x + t.w <= boardRight;
      EXPECT_TRUE(panel || board) << "\"" << t.text << "\" at x " << t.x << ".." << t.x + t.w;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const txtBox& u = boxes[j];
        // The side panel's own headings and numbers are the theme's layout.
        if (panel && u.x + u.w <= BOARD_LEFT) continue;
        EXPECT_FALSE(t.x < u.x + u.w && u.x < t.x + t.w && t.y < u.y + u.h && u.y < t.y + t.h)
            << "\"" << t.text << "\" runs into \"" << u.text << "\"";
      }
      if (std::find(c.shown.begin(), c.shown.end(), t.text) == c.shown.end()) continue;
      found = true;
      // The band: the same dark colour right across, above the text.
      const uint16_t band = gfxtest::at(screen_, BOARD_LEFT + 1, t.y - 2);
      for (int x = BOARD_LEFT + 1; x < boardRight - 1; ++x)
        ASSERT_EQ(gfxtest::at(screen_, x, t.y - 2), band) << "no band behind \"" << t.text << "\" at x " << x;
    }
    EXPECT_TRUE(found) << all;
    cleanUpGame();
  }
}
