// SPDX-License-Identifier: GPL-3.0-or-later
// The level preview: its texts, the grey of a locked level and the solid
// picture in its frame.
#include "support/gfx_fixture.h"
#include "io/records.h"
#include "ui/levelselector.h"
#include "platform/ticks.h"

#include <gtest/gtest.h>

using gfxtest::rgb;

TEST(LevelSelector, TimeTextAlwaysHasTwoDigitSeconds) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{60, "Time 1:00"}, {0, "Time 0:00"}, {125, "Time 2:05"}, {59, "Time 0:59"},
               {6000, "Time 100:00"}};
  for (const auto& c : cases) EXPECT_EQ(levelSelectorTimeText(c.seconds), c.text) << c.seconds;
}

TEST(LevelSelector, BesideThePreviewParAndTheRecord) {
  const struct {
    const char* what;
    int par;
    levelRecord_t rec;
    std::vector<std::string> texts;
    bool atPar;
  } cases[] = {
      {"not solved yet", 6, {}, {"Par 6", "Unsolved"}, false},
      {"solved above par", 6, {true, 9}, {"Par 6", "Solved", "Best 9"}, false},
      {"solved at par", 6, {true, 6}, {"Par 6", "Solved", "Best 6", "* At par *"}, true},
      // A par found with tighter bounds than the player's luck.
      {"solved below par", 6, {true, 5}, {"Par 6", "Solved", "Best 5", "* At par *"}, true},
      {"a level without a par", 0, {true, 4}, {"Par -", "Solved", "Best 4"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool atPar = !c.atPar;
    EXPECT_EQ(levelSelectorRecordTexts(c.par, c.rec, atPar), c.texts);
    EXPECT_EQ(atPar, c.atPar);
  }
}

TEST(LevelSelector, GreyAveragesTheFieldsAndSaturatesBrightPixels) {
  auto pix = [](int r, int g, int b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); };
  const struct {
    uint16_t in, out;
  } cases[] = {
      {pix(10, 20, 9), pix(13, 26, 13)},  // (10 + 20 + 9) / 3 = 13
      {pix(31, 63, 31), pix(31, 63, 31)}, // 41 does not fit five bits: white stays white
      {pix(0, 0, 0), pix(0, 0, 0)},
      {pix(0, 63, 0), pix(21, 42, 21)},
  };
  for (const auto& c : cases) EXPECT_EQ(levelSelectorGrey(c.in), c.out) << std::hex << c.in;
}

TEST(LevelSelector, PreviewIsSolidInItsFrameAndGreyWhenLocked) {
  Surface* scr = gfxtest::screen();
  ticksSetMode(CLOCK_FAST);
  SurfacePtr img = makeSurface(3, 2);
  gfxtest::fill(img.get(), 0, 0, 3, 2, rgb(255, 0, 0));
  gfxtest::put(img.get(), 1, 1, gfxtest::CYAN);  // a transparent pixel is skipped
  for (int view : {1, 0}) {
    SCOPED_TRACE(view ? "playable" : "locked");
    gfxtest::clear(scr);
    drawPreviewImg(scr, img.get(), view);
    const uint16_t red = view ? rgb(255, 0, 0) : levelSelectorGrey(rgb(255, 0, 0));
    // Every pixel of the picture, side by side: no gaps between them.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(gfxtest::at(scr, PREVIEW_X + x, PREVIEW_Y + y), x == 1 && y == 1 ? 0 : red) << x << "," << y;
    // The rest of the preview is dark, its frame one pixel outside it.
    EXPECT_EQ(gfxtest::at(scr, PREVIEW_X + 50, PREVIEW_Y + 50), 0);
    EXPECT_NE(gfxtest::at(scr, PREVIEW_X - 1, PREVIEW_Y + 50), 0);
    EXPECT_NE(gfxtest::at(scr, PREVIEW_X + PREVIEW_SIZE, PREVIEW_Y + PREVIEW_SIZE), 0);
    EXPECT_EQ(gfxtest::at(scr, PREVIEW_X + PREVIEW_SIZE + 1, PREVIEW_Y), 0) << "nothing beyond the frame";
  }
}
