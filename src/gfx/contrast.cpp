// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/contrast.h"

#include "gfx/pixel.h"

#include <cstdio>

namespace {
constexpr int TILE = 20;
constexpr const char* SYMBOLS_FILE = "data/bricksymbols.png";

// A symbol pixel is one of the picture's white ones; the rest is its key.
bool symbolAt(Surface* symbols, int kind, int x, int y) {
  int r = 0, g = 0, b = 0;
  readPixel(symbols, kind * TILE + x, y, &r, &g, &b);
  return r > 128 && g > 128 && b > 128;
}
}  // namespace

SurfacePtr contrastMakeTiles(Surface* tiles, Surface* symbols) {
  if (!tiles || !symbols || tiles->w < CONTRAST_KINDS * TILE || tiles->h < TILE || symbols->w < CONTRAST_KINDS * TILE ||
      symbols->h < TILE)
    return nullptr;
  SurfacePtr out = makeSurface(CONTRAST_KINDS * TILE, TILE);
  if (!out) return nullptr;
  const uint16_t key = COLOR_KEY;
  setColorKey(out.get(), true);
  const ColorKey tileKey = colorKeyOf();
  const uint16_t black = mapRGB(0, 0, 0);
  const uint16_t white = mapRGB(255, 255, 255);
  for (int k = 0; k < CONTRAST_KINDS; ++k) {
    // The brick's colour is the average of its tile as the theme drew it.
    long sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = 0; y < TILE; ++y)
      for (int x = 0; x < TILE; ++x) {
        if (tileKey.matches(freadPixel(tiles, k * TILE + x, y))) continue;
        int r = 0, g = 0, b = 0;
        readPixel(tiles, k * TILE + x, y, &r, &g, &b);
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        ++n;
      }
    const int r = n ? static_cast<int>(sum[0] / n) : 128;
    const int g = n ? static_cast<int>(sum[1] / n) : 128;
    const int b = n ? static_cast<int>(sum[2] / n) : 128;
    const uint16_t body = mapRGB(r, g, b);
    // Black on light colours, white on dark ones (by the eye's weights).
    const uint16_t ink = 299 * r + 587 * g + 114 * b > 140000 ? black : white;
    for (int y = 0; y < TILE; ++y)
      for (int x = 0; x < TILE; ++x) {
        // The theme's own outline of the brick stays; a tile with none (a
        // theme of round bricks with a transparent middle) still gets its square.
        const bool inBrick = n == 0 || !tileKey.matches(freadPixel(tiles, k * TILE + x, y));
        uint16_t px = key;
        if (symbolAt(symbols, k, x, y)) px = ink;
        else if (inBrick) px = body;
        plotPixelu(out.get(), k * TILE + x, y, px);
      }
  }
  return out;
}

namespace {
SurfacePtr symbols;
bool tried = false;
}  // namespace

Surface* contrastSymbols() {
  if (!tried) {
    tried = true;
    symbols = loadImg(SYMBOLS_FILE);
    if (!symbols) std::printf("contrastSymbols(); Warning: Couldn't load %s\n", SYMBOLS_FILE);
  }
  return symbols.get();
}

std::optional<std::string> contrastSymbolsToLoad() {
  if (tried) return std::nullopt;
  return std::string(SYMBOLS_FILE);
}
