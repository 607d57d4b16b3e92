// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture drawn like a flag in the wind: each pixel column is shifted along
// a cosine wave that travels across the picture over time.

#include <SDL.h>

#include "platform/surface.h"

struct wavingImage_t {
  Surface* screen = nullptr;
  Surface* img = nullptr;  // not owned
  int x = 0, y = 0;            // top-left corner before the wave
  int rotations = 0;           // full wave periods across the width
  int amount = 0;              // amplitude in pixels
  int speed = 1;               // ms per radian of phase change, above 0
  float privRotAmount = 0.0f;  // current phase; kept across setWaving
};

// Stores the values; the phase carries on from where it was.
void setWaving(wavingImage_t* wi, Surface* screen, Surface* img, int x, int y, int rots,
               int amount, int speed);
// Advances the phase by the last frame's length and draws the picture,
// skipping its transparent pixels.
void waveImg(wavingImage_t* wi);
