// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box that shows one pack in the pack choice: its icon, name, author,
// comment and number of levels.

struct SDL_Surface;

void showPackBox(SDL_Surface* screen, int posx, int posy, int packNum);
// Whether the box picture is loaded (it is only while the pack choice is shown).
bool packBoxLoaded();
// Releases the box picture when the pack choice is left.
void packFreeGfx();
