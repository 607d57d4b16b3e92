// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/fps.h"

#include "gfx/text.h"
#include "platform/ticks.h"

// Each call is one frame; fpsCountFrame gives the rate text, written in font 0.
void drawFPS(SDL_Surface* scr) { txtWrite(scr, 0, fpsCountFrame(), 0, 0); }
