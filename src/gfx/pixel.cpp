// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/pixel.h"

// Each field is masked, shifted down, then scaled up without filling its low bits: red 31 reads
// 248.
void readPixel(SDL_Surface* img, int x, int y, int* r, int* g, int* b) {
  const SDL_PixelFormat* f = img->format;
  uint32_t px = freadPixel(img, x, y);
  *r = static_cast<int>(((px & f->Rmask) >> f->Rshift) << 3);
  *g = static_cast<int>(((px & f->Gmask) >> f->Gshift) << 2);
  *b = static_cast<int>(((px & f->Bmask) >> f->Bshift) << 3);
}
