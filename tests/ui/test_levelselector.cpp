// SPDX-License-Identifier: GPL-3.0-or-later
// The level preview: its texts, the grey of a locked level and the dotted,
// waving picture.
#include "support/gfx_fixture.h"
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

TEST(LevelSelector, SmallPictureDrawsOnlyItsOwnPixelsAsDots) {
  Surface* scr = gfxtest::screen();
  ticksSetMode(CLOCK_FAST);
  SurfacePtr img = makeSurface(3, 2);
  gfxtest::fill(img.get(), 0, 0, 3, 2, rgb(255, 0, 0));
  gfxtest::put(img.get(), 1, 1, gfxtest::CYAN);  // a transparent pixel is skipped
  for (int view : {1, 0}) {
    gfxtest::clear(scr);
    drawPreviewImg(scr, img.get(), view);
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (gfxtest::at(scr, x, y)) lit.push_back({x, y});
    ASSERT_EQ(lit.size(), 5u) << "view " << view;
    for (auto [x, y] : lit) {
      EXPECT_TRUE(y == 10 || y == 12) << "rows every other line from 10: " << y;
      EXPECT_GE(x, 50 - 10);
      EXPECT_LE(x, 54 + 10) << "columns every other pixel from 50, swinging up to 10";
      const uint16_t c = gfxtest::at(scr, x, y);
      EXPECT_EQ(c, view ? rgb(255, 0, 0) : levelSelectorGrey(rgb(255, 0, 0)));
    }
  }
  gfxtest::clear(scr);
  SurfacePtr clear = makeSurface(110, 110);
  gfxtest::fill(clear.get(), 0, 0, 110, 110, gfxtest::CYAN);
  drawPreviewImg(scr, clear.get(), 1);
  int any = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) any += gfxtest::at(scr, x, y) != 0;
  EXPECT_EQ(any, 0) << "a fully transparent preview draws nothing";
}
