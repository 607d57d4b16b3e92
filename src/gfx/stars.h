// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus' sky: 500 grey stars drifting left, and fireworks whose rockets
// rise from the bottom edge and burst into twinkling sparks. Both keep their
// state between frames and between screens.

#include <SDL.h>

#include <cstdint>

struct listItem;

// A background star (position in tenths of a pixel, sx its leftward speed),
// or a firework spark (position in hundredths, moving sx/10 and sy/10 a frame).
struct star_t {
  int x = 0, y = 0;
  int sx = 0, sy = 0;
  uint32_t color = 0;
  int life = 0;  // sparks: ms left
  int fade = 0;  // unused
};

struct rocket_t {
  int x = 0, y = 0;    // tenths of a pixel
  int sx = 0, sy = 0;  // tenths of a pixel a frame; sy < 0 rises
  int life = 0;        // ms until it explodes; 0 or less: exploded
  listItem* p = nullptr;  // its sparks (star_t*), owned
};

constexpr int NUM_STARS = 500;

void initStars(SDL_Surface* screen);
// Clears the screen to black, moves the stars when move is non-zero, draws them.
void starField(SDL_Surface* screen, int move);
// Launches, flies, bursts, draws and retires rockets and sparks over the screen.
void fireWorks(SDL_Surface* screen);
// Takes every rocket and its sparks off the sky: a screen's fireworks end
// with the screen, instead of bursting on the next one that has fireworks.
void fireWorksClear();

// The module's lists, for inspection: stars (star_t*) and rockets (rocket_t*).
listItem* starList();
listItem* rocketList();
// Milliseconds until the next launch.
int* fireWorksNextLaunch();
