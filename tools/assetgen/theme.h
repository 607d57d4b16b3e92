// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the default theme's look, and the drawing helpers the
// themed packs build their own looks from.
#pragma once
#include <utility>
#include <vector>

#include "canvas.h"

namespace ag {

using Pts = std::vector<std::pair<float, float>>;

// The base colour of each brick kind 1..10 (index 0 is kind 1).
Col brickColour(int kind);
// Draws tile `index` (brick type - 1) of the strip at 4x size (80 x 80).
Image drawTileLarge(int index);
// Draws brick `kind` (1..10) sharp at any size, `pixels` wide and high.
Image drawBrickAt(int kind, int pixels);
// Alpha to 0/1 with ordered dithering: fades for pictures that only know
// opaque and transparent pixels.
void ditherAlpha(Image& img);

// A star polygon of n points, outer and inner radius, turned by rot.
Pts star(float cx, float cy, float ro, float ri, int n, float rot);
// The default theme's symbol of brick kind 1..10 around (cx, cy), 80 x 80 space.
float symbolSdf(int kind, float x, float y, float cx, float cy);
Col gradientV(Col top, Col bottom, float y, float y0, float y1);
// A rounded, bevelled, glossy block filling the 80 x 80 tile.
void drawBlock(Image& img, Col base, float radius, float inset = 1.5f);
// A rimmed triangle pointing along (dx, dy).
void arrowHead(Image& img, float cx, float cy, float dx, float dy, float size, Col fillc, Col rim);
// The 16 frames of brick kind 1..10 vanishing, as the default theme draws them.
Image explosionFrames(int kind);
// Wall shape n (0..15) joins its neighbours on these sides: left, up, right, down.
extern const int kWallNb[16][4];

}  // namespace ag
