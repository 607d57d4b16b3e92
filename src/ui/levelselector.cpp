// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/levelselector.h"

#include "core/levels.h"
#include "io/pack.h"
#include "gfx/pixel.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int PREVIEW_SIZE = 110;

int lastSelected = -1;
SurfacePtr lvlPreviewImg;
std::string buf;   // "Level n"
std::string buf2;  // "Time m:ss"
std::string buf3;  // "By: author"
float rot = 0.0f;

std::string format(const char* fmt, int a, int b = 0) {
  char out[64];
  std::snprintf(out, sizeof out, fmt, a, b);
  return out;
}

}  // namespace

std::string levelSelectorTimeText(int seconds) {
  return format("Time %i:%1.2i", seconds / 60, seconds % 60);
}

// Bright pixels average above what a 5-bit field holds: they saturate, so a
// white level picture turns white rather than wrapping into dark grey.
uint16_t levelSelectorGrey(uint16_t px) {
  int g = ((px >> 11) + ((px >> 5) & 63) + (px & 31)) / 3;
  int rb = std::min(g, 31);
  int gg = std::min(2 * g, 63);
  return static_cast<uint16_t>(rb << 11 | gg << 5 | rb);
}

void drawPreviewImg(Surface* screen, Surface* img, int stats) {
  rot -= static_cast<float>(getTicks()) / 200.0f;
  if (!screen || !img) return;
  const ColorKey key = colorKeyOf();
  const float step = 6.28318531f / 110.0f;
  // A picture smaller than the preview leaves the rest of the grid empty.
  const int rows = std::min(PREVIEW_SIZE, img->h), cols = std::min(PREVIEW_SIZE, img->w);
  for (int y = 0; y < rows; ++y) {
    const float s = std::cos(static_cast<float>(y) * step + rot) * 1000.0f;
    const int sy = 2 * y + 10;
    for (int x = 0; x < cols; ++x) {
      uint16_t px = freadPixel(img, x, y);
      if (key.matches(px)) continue;
      if (stats == 0) px = levelSelectorGrey(px);
      const int sx = static_cast<int>(static_cast<float>(200 * x) + s) / 100 + 50;
      plotPixel(screen, sx, sy, px);
    }
  }
}

void levelSelector(Surface* screen, int l, int stats) {
  const levelInfo_t* info = levelInfo(l);
  if (l != lastSelected) {
    lvlPreviewImg.reset();
    if (info) lvlPreviewImg = loadImg(info->imgFile);
    if (!lvlPreviewImg) lvlPreviewImg = loadImg("data/nolvlimg.png");
    lastSelected = l;
    buf = format("Level %i", l);
    buf2 = levelSelectorTimeText(info ? info->seconds : 0);
    buf3 = "By: " + (info && info->author ? *info->author : std::string());
  }
  const bool completion = l >= getNumLevels();
  drawPreviewImg(screen, lvlPreviewImg.get(), completion ? 1 : stats);
  if (completion) return;
  txtWriteCenter(screen, 1, buf, 160, 98);
  txtWriteCenter(screen, 0, info && info->levelName ? *info->levelName : std::string(), 160, 120);
  txtWriteCenter(screen, 0, buf3, 160, 132);
  if (stats == 1) txtWriteCenter(screen, 0, buf2, 160, 156);
}

void resetLevelSelector() {
  lastSelected = -1;
  lvlPreviewImg.reset();
}
