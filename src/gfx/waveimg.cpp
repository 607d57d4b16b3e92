// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/waveimg.h"

#include "gfx/pixel.h"
#include "platform/ticks.h"

#include <cmath>

void setWaving(wavingImage_t* wi, SDL_Surface* screen, SDL_Surface* img, int x, int y, int rots,
               int amount, int speed) {
  wi->screen = screen;
  wi->img = img;
  wi->x = x;
  wi->y = y;
  wi->rotations = rots;
  wi->amount = amount;
  wi->speed = speed;
}

void waveImg(wavingImage_t* wi) {
  SDL_Surface* img = wi->img;
  SDL_Surface* scr = wi->screen;
  // Only 16-bit pictures are drawn; any other case returns before the phase moves. The width check
  // also keeps the division in step defined.
  if (!img || !scr || img->w <= 0 || img->format->BytesPerPixel != 2) return;
  // step = 2π × rotations / width: a 100-pixel-wide picture with 2 rotations moves about 0.126
  // radians per column.
  const float step = static_cast<float>(6.28318531 / img->w * wi->rotations);
  // A speed of 0 or less freezes the phase instead of dividing by it.
  if (wi->speed > 0) wi->privRotAmount -= static_cast<float>(getTicks()) / static_cast<float>(wi->speed);
  const ColorKey key = colorKeyOf(img->format);
  const int w = img->w, h = img->h;
  for (int i = 0; i < w; ++i) {
    const float offset = std::cos(static_cast<float>(i) * step + wi->privRotAmount) * static_cast<float>(wi->amount);
    const int sx = wi->x + i;
    // The unsigned cast rejects negative columns and those at or past SCREEN_W in a single test.
    if (static_cast<unsigned>(sx) >= static_cast<unsigned>(SCREEN_W)) continue;
    for (int j = 0; j < h; ++j) {
      const uint16_t px = freadPixel(img, i, j);
      if (key.matches(px)) continue;
      plotPixel(scr, sx, static_cast<int>(static_cast<float>(j) + offset) + wi->y, px);
    }
  }
}
