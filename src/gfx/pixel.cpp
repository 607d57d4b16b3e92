// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/pixel.h"

void readPixel(Surface* img, int x, int y, int* r, int* g, int* b) {
  uint32_t px = freadPixel(img, x, y);
  *r = static_cast<int>((px >> 11) << 3);
  *g = static_cast<int>(((px >> 5) & 63) << 2);
  *b = static_cast<int>((px & 31) << 3);
}
