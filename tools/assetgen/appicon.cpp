// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's icon of the game at the sizes menus and docks ask for: the
// pack icon's three bricks on their rounded tile, drawn sharp at each size
// rather than scaled from one picture.
#include <cmath>
#include <string>

#include "assets.h"
#include "png.h"
#include "theme.h"

namespace ag {
namespace {

// The icon theme's usual sizes; 256 is the largest that software centres show.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

Image appIcon(int size) {
  Image img(size, size);
  // Laid out in the 32-unit space of the pack icon.
  const float u = size / 32.0f;
  img.scale = u;
  // Small icons fill their square; large ones keep the margin the desktop's
  // other icons have.
  const float margin = size >= 48 ? 1.5f : 0.0f;
  const float half = 16 - margin - 0.5f;
  auto tile = [=](float x, float y) { return sdBox(x, y, 16, 16, half, half, 4.5f); };
  fill(img, tile, [=](float, float y) { return mix(hex(0x4a42a0), hex(0x141a46), (y - margin) / (32 - 2 * margin)); });
  // A soft light from above keeps the tile from looking flat on dark panels.
  fill(img, [=](float x, float y) { return std::max(tile(x, y), y - 13); },
       [=](float, float y) { return withAlpha(hex(0xffffff), 0.12f * (1 - y / 13)); });
  stroke(img, tile, 1.0f, hex(0x0a0c1e));
  // Heart and plus below, the star resting on them.
  const float brick = (32 - 2 * margin) * 0.44f;
  const int px = int(std::lround(brick * u));
  const float gap = (32 - 2 * brick) / 2;
  auto at = [&](float x) { return int(std::lround(x * u)); };
  const float low = 32 - margin - brick - 2.5f;
  blit(img, drawBrickAt(1, px), at(gap - 0.6f), at(low));
  blit(img, drawBrickAt(6, px), at(32 - gap - brick + 0.6f), at(low));
  blit(img, drawBrickAt(3, px), at(16 - brick / 2), at(low - brick + 0.5f));
  return img;
}

}  // namespace

void makeAppIcons(const Ctx& c) {
  for (int s : kIconSizes) {
    std::string dim = std::to_string(s) + "x" + std::to_string(s);
    writePng(c.path("dist/icons/hicolor/" + dim + "/apps/tavrick.png"), appIcon(s), Png::Rgba);
  }
}

}  // namespace ag
