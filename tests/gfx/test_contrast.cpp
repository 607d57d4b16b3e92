// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/contrast.h"
#include "support/gfx_fixture.h"

using namespace gfxtest;

namespace {
constexpr uint16_t WHITE = 0xFFFF;
constexpr uint16_t BLACK = 0x0000;

// A strip of ten tiles: tile k is two colours side by side over a keyed
// border, so its average is known; the symbol sheet marks one pixel.
struct Strips {
  SurfacePtr tiles = makeSurface(200, 20);
  SurfacePtr symbols = makeSurface(200, 20);
  Strips() {
    fill(tiles.get(), 0, 0, 200, 20, CYAN);
    fill(symbols.get(), 0, 0, 200, 20, CYAN);
    for (int k = 0; k < CONTRAST_KINDS; ++k) put(symbols.get(), k * 20 + 10, 10, WHITE);
  }
  void tile(int k, uint16_t left, uint16_t right) {
    fill(tiles.get(), k * 20 + 2, 2, 8, 16, left);
    fill(tiles.get(), k * 20 + 10, 2, 8, 16, right);
  }
};
}  // namespace

TEST(Contrast, EachKindIsItsTilesAverageWithItsSymbolInBlackOrWhite) {
  Strips s;
  s.tile(0, rgb(248, 248, 0), rgb(248, 248, 248));  // light: a black symbol
  s.tile(1, rgb(0, 0, 248), rgb(0, 0, 0));          // dark: a white symbol
  SurfacePtr out = contrastMakeTiles(s.tiles.get(), s.symbols.get());
  ASSERT_TRUE(out);
  uint8_t r8, g8, b8;
  unmapRGB(at(out.get(), 3, 3), r8, g8, b8);
  EXPECT_NEAR(r8, 248, 8);
  EXPECT_NEAR(g8, 248, 8);
  EXPECT_NEAR(b8, 124, 8) << "half yellow, half white";
  EXPECT_EQ(at(out.get(), 3, 3), at(out.get(), 16, 16)) << "one flat colour over the whole brick";
  EXPECT_EQ(at(out.get(), 10, 10), BLACK);
  EXPECT_EQ(at(out.get(), 20 + 10, 10), WHITE);
  EXPECT_EQ(at(out.get(), 0, 0), CYAN) << "the theme's own outline of the brick stays";
  EXPECT_EQ(at(out.get(), 20 + 19, 19), CYAN);
}

TEST(Contrast, NothingIsMadeFromPicturesTooSmallOrMissing) {
  Strips s;
  SurfacePtr small = makeSurface(150, 20);
  EXPECT_FALSE(contrastMakeTiles(small.get(), s.symbols.get()));
  EXPECT_FALSE(contrastMakeTiles(s.tiles.get(), small.get()));
  EXPECT_FALSE(contrastMakeTiles(nullptr, s.symbols.get()));
  EXPECT_FALSE(contrastMakeTiles(s.tiles.get(), nullptr));
}
