// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Single 16-bit pixels, written straight into surface memory. These are inline
// so that the pixel loops of particles, waving pictures and previews compile
// down to plain stores. Pictures are the game's own
// memory (platform/surface): no locking.

#include <cstdint>

#include "platform/surface.h"

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;

inline uint16_t* pixelAddr(Surface* img, int x, int y) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(img->pixels) + y * img->pitch) + x;
}

// No bounds check: the caller guarantees the point lies on the surface.
inline void plotPixelu(Surface* img, int x, int y, uint16_t col) {
  *pixelAddr(img, x, y) = col;
}

// Writes only inside the 320x240 screen. A smaller surface is also kept to
// its own size, so a stray caller cannot write past its memory.
inline void plotPixel(Surface* img, int x, int y, uint16_t col) {
  if (static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_W) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_H) && x < img->w && y < img->h)
    plotPixelu(img, x, y, col);
}

// The raw pixel at (x, y); no bounds check.
inline uint16_t freadPixel(Surface* img, int x, int y) { return *pixelAddr(img, x, y); }

// The pixel split into 8-bit-ish channels: the red and blue fields shifted
// left 3, the green field left 2 (white reads 248, 252, 248). No bounds check.
void readPixel(Surface* img, int x, int y, int* r, int* g, int* b);

// The transparent colour, as a test the pixel loops keep at hand.
struct ColorKey {
  uint16_t key = COLOR_KEY;
  bool matches(uint16_t px) const { return px == key; }
};
inline ColorKey colorKeyOf() { return ColorKey{}; }
inline bool isColorKey(uint16_t px) { return px == COLOR_KEY; }
