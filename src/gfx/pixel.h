// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Single 16-bit pixels, written straight into surface memory. These are inline
// so that the pixel loops of particles, waving pictures and previews compile
// down to plain stores. Surfaces are software surfaces: no locking.

#include <SDL.h>

#include <cstdint>

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;

inline uint16_t* pixelAddr(SDL_Surface* img, int x, int y) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(img->pixels) + y * img->pitch) + x;
}

// No bounds check: the caller guarantees the point lies on the surface.
inline void plotPixelu(SDL_Surface* img, int x, int y, uint16_t col) {
  *pixelAddr(img, x, y) = col;
}

// Writes only inside the 320x240 screen. A smaller surface is also kept to
// its own size, so a stray caller cannot write past its memory.
inline void plotPixel(SDL_Surface* img, int x, int y, uint16_t col) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_W) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_H) && x < img->w && y < img->h)
    plotPixelu(img, x, y, col);
}

// The raw pixel at (x, y); no bounds check.
inline uint16_t freadPixel(SDL_Surface* img, int x, int y) { return *pixelAddr(img, x, y); }

// The pixel split into 8-bit-ish channels: the red and blue fields shifted
// left 3, the green field left 2 (white reads 248, 252, 248). No bounds check.
void readPixel(SDL_Surface* img, int x, int y, int* r, int* g, int* b);

// The transparent colour of a 16-bit format: red field 0, green field 63,
// blue field 31. Precompute it once per loop with colorKeyOf().
struct ColorKey {
  uint32_t mask;
  uint32_t key;
  bool matches(uint16_t px) const { return (px & mask) == key; }
};
inline ColorKey colorKeyOf(const SDL_PixelFormat* f) {
  return ColorKey{f->Rmask | f->Gmask | f->Bmask,
                  ((63u << f->Gshift) & f->Gmask) | ((31u << f->Bshift) & f->Bmask)};
}
inline bool isColorKey(const SDL_PixelFormat* f, uint16_t px) { return colorKeyOf(f).matches(px); }
