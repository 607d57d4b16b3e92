// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct SDL_Surface;

// Counts the frame and draws the frame rate at the top-left corner.
void drawFPS(SDL_Surface* scr);
