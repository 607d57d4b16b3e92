// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/menubar.h"

#include <algorithm>

// The bar is the text's box grown by the pads and clipped to the screen: text at x = 2 gives x0 =
// 0, not -4.
void drawMenuBar(Surface* screen, const txtBox& text, bool accent) {
  if (!screen || text.w <= 0) return;
  const int x0 = std::max(0, text.x - MENUBAR_PAD_X), y0 = std::max(0, text.y - MENUBAR_PAD_Y);
  const int x1 = std::min(screen->w, text.x + text.w + MENUBAR_PAD_X);
  const int y1 = std::min(screen->h, text.y + text.h + MENUBAR_PAD_Y);
  // A box lying wholly off the screen clips to nothing and draws nothing.
  if (x1 <= x0 || y1 <= y0) return;
  const uint16_t rim = accent ? mapRGB(0xff, 0xc8, 0x40)
                            : mapRGB(0x70, 0x80, 0xe0);
  SDL_Rect outer{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                 static_cast<Uint16>(y1 - y0)};
  // The whole bar is filled with the rim colour first; the fill then covers all but a one-pixel
  // border, so a bar two pixels thick or less stays all rim.
  fillRect(screen, &outer, rim);
  if (x1 - x0 > 2 && y1 - y0 > 2) {
    SDL_Rect inner{static_cast<Sint16>(x0 + 1), static_cast<Sint16>(y0 + 1),
                   static_cast<Uint16>(x1 - x0 - 2), static_cast<Uint16>(y1 - y0 - 2)};
    fillRect(screen, &inner, mapRGB(MENUBAR_R, MENUBAR_G, MENUBAR_B));
  }
}
