// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mark under the chosen row of a menu list: a bar in the menu's colours,
// drawn in every frame so the choice never disappears; its rim brightens in
// the blink's shown phase, an accent on top of the steady bar.
#include <SDL.h>

#include "gfx/text.h"

// The bar's fill, in 8-bit channels (what a test looks for on the screen).
constexpr Uint8 MENUBAR_R = 0x30, MENUBAR_G = 0x38, MENUBAR_B = 0x98;
// How far the bar reaches beyond the text it is under.
constexpr int MENUBAR_PAD_X = 6;
constexpr int MENUBAR_PAD_Y = 1;

// Draws the bar under a text's box (from txtMeasure); accent brightens its rim.
void drawMenuBar(Surface* screen, const txtBox& text, bool accent);
