// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current pack's high-score table as the menus show it.

struct SDL_Surface;

void statsDrawHs(SDL_Surface* screen);
