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
int lastSelected = -1;
SurfacePtr lvlPreviewImg;
std::string buf;   // "Level n"
std::string buf2;  // "Time m:ss"
std::string buf3;  // "By: author"

std::string format(const char* fmt, int a, int b = 0) {
  char out[64];
  std::snprintf(out, sizeof out, fmt, a, b);
  return out;
}

// Small-font lines keep a glyph's margin at either side of the screen.
std::string fitLine(const std::string& s) {
  constexpr size_t MAX = 33;
  return s.size() <= MAX ? s : s.substr(0, MAX - 2) + "..";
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
  if (!screen || !img) return;
  const ColorKey key = colorKeyOf();
  // A picture smaller than the preview leaves the rest of the frame empty.
  const int rows = std::min(PREVIEW_SIZE, img->h), cols = std::min(PREVIEW_SIZE, img->w);
  const uint16_t frame = stats ? mapRGB(0x70, 0x80, 0xe0) : mapRGB(0x60, 0x60, 0x60);
  SDL_Rect r{PREVIEW_X - 1, PREVIEW_Y - 1, PREVIEW_SIZE + 2, PREVIEW_SIZE + 2};
  fillRect(screen, &r, frame);
  r = SDL_Rect{PREVIEW_X, PREVIEW_Y, PREVIEW_SIZE, PREVIEW_SIZE};
  fillRect(screen, &r, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      uint16_t px = freadPixel(img, x, y);
      if (key.matches(px)) continue;
      if (stats == 0) px = levelSelectorGrey(px);
      plotPixel(screen, PREVIEW_X + x, PREVIEW_Y + y, px);
    }
}

void levelSelector(Surface* screen, int l, int stats) {
  const levelInfo_t* info = levelInfo(l);
  if (l != lastSelected) {
    lvlPreviewImg.reset();
    if (info) lvlPreviewImg = loadImg(info->imgFile);
    if (!lvlPreviewImg) lvlPreviewImg = loadImg("data/nolvlimg.png");
    lastSelected = l;
    buf = format("Level %i", levelDisplayNumber(l));
    buf2 = levelSelectorTimeText(info ? info->seconds : 0);
    buf3 = "By: " + (info && info->author ? *info->author : std::string());
  }
  const bool completion = l >= getNumLevels();
  drawPreviewImg(screen, lvlPreviewImg.get(), completion ? 1 : stats);
  if (completion) return;
  // Under the preview, one line each; cut to the screen's width.
  constexpr int TEXT_Y = PREVIEW_Y + PREVIEW_SIZE + 4;
  txtWriteCenter(screen, 1, buf, 160, TEXT_Y);
  txtWriteCenter(screen, 0, fitLine(info && info->levelName ? *info->levelName : std::string()), 160, TEXT_Y + 26);
  txtWriteCenter(screen, 0, fitLine(buf3), 160, TEXT_Y + 39);
  if (stats == 1) txtWriteCenter(screen, 0, buf2, 160, TEXT_Y + 52);
}

void resetLevelSelector() {
  lastSelected = -1;
  lvlPreviewImg.reset();
}
