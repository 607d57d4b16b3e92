// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ticks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
// Real SDL event queue on the dummy video driver: the tests drive the same
// path as a player's key, pad or handheld button.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL has to be up before initControls, and the helpers below need its event queue.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ticksSetMode(CLOCK_FAST);
    initControls();
    // Throws away any events left over from SDL_Init so each test starts with an empty queue.
    drain();
    // Focus-loss pausing starts off and no listener is set; tests that want them turn them on.
    inputSetPauseOnFocusLoss(false);
    inputSetListener(nullptr);
  }
  void TearDown() override {
    // The listener is cleared first so hear() cannot append to the shared list after the test
    // ends.
    inputSetListener(nullptr);
    SDL_Quit();
  }

  static void drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  // SDL_PushEvent copies the event into the queue, so the local copy may go out of scope.
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  // The handheld's own buttons, as replays send them.
  static void hand(int hw, bool down) { inputPushAnalogEvent(hw, down); }
  // device fills which, so tests can hold the same button on two pads at once.
  static void pad(int button, bool down, int device = 0) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = static_cast<Uint8>(device);
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  static void hat(Uint8 value, int device = 0) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = static_cast<Uint8>(device);
    e.jhat.value = value;
    push(e);
  }
  // Sends axis 0 (x) and then axis 1 (y) as two events; negative y is up, as the direction tables
  // use -F for up.
  static void stick(int x, int y, int device = 0) {
    for (int axis = 0; axis < 2; ++axis) {
      SDL_Event e{};
      e.type = SDL_JOYAXISMOTION;
      e.jaxis.which = static_cast<Uint8>(device);
      e.jaxis.axis = static_cast<Uint8>(axis);
      e.jaxis.value = static_cast<Sint16>(axis == 0 ? x : y);
      push(e);
    }
  }
  static void key(SDLKey sym, bool down, SDLMod mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
  }
  // what picks which kind of focus changed: input focus by default, or SDL_APPACTIVE and
  // SDL_APPMOUSEFOCUS as in the focus-loss cases.
  static void focus(bool gain, Uint8 what = SDL_APPINPUTFOCUS) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    e.active.state = what;
    push(e);
  }
  static void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
  }
  // One frame of 20 ms on the fixed clock, as the main loop runs it.
  static int frame() {
    // begin is read before frameStart so that ticksWaitFrame can wait out the rest of the frame.
    uint32_t begin = ticksNow();
    frameStart();
    int q = runControls();
    ticksWaitFrame(begin);
    // Non-zero when the frame handled a quit.
    return q;
  }
  static std::vector<int> held() {
    // Buttons are listed in CTRL_ index order, so every expected list must be sorted the same way.
    std::vector<int> out;
    for (int i = 0; i < CTRL_NUM; ++i)
      if (getButton(i)) out.push_back(i);
    return out;
  }
};

using Ctrls = std::vector<int>;

// A control the player can hold: what pressing and releasing it sends.
struct Control {
  std::string name;
  // Called with true to press and false to release.
  std::function<void(bool)> send;
  Ctrls holds;  // every logical button it holds
};

// Unlike key(), this sets no state or modifier; holds may be left empty where a test does not
// check it.
Control keyCtrl(const char* name, SDLKey k, Ctrls holds = {}) {
  return {name, [k](bool d) {
            SDL_Event e{};
            e.type = d ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
          }, holds};
}
Control padCtrl(const char* name, int button, int device = 0, Ctrls holds = {}) {
  return {name, [=](bool d) {
            SDL_Event e{};
            e.type = d ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            e.jbutton.which = static_cast<Uint8>(device);
            e.jbutton.button = static_cast<Uint8>(button);
            SDL_PushEvent(&e);
          }, holds};
}
Control handCtrl(const char* name, int hw, Ctrls holds) {
  return {name, [hw](bool d) { inputPushAnalogEvent(hw, d); }, holds};
}
// Release returns the hat to centre rather than sending another direction.
Control hatCtrl(const char* name, Uint8 value, Ctrls holds, int device = 0) {
  return {name, [=](bool d) {
            SDL_Event e{};
            e.type = SDL_JOYHATMOTION;
            e.jhat.which = static_cast<Uint8>(device);
            e.jhat.value = d ? value : SDL_HAT_CENTERED;
            SDL_PushEvent(&e);
          }, holds};
}
// Release sends both axes back to 0.
Control stickCtrl(const char* name, int x, int y, Ctrls holds, int device = 0) {
  return {name, [=](bool d) {
            for (int axis = 0; axis < 2; ++axis) {
              SDL_Event e{};
              e.type = SDL_JOYAXISMOTION;
              e.jaxis.which = static_cast<Uint8>(device);
              e.jaxis.axis = static_cast<Uint8>(axis);
              e.jaxis.value = static_cast<Sint16>(!d ? 0 : axis == 0 ? x : y);
              SDL_PushEvent(&e);
            }
          }, holds};
}

// Every control that drives each logical button (two of a kind are on
// different devices, as two can be held at once only there).
std::map<int, std::vector<Control>> sourcesOfEachButton() {
  // With the straight threshold beyond 16384 and the diagonal one beyond 11585 (see
  // AnalogThresholds), (D, -F) is straight only on y, so its second direction, right, comes from
  // the diagonal alone.
  const int F = 20000, D = 14000;  // full tilt; between the diagonal and straight thresholds
  const int U = CTRL_UP, Dn = CTRL_DOWN, L = CTRL_LEFT, R = CTRL_RIGHT;
  // Makes one key control for each name and key pair, each holding only ctrl.
  auto keys = [](std::initializer_list<std::pair<const char*, SDLKey>> list, int ctrl) {
    std::vector<Control> out;
    for (auto [name, k] : list) out.push_back(keyCtrl(name, k, {ctrl}));
    return out;
  };
  auto plus = [](std::vector<Control> a, std::vector<Control> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The usual three sources of a face or help button: a key, button padButton on pad 0, and
  // handheld button hw.
  auto buttons = [&](int ctrl, const char* keyName, SDLKey k, int padButton, int hw) {
    const std::string n = inputCtrlName(ctrl);
    return std::vector<Control>{keyCtrl(keyName, k, {ctrl}),
                                padCtrl(("pad button for " + n).c_str(), padButton, 0, {ctrl}),
                                handCtrl(("handheld " + n).c_str(), hw, {ctrl})};
  };
  // The pad numbers follow the default layout checked below: 0 B, 1 A, 2 X, 3 Y, 4 L, 5 R, 6
  // Help2, 7 Help1.
  return {
      {U,
       {keyCtrl("key Up", SDLK_UP, {U}), handCtrl("handheld UP", BTN_UP, {U}),
        handCtrl("handheld UP_LEFT", BTN_UP_LEFT, {U, L}), hatCtrl("hat up", SDL_HAT_UP, {U}),
        stickCtrl("stick up", 0, -F, {U}), stickCtrl("pad 1 stick up-right", D, -F, {U, R}, 1)}},
      {Dn,
       {keyCtrl("key Down", SDLK_DOWN, {Dn}), handCtrl("handheld DOWN", BTN_DOWN, {Dn}),
        handCtrl("handheld DOWN_RIGHT", BTN_DOWN_RIGHT, {Dn, R}),
        hatCtrl("hat down-left", SDL_HAT_LEFTDOWN, {Dn, L}), stickCtrl("stick down", 0, F, {Dn}),
        stickCtrl("pad 1 stick down-left", -D, F, {Dn, L}, 1)}},
      {L,
       {keyCtrl("key Left", SDLK_LEFT, {L}), handCtrl("handheld LEFT", BTN_LEFT, {L}),
        handCtrl("handheld DOWN_LEFT", BTN_DOWN_LEFT, {Dn, L}), hatCtrl("hat left", SDL_HAT_LEFT, {L}),
        stickCtrl("stick left", -F, 0, {L}), stickCtrl("pad 1 stick up-left", -F, -D, {U, L}, 1)}},
      {R,
       {keyCtrl("key Right", SDLK_RIGHT, {R}), handCtrl("handheld RIGHT", BTN_RIGHT, {R}),
        handCtrl("handheld UP_RIGHT", BTN_UP_RIGHT, {U, R}),
        hatCtrl("hat right-up", SDL_HAT_RIGHTUP, {U, R}), stickCtrl("stick right", F, 0, {R}),
        stickCtrl("pad 1 stick down-right", F, D, {Dn, R}, 1)}},
      {CTRL_B, plus(keys({{"key Z", SDLK_z}, {"key Enter", SDLK_RETURN}, {"key Space", SDLK_SPACE},
                          {"key B", SDLK_b}, {"keypad Enter", SDLK_KP_ENTER}},
                         CTRL_B),
                    {padCtrl("pad bottom", 0, 0, {CTRL_B}), padCtrl("pad 1 bottom", 0, 1, {CTRL_B}),
                     handCtrl("handheld B", BTN_B, {CTRL_B})})},
      {CTRL_A, buttons(CTRL_A, "key A", SDLK_a, 1, BTN_A)},
      {CTRL_X, buttons(CTRL_X, "key X", SDLK_x, 2, BTN_X)},
      {CTRL_Y, buttons(CTRL_Y, "key Y", SDLK_y, 3, BTN_Y)},
      {CTRL_L, buttons(CTRL_L, "key L", SDLK_l, 4, BTN_L)},
      {CTRL_R, buttons(CTRL_R, "key R", SDLK_r, 5, BTN_R)},
      {CTRL_HELP1, plus(keys({{"key Backspace", SDLK_BACKSPACE}}, CTRL_HELP1),
                        buttons(CTRL_HELP1, "key Escape", SDLK_ESCAPE, 7, BTN_HELP1))},
      {CTRL_HELP2, plus(keys({{"key Tab", SDLK_TAB}}, CTRL_HELP2),
                        buttons(CTRL_HELP2, "key backquote", SDLK_BACKQUOTE, 6, BTN_HELP2))},
  };
}
}  // namespace

TEST_F(Input, HandheldButtonsDriveTheirLogicalButtons) {
  struct Case {
    int hw;
    Ctrls want;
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
  // Each button is pressed in one frame and released in the next. Per the rows, diagonals hold
  // both of their directions, 19 and 20 hold the aux buttons, and HOME, HOLD and TACT hold
  // nothing.
  for (const Case& c : cases) {
    hand(c.hw, true);
    frame();
    EXPECT_EQ(held(), c.want) << "hardware button " << c.hw << " down";
    hand(c.hw, false);
    frame();
    EXPECT_EQ(held(), Ctrls{}) << "hardware button " << c.hw << " up";
  }
}

TEST_F(Input, TheLettersDoWhatThePromptsSay) {
  struct Case {
    SDLKey key;
    SDLMod mod;
    Ctrls want;
  } cases[] = {
      {SDLK_a, KMOD_NONE, {CTRL_A}},           {SDLK_b, KMOD_NONE, {CTRL_B}},
      {SDLK_x, KMOD_NONE, {CTRL_X}},           {SDLK_y, KMOD_NONE, {CTRL_Y}},
      {SDLK_l, KMOD_NONE, {CTRL_L}},           {SDLK_r, KMOD_NONE, {CTRL_R}},
      {SDLK_z, KMOD_NONE, {CTRL_B}},           {SDLK_RETURN, KMOD_NONE, {CTRL_B}},
      {SDLK_KP_ENTER, KMOD_NONE, {CTRL_B}},    {SDLK_SPACE, KMOD_NONE, {CTRL_B}},
      {SDLK_UP, KMOD_NONE, {CTRL_UP}},         {SDLK_DOWN, KMOD_NONE, {CTRL_DOWN}},
      {SDLK_LEFT, KMOD_NONE, {CTRL_LEFT}},     {SDLK_RIGHT, KMOD_NONE, {CTRL_RIGHT}},
      {SDLK_ESCAPE, KMOD_NONE, {CTRL_HELP1}},  {SDLK_BACKSPACE, KMOD_NONE, {CTRL_HELP1}},
      {SDLK_TAB, KMOD_NONE, {CTRL_HELP2}},     {SDLK_BACKQUOTE, KMOD_NONE, {CTRL_HELP2}},
      {SDLK_F11, KMOD_NONE, {}},
      {SDLK_RETURN, KMOD_LALT, {}},  // full-screen toggle, not B
      // The old positional keys press nothing now, nor do keys whose codes
      // happen to be hardware numbers (Clear is 12, the handheld's down).
      {SDLK_s, KMOD_NONE, {}},                 {SDLK_q, KMOD_NONE, {}},
      {SDLK_w, KMOD_NONE, {}},                 {SDLK_CLEAR, KMOD_NONE, {}},
      {SDLK_PAUSE, KMOD_NONE, {}},             {SDLK_UNKNOWN, KMOD_NONE, {}},
  };
  // Press and release take a frame each, so every row also checks that the release clears what the
  // press held.
  for (const Case& c : cases) {
    key(c.key, true, c.mod);
    frame();
    EXPECT_EQ(held(), c.want) << "key " << c.key << " mod " << c.mod;
    key(c.key, false, c.mod);
    frame();
    EXPECT_EQ(held(), Ctrls{}) << "key " << c.key << " released";
  }
}

// Enter pressed without Alt holds B. Its release, sent with Alt held, must still let B go.
TEST_F(Input, EnterReleaseWithAltStillReleasesB) {
  key(SDLK_RETURN, true);
  frame();
  ASSERT_EQ(getButton(CTRL_B), 1);
  key(SDLK_RETURN, false, KMOD_LALT);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 0);
}

TEST_F(Input, PadButtonsFollowTheLayoutAndHandheldEventsNeverDo) {
  struct Case {
    int button;
    Ctrls want;
  } defaults[] = {
      {0, {CTRL_B}}, {1, {CTRL_A}}, {2, {CTRL_X}},     {3, {CTRL_Y}}, {4, {CTRL_L}},
      {5, {CTRL_R}}, {6, {CTRL_HELP2}}, {7, {CTRL_HELP1}}, {8, {}},  {11, {}},
  };
  // Devices 0 and 3 give the same results, so the layout is shared by every pad.
  for (int device : {0, 3}) {
    for (const Case& c : defaults) {
      pad(c.button, true, device);
      frame();
      EXPECT_EQ(held(), c.want) << "pad " << device << " button " << c.button;
      pad(c.button, false, device);
      frame();
      EXPECT_EQ(held(), Ctrls{});
    }
  }
  // Moved in desktop.ini: B on pad button 2, A on none.
  inputSetPadButton(CTRL_B, 2);
  // -1 leaves A on no pad button; 9 is a button with no default use.
  inputSetPadButton(CTRL_A, -1);
  inputSetPadButton(CTRL_X, 9);
  // After these moves, pads 0 and 1 press nothing, pad 2 presses B and pad 9 presses X, while
  // handheld events keep their fixed meanings.
  const std::pair<std::function<void(bool)>, Ctrls> moved[] = {
      {[](bool d) { pad(2, d); }, {CTRL_B}},
      {[](bool d) { pad(0, d); }, {}},
      {[](bool d) { pad(1, d); }, {}},
      {[](bool d) { pad(9, d); }, {CTRL_X}},
      // The handheld's numbers (replays) stay as they are: 2 is B, 0 is A.
      {[](bool d) { hand(BTN_B, d); }, {CTRL_B}},
      {[](bool d) { hand(BTN_A, d); }, {CTRL_A}},
      {[](bool d) { hand(BTN_X, d); }, {CTRL_X}},
  };
  for (size_t i = 0; i < std::size(moved); ++i) {
    moved[i].first(true);
    frame();
    EXPECT_EQ(held(), moved[i].second) << "case " << i;
    moved[i].first(false);
    frame();
  }
  // Puts the default layout back; pad 0 is then B again.
  inputDefaultPadLayout();
  pad(0, true);
  frame();
  EXPECT_EQ(held(), Ctrls{CTRL_B});
}

TEST_F(Input, HoldTimeCountsFramesAfterThePress) {
  hand(BTN_B, true);
  frame();
  // 0 in the frame of the press; after that it grows by the 20 ms frame length each frame.
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
  frame();
  EXPECT_EQ(getBtnTime(CTRL_B), 20);
  frame();
  EXPECT_EQ(getBtnTime(CTRL_B), 40);
  // Restarts the time without releasing the button.
  resetBtnTimer(CTRL_B);
  EXPECT_EQ(getButton(CTRL_B), 1);
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
}

// Each step: what is sent before a frame, then the buttons held in it and
// the hold times of some of them.
struct Step {
  std::function<void()> send;
  Ctrls held;
  std::map<int, int> times;
};

class InputSequences : public Input {
 protected:
  // Each step sends its events, runs one frame, and checks the held buttons and any listed times.
  void run(const char* name, const std::vector<Step>& steps) {
    SCOPED_TRACE(name);
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i].send();
      frame();
      EXPECT_EQ(held(), steps[i].held) << "frame " << i;
      for (auto [ctrl, t] : steps[i].times)
        EXPECT_EQ(getBtnTime(ctrl), t) << "frame " << i << " button " << ctrl;
    }
    // Clears held buttons and leftover events so the next sequence starts with nothing held.
    initControls();
    drain();
  }
};

TEST_F(InputSequences, StickAndHatDiagonalsKeepTheSharedDirection) {
  const int F = 20000, D = 14000;
  auto none = [] {};
  // From left to up-left, left's time runs on (20, then 40) while up starts at 0: the direction
  // both positions share is not pressed again.
  run("stick left, up-left, left, centre",
      {{[] { stick(-F, 0); }, {CTRL_LEFT}, {{CTRL_LEFT, 0}}},
       {[] { stick(-F, -F); }, {CTRL_UP, CTRL_LEFT}, {{CTRL_LEFT, 20}, {CTRL_UP, 0}}},
       {[] { stick(-F, 0); }, {CTRL_LEFT}, {{CTRL_LEFT, 40}}},
       {none, {CTRL_LEFT}, {{CTRL_LEFT, 60}}},
       {[] { stick(0, 0); }, {}, {}}});
  run("stick up, up-right short of straight right, up",
      {{[] { stick(0, -F); }, {CTRL_UP}, {{CTRL_UP, 0}}},
       {[] { stick(D, -F); }, {CTRL_UP, CTRL_RIGHT}, {{CTRL_UP, 20}, {CTRL_RIGHT, 0}}},
       {[] { stick(0, -F); }, {CTRL_UP}, {{CTRL_UP, 40}}}});
  // Up is held through the whole sweep, its time going 20 then 40, while right starts fresh at 0.
  run("stick swept from up-left to up-right through up",
      {{[] { stick(-F, -F); }, {CTRL_UP, CTRL_LEFT}, {}},
       {[] { stick(0, -F); }, {CTRL_UP}, {{CTRL_UP, 20}}},
       {[] { stick(F, -F); }, {CTRL_UP, CTRL_RIGHT}, {{CTRL_UP, 40}, {CTRL_RIGHT, 0}}},
       {[] { stick(F, 0); }, {CTRL_RIGHT}, {{CTRL_RIGHT, 20}}}});
  // Each step round the circle keeps the direction it shares with the step before, so that
  // direction's time reads 20 or 40 rather than 0.
  run("stick all the way round",
      {{[] { stick(0, -F); }, {CTRL_UP}, {}},
       {[] { stick(F, -F); }, {CTRL_UP, CTRL_RIGHT}, {{CTRL_UP, 20}}},
       {[] { stick(F, 0); }, {CTRL_RIGHT}, {{CTRL_RIGHT, 20}}},
       {[] { stick(F, F); }, {CTRL_DOWN, CTRL_RIGHT}, {{CTRL_RIGHT, 40}}},
       {[] { stick(0, F); }, {CTRL_DOWN}, {{CTRL_DOWN, 20}}},
       {[] { stick(-F, F); }, {CTRL_DOWN, CTRL_LEFT}, {{CTRL_DOWN, 40}}},
       {[] { stick(-F, 0); }, {CTRL_LEFT}, {{CTRL_LEFT, 20}}},
       {[] { stick(-F, -F); }, {CTRL_UP, CTRL_LEFT}, {{CTRL_LEFT, 40}, {CTRL_UP, 0}}}});
  run("hat up, up-right, right",
      {{[] { hat(SDL_HAT_UP); }, {CTRL_UP}, {}},
       {[] { hat(SDL_HAT_RIGHTUP); }, {CTRL_UP, CTRL_RIGHT}, {{CTRL_UP, 20}, {CTRL_RIGHT, 0}}},
       {[] { hat(SDL_HAT_RIGHT); }, {CTRL_RIGHT}, {{CTRL_RIGHT, 20}}},
       {[] { hat(SDL_HAT_CENTERED); }, {}, {}}});
  run("the handheld's virtual stick, left to up-left and back",
      {{[] { inputSetVirtualStick(-F, 0); }, {CTRL_LEFT}, {}},
       {[] { inputSetVirtualStick(-F, -F); }, {CTRL_UP, CTRL_LEFT}, {{CTRL_LEFT, 20}}},
       {[] { inputSetVirtualStick(-F, 0); }, {CTRL_LEFT}, {{CTRL_LEFT, 40}}},
       {[] { inputSetVirtualStick(0, 0); }, {}, {}}});
  // Centring pad 0's stick leaves left held, at 40 ms, because pad 1's stick still holds it; left
  // is released only when both are centred.
  run("two pads' sticks hold left together",
      {{[] { stick(-F, 0, 0); }, {CTRL_LEFT}, {}},
       {[] { stick(-F, 0, 1); }, {CTRL_LEFT}, {{CTRL_LEFT, 20}}},
       {[] { stick(0, 0, 0); }, {CTRL_LEFT}, {{CTRL_LEFT, 40}}},
       {[] { stick(0, 0, 1); }, {}, {}}});
}

// For every ordered pair of distinct sources of a button, and each order of letting go, the
// button's time runs on without restarting when the second source joins (20) or the first leaves
// (40). The button goes up only when the last source lets go.
TEST_F(InputSequences, EveryPairOfSourcesSharingAButton) {
  for (const auto& [ctrl, sources] : sourcesOfEachButton()) {
    for (const Control& first : sources) {
      for (const Control& second : sources) {
        // Skips pairing a source with itself; pairs are ordered, so each pair also runs the other
        // way round.
        if (&first == &second) continue;
        // The union of both holds, sorted and without duplicates to match held()'s order.
        const Ctrls both = [&] {
          Ctrls a = first.holds, b = second.holds;
          a.insert(a.end(), b.begin(), b.end());
          std::sort(a.begin(), a.end());
          a.erase(std::unique(a.begin(), a.end()), a.end());
          return a;
        }();
        for (bool firstLetsGoFirst : {false, true}) {
          const Control& goesFirst = firstLetsGoFirst ? first : second;
          const Control& stays = firstLetsGoFirst ? second : first;
          const std::string name = first.name + " then " + second.name + ", " + goesFirst.name +
                                   " lets go first";
          // The lambdas capture by reference, which holds because run() calls every one of them
          // before it returns.
          run(name.c_str(), {{[&] { first.send(true); }, first.holds, {{ctrl, 0}}},
                             {[&] { second.send(true); }, both, {{ctrl, 20}}},
                             {[&] { goesFirst.send(false); }, stays.holds, {{ctrl, 40}}},
                             {[&] { stays.send(false); }, {}, {}}});
        }
      }
    }
  }
}

TEST_F(InputSequences, APressAndReleaseBetweenTwoFramesCountsOnce) {
  auto none = [] {};
  for (const Control& c : {keyCtrl("key Z", SDLK_z), padCtrl("pad bottom", 0),
                           handCtrl("handheld B", BTN_B, {CTRL_B})}) {
    // A press and release both queued before one frame still read as held in that frame, then as
    // up in the next.
    run((c.name + " tapped").c_str(),
        {{[&] { c.send(true); c.send(false); }, {CTRL_B}, {{CTRL_B, 0}}},
         {none, {}, {}},
         {none, {}, {}}});
    // A press after the tap, in the same frame, keeps the button held, and its time runs on from
    // there.
    run((c.name + " tapped, pressed again in the same frame").c_str(),
        {{[&] { c.send(true); c.send(false); c.send(true); }, {CTRL_B}, {}},
         {none, {CTRL_B}, {{CTRL_B, 20}}},
         {[&] { c.send(false); }, {}, {}}});
    // Two taps within one frame count as a single press.
    run((c.name + " tapped twice in one frame: one press").c_str(),
        {{[&] { c.send(true); c.send(false); c.send(true); c.send(false); }, {CTRL_B}, {}},
         {none, {}, {}}});
  }
  run("hat up tapped", {{[] { hat(SDL_HAT_UP); hat(SDL_HAT_CENTERED); }, {CTRL_UP}, {}},
                        {none, {}, {}}});
  run("stick left flicked", {{[] { stick(-20000, 0); stick(0, 0); }, {CTRL_LEFT}, {}},
                             {none, {}, {}}});
  // Enter's tap while Z holds B is no new press: the time carries on through 20, 40 and 60.
  run("Enter tapped while Z holds B: B stays held, its time runs on",
      {{[] { key(SDLK_z, true); }, {CTRL_B}, {}},
       {none, {CTRL_B}, {{CTRL_B, 20}}},
       {[] { key(SDLK_RETURN, true); key(SDLK_RETURN, false); }, {CTRL_B}, {{CTRL_B, 40}}},
       {none, {CTRL_B}, {{CTRL_B, 60}}},
       {[] { key(SDLK_z, false); }, {}, {}}});
  run("released in a later frame: released at once",
      {{[] { key(SDLK_z, true); }, {CTRL_B}, {}},
       {[] { key(SDLK_z, false); }, {}, {}}});
}

TEST_F(Input, ResetBtnConsumesAPressUntilANewOne) {
  hand(BTN_B, true);
  frame();
  ASSERT_EQ(getButton(CTRL_B), 1);
  // The button reads up from now on although the handheld still holds it down.
  resetBtn(CTRL_B);
  frame();
  frame();
  EXPECT_EQ(getButton(CTRL_B), 0) << "still held on the handheld, but consumed";
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
  // A second source pressed while the first still holds it is a new press.
  key(SDLK_z, true);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 1);
  EXPECT_EQ(getBtnTime(CTRL_B), 0);
  resetBtn(CTRL_B);
  key(SDLK_z, false);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 0);
  // A release and a new press within one frame also count as a new press after a reset.
  hand(BTN_B, false);
  hand(BTN_B, true);
  frame();
  EXPECT_EQ(getButton(CTRL_B), 1);
}

TEST_F(Input, QuitWinsOverLaterEventsWhichStayQueued) {
  // The quit is queued ahead of the B press.
  quit();
  hand(BTN_B, true);
  // The frame stops at the quit and returns 1, leaving B's press queued.
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(getButton(CTRL_B), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(getButton(CTRL_B), 1) << "the event after the quit is handled next frame";
}

// The frame's wait looks for a close request without taking it: the key
// before it and the quit itself are still handled by the next frame.
TEST_F(Input, QuitPendingLooksWithoutTakingAnything) {
  EXPECT_FALSE(inputQuitPending());
  key(SDLK_b, true);
  EXPECT_FALSE(inputQuitPending()) << "a key is no quit";
  quit();
  EXPECT_TRUE(inputQuitPending());
  EXPECT_TRUE(inputQuitPending()) << "asking twice still finds it";
  // The frame handles the key queued before the quit as well as the quit, and returns 1.
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(getButton(CTRL_B), 1) << "the key queued before the quit was handled";
  EXPECT_FALSE(inputQuitPending()) << "the frame took the quit";
}

TEST_F(Input, AnalogThresholdsAndDiagonals) {
  // inputAnalogDirections returns a mask with the bit BTN_x set for each direction. The rows bear
  // out that straight needs one component past 16384, a diagonal needs both past 11585, and near a
  // corner the diagonal and both straight bits are set.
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

namespace {
// Each (ctrl, state) the listener reports, in order; tests clear it before use.
std::vector<std::pair<int, int>> heard;
void hear(int ctrl, int state) { heard.emplace_back(ctrl, state); }
}  // namespace

TEST_F(Input, LosingFocusReleasesEverythingHeld) {
  key(SDLK_z, true);
  key(SDLK_LEFT, true);
  pad(1, true);
  stick(0, -20000);
  hat(SDL_HAT_RIGHT);
  frame();
  // Pad 1 gives A, Z gives B, the stick gives up, the key gives left and the hat gives right.
  ASSERT_EQ(held(), (Ctrls{CTRL_UP, CTRL_LEFT, CTRL_RIGHT, CTRL_A, CTRL_B}));
  focus(false);
  frame();
  EXPECT_EQ(held(), Ctrls{});
  EXPECT_FALSE(inputFocused());
  // The releases that come late change nothing; a new press works.
  key(SDLK_z, false);
  pad(1, false);
  // Releases that arrive after the loss find nothing held and have no effect.
  frame();
  EXPECT_EQ(held(), Ctrls{});
  focus(true);
  key(SDLK_z, true);
  stick(0, -20000);
  frame();
  EXPECT_EQ(held(), (Ctrls{CTRL_UP, CTRL_B}));
  EXPECT_TRUE(inputFocused());
}

TEST_F(Input, LosingFocusInALevelPressesHelp1Once) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> frames;  // one entry per frame
    std::vector<int> help1Frames;               // frames that read Help1 held
  } cases[] = {
      {"focus lost while playing",
       {[] { inputSetPauseOnFocusLoss(true); focus(false); }, [] {}, [] {}},
       {0}},
      {"focus lost and the window minimised: one press",
       {[] { inputSetPauseOnFocusLoss(true); focus(false); focus(false, SDL_APPACTIVE); }, [] {}},
       {0}},
      {"only the mouse left the window",
       {[] { inputSetPauseOnFocusLoss(true); focus(false, SDL_APPMOUSEFOCUS); }, [] {}},
       {}},
      {"lost in the menus: nothing",
       {[] { focus(false); }, [] {}, [] {}},
       {}},
      {"lost in the countdown, play starts while away",
       {[] { focus(false); }, [] {}, [] { inputSetPauseOnFocusLoss(true); }, [] {}},
       {2}},
      {"lost in the countdown, back before play starts",
       {[] { focus(false); }, [] { focus(true); }, [] { inputSetPauseOnFocusLoss(true); }, [] {}},
       {}},
  };
  // Help1 is pressed only if pausing is on when focus is lost, or is turned on while focus is
  // still away. A mouse-only loss, a loss in the menus, or a return before play starts press
  // nothing, and a second loss event in the same frame does not press it again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    initControls();
    inputSetPauseOnFocusLoss(false);
    heard.clear();
    inputSetListener(hear);
    std::vector<int> got;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      c.frames[f]();
      frame();
      // Help1 reads held in a single frame only: the press is a tap.
      if (getButton(CTRL_HELP1)) got.push_back(static_cast<int>(f));
    }
    inputSetListener(nullptr);
    EXPECT_EQ(got, c.help1Frames);
    // A recording hears it as a tap, so that its replay pauses too.
    std::vector<std::pair<int, int>> want;
    if (!c.help1Frames.empty()) want = {{CTRL_HELP1, 1}, {CTRL_HELP1, 0}};
    EXPECT_EQ(heard, want);
  }
}

TEST_F(Input, TheListenerHearsLogicalPressesAndLastReleases) {
  // Hears a press when B goes from up to held, nothing when another source joins, and a release
  // only when the last source lets go.
  heard.clear();
  inputSetListener(hear);
  key(SDLK_z, true);
  frame();
  key(SDLK_RETURN, true);  // B already held: nothing to hear
  frame();
  resetBtn(CTRL_B);
  pad(0, true);  // consumed, so a new press
  frame();
  key(SDLK_z, false);
  key(SDLK_RETURN, false);
  // Z and Enter go up while the pad still holds B, so nothing is heard.
  frame();
  pad(0, false);  // the last one
  frame();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{CTRL_B, 1}, {CTRL_B, 1}, {CTRL_B, 0}}));
}

TEST_F(Input, PadsPluggedOrPulledAreLookedForWhenTheDeviceDirectoryChanges) {
  char tmpl[] = "/tmp/tavrick-pads-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // Watching a fresh, empty directory instead of the system's device directory lets the test
  // decide when it changes.
  inputSetPadWatchDir(dir);
  inputOpenPads();
  pad(0, true);
  hat(SDL_HAT_UP);
  frame();
  ASSERT_EQ(held(), (Ctrls{CTRL_UP, CTRL_B}));
  // Nothing changed: no new look, the pad's buttons stay held.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(held(), (Ctrls{CTRL_UP, CTRL_B}));
  // A device file comes: within a second the pads are opened afresh, and what
  // the old ones held is let go (their releases may never come).
  const std::string node = dir + "/event7";
  ASSERT_EQ(mkdir(node.c_str(), 0700), 0);
  // Say so plainly: the clock may not have moved since the first look.
  struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 5, 0}};
  // Sets the directory's modification time 5 s ahead; UTIME_OMIT leaves the access time as it is.
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), later, 0), 0);
  int frames = 0;
  while (!held().empty() && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(held(), Ctrls{});
  // 51 frames of 20 ms is just over a second, the longest the new look may take.
  EXPECT_LE(frames, 51);
  // Every pad SDL reports is open after the look.
  EXPECT_EQ(inputPadCount(), SDL_NumJoysticks());
  rmdir(node.c_str());
  rmdir(dir.c_str());
  // Puts back the directory the other tests expect.
  inputSetPadWatchDir("/dev/input");
}
