// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture drawn like a flag in the wind: each pixel column is shifted along
// a cosine wave that travels across the picture over time.

#include <SDL.h>

struct wavingImage_t {
  SDL_Surface* screen = nullptr;
  SDL_Surface* img = nullptr;  // not owned
  int x = 0, y = 0;            // top-left corner before the wave
  int rotations = 0;           // full wave periods across the width
  int amount = 0;              // amplitude in pixels
  int speed = 1;               // ms per radian of phase change, above 0
  float privRotAmount = 0.0f;  // current phase; kept across setWaving
};

// Stores the values; the phase carries on from where it was.
void setWaving(wavingImage_t* wi, SDL_Surface* screen, SDL_Surface* img, int x, int y, int rots,
               int amount, int speed);
// Advances the phase by the last frame's length and draws the picture,
// skipping its transparent pixels.
void waveImg(wavingImage_t* wi);
