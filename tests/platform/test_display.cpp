// desktop.ini (shared by several writers), the window's scale, and F12
// screenshots, driven with key events pushed into SDL's queue.
#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "support/gfx_fixture.h"
#include "platform/desktopini.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/ticks.h"

#include <sys/stat.h>

using namespace testutil;

TEST(DesktopIni, AWriterChangesItsOwnKeysAndKeepsEveryOtherLine) {
  ScratchDir tmp;
  writeFile("desktop.ini",
            "# written by hand\n"
            "pad.A=3\n"
            "scale=2\n"
            "pad.B=1\n"
            "scale=9\n"
            "odd line without a key\n"
            "pad.START=7\r\n");
  ASSERT_TRUE(desktopIniUpdate("desktop.ini", {{"scale", "4"}, {"fullscreen", "1"}}));
  EXPECT_EQ(readFile("desktop.ini"),
            "# written by hand\n"
            "pad.A=3\n"
            "scale=4\n"
            "pad.B=1\n"
            "odd line without a key\n"
            "pad.START=7\n"
            "fullscreen=1\n");
  desktopIni_t ini;
  ASSERT_TRUE(desktopIniLoad("desktop.ini", ini));
  EXPECT_EQ(desktopIniGet(ini, "pad.START"), "7");
  EXPECT_EQ(desktopIniGet(ini, "pad.X", "none"), "none");

  // A missing file is made; one that cannot be read is never overwritten.
  ASSERT_TRUE(desktopIniUpdate("new.ini", {{"scale", "1"}}));
  EXPECT_EQ(readFile("new.ini"), "scale=1\n");
  mkdirs("adir.ini");
  EXPECT_FALSE(desktopIniUpdate("adir.ini", {{"scale", "1"}}));
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"adir.ini", "desktop.ini", "new.ini"}));
}

TEST(Display, WindowScaleIsTheLargestThatFitsWithRoomToSpare) {
  struct Case {
    int w, h, scale;
  } cases[] = {
      {1920, 1080, 4}, {1366, 768, 2}, {1280, 720, 2}, {2560, 1440, 5}, {3840, 2160, 8},
      {1024, 768, 2},  {640, 480, 1},  {320, 240, 1},  {0, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(displayFitScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(Display, PrefsAreRememberedOnlyWhenAskedAndFullScreenIsRead) {
  ScratchDir tmp;
  writeFile("desktop.ini", "pad.Y=2\nscale=3\nfullscreen=1\n");
  displayPrefs_t p = displayReadPrefs("desktop.ini");
  EXPECT_EQ(p.scale, 3);
  EXPECT_TRUE(p.fullscreen);
  writeFile("bad.ini", "scale=-2\nscale=banana\nfullscreen=0\n");
  p = displayReadPrefs("bad.ini");
  EXPECT_EQ(p.scale, 0) << "a bad scale is not remembered";
  EXPECT_FALSE(p.fullscreen);

  displayInit("desktop.ini", "shots", false, 2, false);
  EXPECT_EQ(readFile("desktop.ini"), "pad.Y=2\nscale=3\nfullscreen=1\n") << "a tool run writes nothing";
  displayInit("desktop.ini", "shots", true, 2, false);
  EXPECT_EQ(readFile("desktop.ini"), "pad.Y=2\nscale=2\nfullscreen=0\n");
}

TEST(Display, F12SavesTheFinishedFrameAndSaysWhere) {
  ScratchDir tmp;
  SDL_Surface* scr = gfxtest::screen();
  ASSERT_NE(scr, nullptr);
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  ticksSetMode(CLOCK_FAST);
  initControls();
  displayInit("desktop.ini", "shots", false, 1, false);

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
  EXPECT_EQ(displayTakeScreenshot(scr), "") << "nothing asked for";
  f12(true);
  frame();
  f12(false);
  frame();
  for (int b = 0; b < CTRL_NUM; ++b) EXPECT_EQ(getButton(b), 0) << "F12 presses no button " << b;
  SDL_FillRect(scr, nullptr, SDL_MapRGB(scr->format, 255, 0, 0));
  std::string path = displayTakeScreenshot(scr);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(0, 1), "/") << "told as a full path: " << path;
  std::vector<std::string> files = listDir("shots");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(path, tmp.path() + "/shots/" + files[0]);
  EXPECT_EQ(readFile("shots/" + files[0]).substr(1, 3), "PNG");
  EXPECT_EQ(displayTakeScreenshot(scr), "") << "one shot per press";

  // A second press in the same second gets a file of its own.
  f12(true);
  frame();
  f12(false);
  displayTakeScreenshot(scr);
  EXPECT_EQ(listDir("shots").size(), 2u);

  // The notice names the file and goes after two seconds.
  EXPECT_NE(displayNotice().find(".png"), std::string::npos);
  int frames = 1;
  while (!displayNotice().empty() && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 2000 / FRAME_MS);
  ticksSetMode(CLOCK_REAL);
}
