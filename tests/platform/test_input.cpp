#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ticks.h"

#include <string>
#include <vector>

namespace {
// Real SDL event queue on the dummy video driver: the tests drive the same
// path as a player's key or joystick.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ticksSetMode(CLOCK_FAST);
    initControls();
    inputSetVirtualStick(0, 0);
    inputUpdateAnalog();
    drain();
    resetBtnAll();
  }
  void TearDown() override { SDL_Quit(); }

  static void drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  static void joy(int hw, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(hw);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  static void key(SDLKey sym, bool down, SDLMod mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  // One frame of 20 ms on the fixed clock, as the main loop runs it.
  static int frame() {
    uint32_t begin = ticksNow();
    frameStart();
    int q = runControls();
    ticksWaitFrame(begin);
    return q;
  }
  static std::vector<int> held() {
    std::vector<int> out;
    for (int i = 0; i < CTRL_NUM; ++i)
      if (getButton(i)) out.push_back(i);
    return out;
  }
};
}  // namespace

TEST_F(Input, JoystickButtonsDriveTheirLogicalButtons) {
  struct Case {
    int hw;
    std::vector<int> want;
  } cases[] = {
      {BTN_A, {CTRL_A}},          {BTN_X, {CTRL_X}},
      {BTN_B, {CTRL_B}},          {BTN_Y, {CTRL_Y}},
      {BTN_L, {CTRL_L}},          {BTN_R, {CTRL_R}},
      {BTN_HELP1, {CTRL_HELP1}},  {BTN_HELP2, {CTRL_HELP2}},
      {BTN_UP, {CTRL_UP}},        {BTN_DOWN, {CTRL_DOWN}},
      {BTN_LEFT, {CTRL_LEFT}},    {BTN_RIGHT, {CTRL_RIGHT}},
      {BTN_UP_LEFT, {CTRL_UP, CTRL_LEFT}},
      {BTN_UP_RIGHT, {CTRL_UP, CTRL_RIGHT}},
      {BTN_DOWN_LEFT, {CTRL_DOWN, CTRL_LEFT}},
      {BTN_DOWN_RIGHT, {CTRL_DOWN, CTRL_RIGHT}},
      {19, {CTRL_AUX1}},          {20, {CTRL_AUX2}},
      {BTN_HOME, {}},             {BTN_HOLD, {}},
      {BTN_TACT, {}},
  };
  for (const Case& c : cases) {
    joy(c.hw, true);
    frame();
    EXPECT_EQ(held(), c.want) << "hardware button " << c.hw << " down";
    joy(c.hw, false);
    frame();
    EXPECT_EQ(held(), std::vector<int>{}) << "hardware button " << c.hw << " up";
  }
}

TEST_F(Input, HoldTimeCountsFramesAfterThePress) {
  joy(BTN_B, true);
  frame();
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
  frame();
  EXPECT_EQ(getBtnTime(CTRL_B), 20);
  frame();
  EXPECT_EQ(getBtnTime(CTRL_B), 40);
  resetBtnTimer(CTRL_B);
  EXPECT_EQ(getButton(CTRL_B), 1);
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
}

TEST_F(Input, PressAndReleaseInOneFrameLeaveItReleased) {
  joy(BTN_A, true);
  joy(BTN_A, false);
  frame();
  EXPECT_EQ(getButton(CTRL_A), 0);
}

TEST_F(Input, ResetBtnConsumesAPressUntilTheNextOne) {
  joy(BTN_B, true);
  frame();
  ASSERT_EQ(getButton(CTRL_B), 1);
  resetBtn(CTRL_B);
  frame();
  frame();
  EXPECT_EQ(getButton(CTRL_B), 0) << "still held on the pad, but consumed";
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
  joy(BTN_B, false);
  joy(BTN_B, true);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 1);
}

TEST_F(Input, QuitWinsOverLaterEventsWhichStayQueued) {
  quit();
  joy(BTN_B, true);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(getButton(CTRL_B), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(getButton(CTRL_B), 1) << "the event after the quit is handled next frame";
}

TEST_F(Input, AnalogThresholdsAndDiagonals) {
  const unsigned L = 1u << BTN_LEFT, R = 1u << BTN_RIGHT, U = 1u << BTN_UP,
                 D = 1u << BTN_DOWN, UR = 1u << BTN_UP_RIGHT, DR = 1u << BTN_DOWN_RIGHT,
                 DL = 1u << BTN_DOWN_LEFT, UL = 1u << BTN_UP_LEFT;
  struct Case {
    int x, y;
    unsigned want;
  } cases[] = {
      {0, 0, 0},
      {16384, 0, 0},          // strict: on the threshold is not past it
      {16385, 0, R},
      {-16385, 0, L},
      {-16384, 0, 0},
      {0, -16385, U},
      {0, 16385, D},
      {11585, -11585, 0},     // diagonal threshold is strict too
      {11586, -11586, UR},
      {11586, 11586, DR},
      {-11586, 11586, DL},
      {-11586, -11586, UL},
      {20000, -20000, UR | U | R},  // towards a corner all three are set
      {-32768, 32767, DL | D | L},
      {16000, -5000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inputAnalogDirections(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Input, StickFromUpToUpRight) {
  inputSetVirtualStick(0, -20000);
  frame();
  frame();
  ASSERT_EQ(held(), (std::vector<int>{CTRL_UP}));
  ASSERT_EQ(getBtnTime(CTRL_UP), 20);
  // Between the diagonal and the straight threshold: right comes from the
  // diagonal, and up's hold time starts again.
  inputSetVirtualStick(14000, -20000);
  frame();
  EXPECT_EQ(held(), (std::vector<int>{CTRL_UP, CTRL_RIGHT}));
  EXPECT_EQ(getBtnTime(CTRL_UP), 0);
  // Back to straight up: the diagonal's release clears up as well, even
  // though the stick still points up.
  inputSetVirtualStick(0, -20000);
  frame();
  EXPECT_EQ(held(), std::vector<int>{});
  // An unchanged stick pushes nothing.
  inputSetVirtualStick(0, -20000);
  frame();
  EXPECT_EQ(held(), std::vector<int>{});
}

TEST_F(Input, KeysMatchHardwareNumbersOrThePcMap) {
  struct Case {
    SDLKey key;
    SDLMod mod;
    std::vector<int> want;
  } cases[] = {
      {SDLK_BACKSPACE, KMOD_NONE, {CTRL_HELP1}},  // code 8
      {SDLK_TAB, KMOD_NONE, {CTRL_HELP2}},        // code 9
      {SDLK_RETURN, KMOD_NONE, {CTRL_B}},         // code 13 would be left
      {SDLK_KP_ENTER, KMOD_NONE, {CTRL_B}},
      {SDLK_UP, KMOD_NONE, {CTRL_UP}},
      {SDLK_DOWN, KMOD_NONE, {CTRL_DOWN}},
      {SDLK_LEFT, KMOD_NONE, {CTRL_LEFT}},
      {SDLK_RIGHT, KMOD_NONE, {CTRL_RIGHT}},
      {SDLK_z, KMOD_NONE, {CTRL_B}},
      {SDLK_x, KMOD_NONE, {CTRL_A}},
      {SDLK_s, KMOD_NONE, {CTRL_X}},
      {SDLK_a, KMOD_NONE, {CTRL_Y}},
      {SDLK_q, KMOD_NONE, {CTRL_L}},
      {SDLK_w, KMOD_NONE, {CTRL_R}},
      {SDLK_ESCAPE, KMOD_NONE, {CTRL_HELP1}},
      {SDLK_BACKQUOTE, KMOD_NONE, {CTRL_HELP2}},
      {SDLK_F11, KMOD_NONE, {}},
      {SDLK_RETURN, KMOD_LALT, {}},  // full-screen toggle, not B
      {SDLK_UNKNOWN, KMOD_NONE, {}},
      {SDLK_b, KMOD_NONE, {}},
  };
  for (const Case& c : cases) {
    key(c.key, true, c.mod);
    frame();
    EXPECT_EQ(held(), c.want) << "key " << c.key << " mod " << c.mod;
    key(c.key, false, c.mod);
    frame();
    EXPECT_EQ(held(), std::vector<int>{}) << "key " << c.key << " released";
  }
}

TEST_F(Input, EnterReleaseWithAltStillReleasesB) {
  key(SDLK_RETURN, true);
  frame();
  ASSERT_EQ(getButton(CTRL_B), 1);
  key(SDLK_RETURN, false, KMOD_LALT);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 0);
}
