// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's shared cursor and blink, and the about screen's hidden
// sequence, driven through runMenu with real button events.
#include "core/list.h"
#include "support/gfx_fixture.h"
#include "support/menu_fixture.h"
#include "platform/input.h"
#include "ui/menu.h"
#include "ui/menu_internal.h"
#include "gfx/particle.h"
#include "audio/sound.h"
#include "gfx/stars.h"
#include "io/pack.h"
#include "io/player.h"
#include "io/stats.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
using Menu = MenuTest;
}  // namespace

TEST_F(Menu, MainMenuCursorWrapsAtBothEndsAndSkipsTheEmptyContinueRow) {
  setMenu(MENUMAIN);
  frame();
  menuCore_t& m = menuCore();
  struct Step {
    int hw;
    int posY;
  } steps[] = {{BTN_UP, 8}, {BTN_DOWN, 0}, {BTN_DOWN, 2}, {BTN_UP, 0}, {BTN_UP, 8}, {BTN_UP, 7}};
  for (const Step& s : steps) {
    press(s.hw);
    EXPECT_EQ(m.menuPosY, s.posY);
  }
  // Left and right wrap within the horizontal bound the screen left at 0.
  press(BTN_LEFT);
  EXPECT_EQ(m.menuPosX, 0);

  // With a paused game the row is there and the cursor stops on it.
  setMenu(MENUMAIN);
  player()->gameStarted = 1;
  frame();
  press(BTN_DOWN);
  EXPECT_EQ(m.menuPosY, 1);
  player()->gameStarted = 0;
  frame();
  EXPECT_EQ(m.menuPosY, 2) << "the game went: the cursor leaves the empty row";
}

TEST_F(Menu, VerticalMoveRestartsTheBlinkAndSidewaysDoesNot) {
  setMenu(MENUMAIN);
  frame();
  menuCore_t& m = menuCore();
  joy(BTN_DOWN, true);
  frame();
  joy(BTN_DOWN, false);
  std::vector<int> phases;
  for (int i = 0; i < 40; ++i) {
    frame();
    phases.push_back(m.dir);
  }
  // 20 ms frames: hidden until more than 250 ms are counted, then shown as long.
  const auto firstShown = std::find(phases.begin(), phases.end(), 1) - phases.begin();
  const auto hiddenAgain = std::find(phases.begin() + firstShown, phases.end(), 0) - phases.begin();
  EXPECT_EQ(firstShown, 12) << "shown in the frame that passes 250 ms";
  EXPECT_EQ(hiddenAgain - firstShown, 13);

  while (m.dir != 1) frame();
  const int countdown = m.countdown;
  press(BTN_RIGHT);
  EXPECT_EQ(m.dir, 1);
  EXPECT_EQ(m.countdown, countdown - 40) << "the blink ran on";
  press(BTN_UP);
  EXPECT_EQ(m.dir, 0);
}

TEST_F(Menu, AboutHiddenSequenceNeedsArmingAndIgnoresStrayPresses) {
  menuGo(MENUABOUT);
  stats()->progress = -5;
  const int clicks = sndPlayedCount(SND_MENUCLICK);
  struct Case {
    std::vector<int> presses;
    bool opens;
    const char* why;
  } cases[] = {
      {{BTN_R, BTN_Y, BTN_X, BTN_A}, false, "not armed"},
      {{BTN_L, BTN_R, BTN_Y, BTN_X}, false, "one short"},
      {{BTN_A}, true, "finished from where it stood"},
      {{BTN_R, BTN_Y, BTN_X, BTN_A}, false, "must be armed again"},
      {{BTN_L, BTN_R, BTN_X, BTN_Y, BTN_Y, BTN_X, BTN_A}, true, "a wrong press is ignored"},
      {{BTN_L, BTN_R, BTN_Y, BTN_L, BTN_R, BTN_Y, BTN_X, BTN_A}, true, "arming again starts over"},
  };
  int opened = 0;
  for (const Case& c : cases) {
    stats()->progress = -5;
    for (int hw : c.presses) press(hw);
    if (c.opens) ++opened;
    EXPECT_EQ(stats()->progress, c.opens ? 0 : -5) << c.why << " (every level: none without a pack)";
    EXPECT_EQ(sndPlayedCount(SND_MENUCLICK), clicks + opened) << c.why;
    EXPECT_EQ(getMenuState(), MENUABOUT);
  }
  press(BTN_B);
  EXPECT_EQ(getMenuState(), MENUMAIN);
}

// Rockets belong to the screen that launched them: leaving it (here the about
// screen, for one without fireworks and back) takes them and their sparks off
// the sky, so none bursts on the next screen.
TEST_F(Menu, FireworksEndWithTheirScreen) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  resetBtnAll();
  setMenu(MENUABOUT);
  *fireWorksNextLaunch() = 0;
  for (int i = 0; i < 400 && listSize(rocketList()) < 2; ++i) frame();
  ASSERT_EQ(getMenuState(), MENUABOUT);
  ASSERT_GE(listSize(rocketList()), 2);
  setMenu(MENUOPTIONS);
  frame();
  setMenu(MENUABOUT);
  *fireWorksNextLaunch() = 1000;  // no new rocket in this frame
  frame();
  EXPECT_EQ(listSize(rocketList()), 0);
}

TEST_F(Menu, Help1LeavesEveryScreenForTheOneBehindIt) {
  ASSERT_FALSE(menuHasHighScore()) << "the name entry would come first";
  struct Case {
    const char* what;
    int screen;
    int to;
    int row;  // -1: any
  } cases[] = {
      {"title", MENUINTRO, MENUMAIN, -1},
      {"main menu without a game: the way out", MENUMAIN, MENUBYE, -1},
      {"goodbye: back, not quit", MENUBYE, MENUMAIN, 7},
      {"help", MENUHELP, MENUMAIN, -1},
      {"about", MENUABOUT, MENUMAIN, -1},
      {"high scores", MENUHIGHSCORES, MENUMAIN, -1},
      {"game over", MENUGAMEOVER, MENUMAIN, -1},
      {"pack choice, pack unchanged", MENUPACKS, MENUMAIN, 8},
      {"editor list", MENUEDITOR, MENUMAIN, 0},
      {"music choice", MENUMUSIC, MENUOPTIONS, -1},
      {"options", MENUOPTIONS, MENUMAIN, -1},
      {"level choice", MENUNEWGAME, MENUMAIN, -1},
  };
  const int pack = packState()->selected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMenu(c.screen);
    frame();
    EXPECT_EQ(press(BTN_HELP1), STATEMENU);
    EXPECT_EQ(getMenuState(), c.to);
    if (c.row >= 0) {
      EXPECT_EQ(menuCore().menuPosY, c.row);
    }
  }
  EXPECT_EQ(packState()->selected, pack);

  player()->gameStarted = 1;
  setMenu(MENUMAIN);
  frame();
  EXPECT_EQ(press(BTN_HELP1), STATEPLAY) << "the pause menu goes back into the level";
  player()->gameStarted = 0;
}

namespace {
void pushKey(SDLKey k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}
void pushHat(Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.value = value;
  SDL_PushEvent(&e);
}
void pushFocus(bool gain) {
  SDL_Event e{};
  e.type = SDL_ACTIVEEVENT;
  e.active.gain = gain ? 1 : 0;
  e.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
  SDL_PushEvent(&e);
}
}  // namespace

// The menus move one row or column per press, however long it is held and
// however many controls hold it.
TEST_F(Menu, OneStepPerPress) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> frames;  // what is sent before each frame
    int rows, columns;                            // steps down and right
  } cases[] = {
      {"Down held for a second", {[] { pushKey(SDLK_DOWN, true); }}, 1, 0},
      {"Down tapped between two frames",
       {[] { pushKey(SDLK_DOWN, true); pushKey(SDLK_DOWN, false); }}, 1, 0},
      {"Down tapped in two frames",
       {[] { pushKey(SDLK_DOWN, true); pushKey(SDLK_DOWN, false); },
        [] { pushKey(SDLK_DOWN, true); pushKey(SDLK_DOWN, false); }},
       2, 0},
      // Another control pressed is a press of its own; letting go of one of
      // two is nothing.
      {"Down held, the hat pressed and let go",
       {[] { pushKey(SDLK_DOWN, true); }, [] { pushHat(SDL_HAT_DOWN); }, [] {},
        [] { pushHat(SDL_HAT_CENTERED); }},
       2, 0},
      {"Down and the hat pressed together, let go one by one",
       {[] { pushKey(SDLK_DOWN, true); pushHat(SDL_HAT_DOWN); }, [] {},
        [] { pushHat(SDL_HAT_CENTERED); }, [] {}, [] { pushKey(SDLK_DOWN, false); }},
       1, 0},
      {"stick down, down-right, down, centre",
       {[] { inputSetVirtualStick(0, 20000); }, [] { inputSetVirtualStick(20000, 20000); },
        [] { inputSetVirtualStick(0, 20000); }, [] { inputSetVirtualStick(0, 0); }},
       1, 1},
      {"hat down, down-right, right",
       {[] { pushHat(SDL_HAT_DOWN); }, [] { pushHat(SDL_HAT_RIGHTDOWN); },
        [] { pushHat(SDL_HAT_RIGHT); }, [] { pushHat(SDL_HAT_CENTERED); }},
       1, 1},
  };
  menuCore_t& m = menuCore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMenu(MENUMAIN);
    frame();
    m.menuMaxX = 5;
    m.menuPosY = 2;
    m.menuPosX = 2;
    for (const auto& send : c.frames) {
      send();
      frame();
    }
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(m.menuPosY, 2 + c.rows);
    EXPECT_EQ(m.menuPosX, 2 + c.columns);
    pushKey(SDLK_DOWN, false);
    pushHat(SDL_HAT_CENTERED);
    inputSetVirtualStick(0, 0);
    frame();
  }
}

TEST_F(Menu, LosingFocusChangesNothing) {
  setMenu(MENUMAIN);
  frame();
  menuCore_t& m = menuCore();
  m.menuPosY = 3;
  inputSetPauseOnFocusLoss(false);  // as the main loop says outside a level
  pushFocus(false);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(), STATEMENU);
  EXPECT_EQ(getMenuState(), MENUMAIN);
  EXPECT_EQ(m.menuPosY, 3);
  pushFocus(true);
  frame();
  EXPECT_EQ(getMenuState(), MENUMAIN);
  EXPECT_EQ(m.menuPosY, 3);
}
