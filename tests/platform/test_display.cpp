// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scale, and F12 screenshots driven with key events pushed
// into SDL's queue.
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "support/gfx_fixture.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/ticks.h"

#include <sys/stat.h>

using namespace testutil;

TEST(Display, WindowScaleIsTheLargestThatFitsWithRoomToSpare) {
  struct Case {
    int w, h, scale;
  } cases[] = {
      {1920, 1080, 4}, {1366, 768, 2}, {1280, 720, 2}, {2560, 1440, 5}, {3840, 2160, 8},
      {1024, 768, 2},  {640, 480, 1},  {320, 240, 1},  {0, 0, 1},
  };
  // Per the rows, the result never drops below 1, even for a 0x0 screen.
  for (const Case& c : cases) EXPECT_EQ(displayFitScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(Display, F12SavesTheFinishedFrameAndSaysWhere) {
  ScratchDir tmp;
  SDL_Surface* scr = gfxtest::screen();
  ASSERT_NE(scr, nullptr);
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  // On the fixed clock each frame moves time by exactly one frame length, so the notice's lifetime
  // can be counted in frames.
  ticksSetMode(CLOCK_FAST);
  initControls();
  displayInit("shots", 1, false, nullptr);

  // Pushes a bare F12 event into SDL's queue; runControls takes it on the next frame.
  auto f12 = [](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&e);
  };
  auto frame = [] {
    uint32_t begin = ticksNow();
    frameStart();
    runControls();
    ticksWaitFrame(begin);
  };
  // An empty string means no shot was waiting; otherwise the function returns the path of the file
  // it wrote.
  EXPECT_EQ(displayTakeScreenshot(scr), "") << "nothing asked for";
  f12(true);
  frame();
  f12(false);
  frame();
  // F12 is taken before it reaches the logical buttons.
  for (int b = 0; b < CTRL_NUM; ++b) EXPECT_EQ(getButton(b), 0) << "F12 presses no button " << b;
  SDL_FillRect(scr, nullptr, SDL_MapRGB(scr->format, 255, 0, 0));
  std::string path = displayTakeScreenshot(scr);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(0, 1), "/") << "told as a full path: " << path;
  std::vector<std::string> files = listDir("shots");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(path, tmp.path() + "/shots/" + files[0]);
  // A PNG file starts with one byte and then the letters PNG.
  EXPECT_EQ(readFile("shots/" + files[0]).substr(1, 3), "PNG");
  EXPECT_EQ(displayTakeScreenshot(scr), "") << "one shot per press";

  // A second press in the same second gets a file of its own.
  f12(true);
  frame();
  f12(false);
  // The shot is taken without another frame, so it is asked for within the same second as the
  // first.
  displayTakeScreenshot(scr);
  EXPECT_EQ(listDir("shots").size(), 2u);

  // The notice names the file and goes after two seconds.
  EXPECT_NE(displayNotice().find(".png"), std::string::npos);
  // Counting starts at 1 for the frame of the press; the cap of 1000 stops a notice that never
  // goes from hanging the test.
  int frames = 1;
  while (!displayNotice().empty() && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 2000 / FRAME_MS);
  ticksSetMode(CLOCK_REAL);
}

namespace {
// -1 marks that the callback has not been called.
int rememberedScale = -1;
bool rememberedFull = false;
void rememberForTest(int scale, bool full) {
  rememberedScale = scale;
  rememberedFull = full;
}
}  // namespace

TEST(Display, TheWindowIsRememberedOnlyWhenSomeoneListens) {
  // Given a callback, displayInit reports the window it opens at once; given nullptr, it reports
  // nothing.
  displayInit("shots", 3, true, rememberForTest);
  EXPECT_EQ(rememberedScale, 3) << "the window as it opens is remembered at once";
  EXPECT_TRUE(rememberedFull);
  EXPECT_TRUE(displayFullscreen());
  rememberedScale = -1;
  displayInit("shots", 2, false, nullptr);
  EXPECT_EQ(rememberedScale, -1);
  EXPECT_FALSE(displayFullscreen());
}
