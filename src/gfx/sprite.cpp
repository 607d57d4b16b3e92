// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/sprite.h"

#include <cstdio>
#include <new>

SpritePtr cutSprite(SDL_Surface* img, int x, int y, int w, int h) {
  if (!img) return nullptr;
  // A failed allocation prints a message and gives null rather than throwing.
  SpritePtr spr(new (std::nothrow) spriteType);
  if (!spr) {
    std::printf("Error, couldn't malloc %i bytes.\n", static_cast<int>(sizeof(spriteType)));
    return nullptr;
  }
  // The rectangle is narrowed to SDL's 16-bit fields without a check.
  spr->clip.x = static_cast<Sint16>(x);
  spr->clip.y = static_cast<Sint16>(y);
  spr->clip.w = static_cast<Uint16>(w);
  spr->clip.h = static_cast<Uint16>(h);
  spr->img = img;
  return spr;
}

void drawSprite(SDL_Surface* scr, const spriteType* spr, int x, int y) {
  if (!spr || !spr->img || !scr) return;
  // Blit positions are 16-bit: a far-off position must not wrap onto the screen.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return;
  // A copy, since SDL_BlitSurface clips the rectangles it is given; dst's width and height are not
  // used.
  SDL_Rect src = spr->clip;
  SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(spr->img, &src, scr, &dst);
}
