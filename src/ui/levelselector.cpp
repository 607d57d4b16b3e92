// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/levelselector.h"

#include "core/levels.h"
#include "io/pack.h"
#include "io/records.h"
#include "gfx/pixel.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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

std::vector<std::string> levelSelectorRecordTexts(int par, const levelRecord_t& rec, bool& atPar) {
  atPar = rec.solved && par > 0 && rec.pushes <= par;
  std::vector<std::string> out;
  out.push_back(par > 0 ? format("Par %i", par) : "Par -");
  if (!rec.solved) {
    out.push_back("Unsolved");
    return out;
  }
  out.push_back("Solved");
  out.push_back(format("Best %i", rec.pushes));
  if (atPar) out.push_back("* At par *");
  return out;
}

namespace {
// Beside the preview: the level's par on the left, the player's record on
// the right, both clear of the arrows at its middle.
constexpr int RECORD_Y = PREVIEW_Y + 6;
constexpr int RECORD_LEFT_X = (PREVIEW_X - 1) / 2;
constexpr int RECORD_RIGHT_X = (PREVIEW_X + PREVIEW_SIZE + 1 + 320) / 2;
constexpr int RECORD_PITCH = 13;

void drawRecord(Surface* screen, int l, const levelInfo_t* info) {
  bool atPar = false;
  const std::vector<std::string> texts = levelSelectorRecordTexts(info ? info->par : 0, recordOf(l), atPar);
  txtWriteCenter(screen, 0, texts[0], RECORD_LEFT_X, RECORD_Y);
  for (size_t i = 1; i < texts.size(); ++i)
    txtWriteCenter(screen, 0, texts[i], RECORD_RIGHT_X, RECORD_Y + RECORD_PITCH * static_cast<int>(i - 1));
  if (atPar) {
    // A gold frame around the preview marks a level solved at par.
    const uint16_t gold = mapRGB(0xff, 0xc8, 0x30);
    for (int d = 1; d <= 2; ++d) {
      SDL_Rect top{static_cast<Sint16>(PREVIEW_X - d), static_cast<Sint16>(PREVIEW_Y - d),
                   static_cast<Uint16>(PREVIEW_SIZE + 2 * d), 1};
      SDL_Rect bottom = top;
      bottom.y = static_cast<Sint16>(PREVIEW_Y + PREVIEW_SIZE - 1 + d);
      SDL_Rect left{static_cast<Sint16>(PREVIEW_X - d), static_cast<Sint16>(PREVIEW_Y - d), 1,
                    static_cast<Uint16>(PREVIEW_SIZE + 2 * d)};
      SDL_Rect right = left;
      right.x = static_cast<Sint16>(PREVIEW_X + PREVIEW_SIZE - 1 + d);
      for (SDL_Rect* r : {&top, &bottom, &left, &right}) fillRect(screen, r, gold);
    }
  }
}
}  // namespace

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
  if (stats == 1) {
    txtWriteCenter(screen, 0, buf2, 160, TEXT_Y + 52);
    drawRecord(screen, l, info);
  }
}

void resetLevelSelector() {
  lastSelected = -1;
  lvlPreviewImg.reset();
}
