// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/input.h"
#include "cli/replay.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

TEST(Replay, ParsesTheScriptFormat) {
  std::vector<replayEvent_t> ev;
  std::string err;
  // Comment lines, blank lines, CRLF endings, tabs and extra spaces are all accepted; two events
  // may share frame 30, and QUIT takes no state.
  ASSERT_TRUE(replayParse("# frame button state\n\n1 HELP1 down\r\n  30\tRIGHT   up \n"
                          "30 AUX1 down\n31 UP down\n400 QUIT\n",
                          ev, err))
      << err;
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].frame, 1);
  EXPECT_EQ(ev[0].button, BTN_HELP1);
  EXPECT_EQ(ev[0].down, 1);
  EXPECT_EQ(ev[1].frame, 30);
  EXPECT_EQ(ev[1].button, BTN_RIGHT);
  EXPECT_EQ(ev[1].down, 0);
  EXPECT_EQ(ev[2].button, 19);
  EXPECT_EQ(ev[3].button, BTN_UP);
  EXPECT_EQ(ev[4].frame, 400);
  EXPECT_EQ(ev[4].button, REPLAY_QUIT);
}

TEST(Replay, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* err;
  } cases[] = {
      {"1 B down\n2 JUMP down\n", "line 2: unknown button 'JUMP'"},
      {"1 B\n", "line 1:"},
      {"1 B pressed\n", "line 1: state must be down or up"},
      {"1 B down extra\n", "line 1:"},
      {"# c\n\nB 1 down\n", "line 3: bad frame 'B'"},
      {"0 B down\n", "line 1: bad frame '0'"},
      {"-3 B down\n", "line 1: bad frame"},
      {"99999999999 B down\n", "line 1: bad frame"},
      {"5 B down\n4 B up\n", "line 2: frame 4 comes before"},
      {"5 QUIT down\n", "line 1: QUIT takes no state"},
      {"5 b down\n", "line 1: unknown button 'b'"},
      {"5\n", "line 1: missing button"},
  };
  // Each message must name the failing line; rfind at position 0 is a prefix check, so the message
  // may go on after the expected part. A failed parse must leave no events behind.
  for (const Case& c : cases) {
    std::vector<replayEvent_t> ev;
    std::string err;
    EXPECT_FALSE(replayParse(c.text, ev, err)) << c.text;
    EXPECT_EQ(err.rfind(c.err, 0), 0u) << c.text << " gave: " << err;
    EXPECT_TRUE(ev.empty());
  }
}

TEST(Replay, EventsReachTheButtonsInTheirFrame) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  initControls();
  resetBtnAll();
  std::vector<replayEvent_t> ev;
  std::string err;
  ASSERT_TRUE(replayParse("2 L down\n2 R down\n3 L up\n4 QUIT\n", ev, err)) << err;
  replaySet(ev);
  // L and R as seen after each frame's runControls, until the quit.
  std::vector<std::pair<int, int>> seen;
  int quitFrame = 0;
  // Frames 1 to 5 are pushed one at a time: frame 1 has no events, so L and R read 0 and 0; frame
  // 2 presses both; frame 3 releases L, leaving 0 and 1; frame 4 carries QUIT, runControls returns
  // true and the loop stops before frame 5.
  for (int frame = 1; frame <= 5 && !quitFrame; ++frame) {
    replayPushFrame(frame);
    if (runControls())
      quitFrame = frame;
    else
      seen.emplace_back(getButton(CTRL_L), getButton(CTRL_R));
  }
  EXPECT_EQ(quitFrame, 4);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 1}}));
  SDL_Quit();
}

TEST(Replay, TheDemoScriptStaysValid) {
  std::vector<replayEvent_t> ev;
  std::string err;
  // The script is read from the source tree, so an edit that breaks its format fails here.
  EXPECT_TRUE(replayLoad(std::string(TAVRICK_SOURCE_DIR) + "/scripts/demo.rpl", ev, err)) << err;
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back().button, REPLAY_QUIT) << "the demo must end by itself";
}
