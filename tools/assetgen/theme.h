// Shared pieces of the default theme's look.
#pragma once
#include "canvas.h"

namespace ag {

// The base colour of each brick kind 1..10 (index 0 is kind 1).
Col brickColour(int kind);
// Draws tile `index` (brick type - 1) of the strip at 4x size (80 x 80).
Image drawTileLarge(int index);
// Draws brick `kind` (1..10) sharp at any size, `pixels` wide and high.
Image drawBrickAt(int kind, int pixels);
// Alpha to 0/1 with ordered dithering: fades for pictures that only know
// opaque and transparent pixels.
void ditherAlpha(Image& img);

}  // namespace ag
