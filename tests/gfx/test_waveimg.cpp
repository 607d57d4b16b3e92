// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "platform/ticks.h"
#include "gfx/waveimg.h"

using namespace gfxtest;

namespace {
// A 20x10 picture, solid but for a cyan hole at (4, 3); every pixel carries
// its own colour so that a screen pixel tells where it came from.
SurfacePtr picture() {
  SurfacePtr img = makeSurface(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) put(img.get(), x, y, static_cast<uint16_t>(0x8000 | (y << 5) | x));
  put(img.get(), 4, 3, CYAN);
  return img;
}

int topRow(SDL_Surface* s, int x) {
  for (int y = 0; y < s->h; ++y)
    if (at(s, x, y) != 0x1111) return y;
  return -1;
}
int topRow0(SDL_Surface* s, int x) {
  for (int y = 0; y < s->h; ++y)
    if (at(s, x, y) != 0) return y;
  return -1;
}
}  // namespace

TEST(WaveImg, NoAmplitudeDrawsThePictureInPlace) {
  SurfacePtr scr = makeSurface(320, 240), img = picture();
  fill(scr.get(), 0, 0, 320, 240, 0x1111);
  frameLength(20);
  wavingImage_t wi;
  setWaving(&wi, scr.get(), img.get(), 30, 40, 2, 0, 100);
  waveImg(&wi);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(at(scr.get(), 30 + x, 40 + y), (x == 4 && y == 3) ? 0x1111 : at(img.get(), x, y));
  EXPECT_EQ(at(scr.get(), 29, 40), 0x1111);
  EXPECT_EQ(at(scr.get(), 30, 50), 0x1111);
}

TEST(WaveImg, OnePeriodMovesEdgeDownAndMiddleUp) {
  SurfacePtr scr = makeSurface(320, 240), img = picture();
  fill(scr.get(), 0, 0, 320, 240, 0x1111);
  frameLength(0);
  wavingImage_t wi;
  setWaving(&wi, scr.get(), img.get(), 100, 100, 1, 5, 300);
  waveImg(&wi);
  EXPECT_EQ(topRow(scr.get(), 100), 105);
  EXPECT_EQ(at(scr.get(), 100, 105), at(img.get(), 0, 0));
  EXPECT_EQ(topRow(scr.get(), 110), 95);
  EXPECT_EQ(at(scr.get(), 110, 95), at(img.get(), 10, 0));
  // A quarter period on, the column sits close to its place.
  int q = topRow(scr.get(), 105);
  EXPECT_GE(q, 99);
  EXPECT_LE(q, 101);
}

TEST(WaveImg, PhaseCarriesOverASecondSetUp) {
  SurfacePtr scr = makeSurface(320, 240), img = picture();
  frameLength(20);
  wavingImage_t wi;
  setWaving(&wi, scr.get(), img.get(), 11, 40, 1, 15, 100);
  waveImg(&wi);
  EXPECT_FLOAT_EQ(wi.privRotAmount, -0.2f);
  setWaving(&wi, scr.get(), img.get(), 30, 50, 2, 4, 50);
  EXPECT_FLOAT_EQ(wi.privRotAmount, -0.2f);
  waveImg(&wi);
  EXPECT_FLOAT_EQ(wi.privRotAmount, -0.6f);
}

TEST(WaveImg, PixelsOffTheScreenAreDropped) {
  SurfacePtr scr = makeSurface(320, 240), img = picture();
  frameLength(0);
  wavingImage_t wi;
  setWaving(&wi, scr.get(), img.get(), 310, 235, 1, 15, 100);
  clear(scr.get());
  waveImg(&wi);  // must stay inside the surface (the sanitizer build checks)
  EXPECT_EQ(topRow0(scr.get(), 310), -1);  // column 0 hangs 15 lower: off the screen
  EXPECT_EQ(topRow0(scr.get(), 319), 221);  // column 9 rides 14 higher
  setWaving(&wi, scr.get(), img.get(), -10, -5, 1, 15, 100);
  waveImg(&wi);
  EXPECT_EQ(topRow0(scr.get(), 0), -1);  // column 10 lifted 15 above the top
  EXPECT_EQ(topRow0(scr.get(), 9), 9);   // column 19: 0 + 14 - 5
}
