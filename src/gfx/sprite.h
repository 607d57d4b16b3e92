// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sprites: rectangles of pictures (platform/picture loads them).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/picture.h"

// A rectangle of a picture it does not own. Whoever owns the picture owns its
// sprites too and must free them together.
struct spriteType {
  SDL_Rect clip{};
  SDL_Surface* img = nullptr;
};
using SpritePtr = std::unique_ptr<spriteType>;

// A sprite showing (x, y, w, h) of img; null when img is null. The rectangle
// is not checked against the picture: the blit clips it.
SpritePtr cutSprite(SDL_Surface* img, int x, int y, int w, int h);

// Blits the sprite with its top-left corner at (x, y); a null sprite draws
// nothing.
void drawSprite(SDL_Surface* scr, const spriteType* spr, int x, int y);
inline void drawSprite(SDL_Surface* scr, const SpritePtr& spr, int x, int y) {
  drawSprite(scr, spr.get(), x, y);
}
