// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every pack's look is drawn in. Each pack brings its own bricks,
// machines, walls, colours and words; the sizes, the order of the tiles,
// the layout of the board's well and panel, the countdown's cells and the
// files written are the same for all of them, since the game reads them
// the same way. A new pack's look is a PackRecipe and its drawing calls.
#pragma once
#include <functional>
#include <string>

#include "assets.h"
#include "font.h"
#include "theme.h"

namespace ag {

// The eighteen tiles of a theme, each drawn at 4x (80 x 80) on a clear
// image: kinds 1..10, lift, platform, belts left and right, glue, a lone
// wall, the reserved cell and the gate.
struct TileRecipe {
  std::function<void(Image&, int kind)> brick;
  std::function<void(Image&, bool vertical)> mover;
  std::function<void(Image&, int dir)> oneWay;  // -1 left, 1 right
  std::function<void(Image&)> glue;
  std::function<Image(int shape)> wall;
  std::function<Image()> reserved;
  std::function<void(Image&)> gate;
};
Image tileLarge(const TileRecipe& r, int index);
// The strip of 18 tiles (360 x 20) and the sheet of 15 wall shapes
// (60 x 100), each shrunk from 4x and quantised for a keyed picture.
Image tileStrip(const std::function<Image(int index)>& large);
Image wallSheet(const std::function<Image(int shape)>& large);

// The rounded body of wall shape 0..15 at 4x: it runs on past the tile's
// edge toward each neighbour, so the pieces join.
Sdf wallBody(int shape, float radius);
// The never-drawn reserved cell: a slab with a cross.
Image reservedTile(Col slab, Col cross);
// A brick's symbol cut into it in a deep shade of its colour, between
// darken(base, deepTop) and darken(base, deepBottom) from y0 to y1, with a
// light edge where the light falls.
void cutSymbol(Image& img, const Sdf& sym, Col base, float deepTop, float deepBottom, float y0, float y1);

// A brick vanishing: 16 frames of 30 x 30 in a row, each drawn at 4x
// (120 x 120, centre 60, 60) by frame(fr, f, t), t going 0..1; fades come
// out dithered to opaque or clear.
Image explosionStrip(const std::function<void(Image& fr, int f, float t)>& frame);

// The cursor free and gripping side by side (56 x 28), drawn at 4x: shape
// gets the x offset of its half and how far in it closes (4, or 10 when it
// grips); it is drawn with a rim 4 units wide.
struct CursorRecipe {
  Col free, held, rim;
  std::function<float(float x, float y, float ox, float in)> shape;
  bool heldArrows = false;  // arrows out to the sides while it grips
};
Image cursorSheet(const CursorRecipe& r);
// Four corner brackets `reach` from the cursor's centre, arms len long.
float cornerBrackets(float x, float y, float ox, float in, float reach, float len, float halfWidth);

// The board's parts where the game draws over them: the 11 x 11 well of
// 20-pixel cells at (90, 10) in two shades (mark draws on a cell after it
// is laid) with a shadow along its top and left; the side panel's outline;
// the three counter boxes; the legend of the ten kinds at its foot.
void wellCells(Image& img, Col odd, Col even, const std::function<void(Image&, int cx, int cy)>& mark = {});
Sdf sidePanel(float radius);
void counterBoxes(Image& img, float radius, Col inside, Col rim);
void kindLegend(Image& img, const Image& tiles);

// "GO!", "1", "2", "3" centred in cells of 140 x 60, in the style of each.
Image countdownSheet(const std::function<FontStyle(int k)>& style);
// The 32 x 32 pack icon: a rounded tile painted with bg, what inside
// draws, then the rim.
Image framedIcon(const Paint& bg, const std::function<void(Image&)>& inside, Col rim);
// "All clear!" under an emblem drawn at 4x of 110 x 110.
Image allClear(const Image& big, FontStyle f);
// The words of the last picture of a pack, a title and two lines, and the
// ten kinds in a row at legendY.
void finishedWords(Image& img, const Image& tiles, int legendY, const std::string& title, FontStyle f,
                   const std::string& body);

// What a pack's theme writes. tiles and walls come as strips; board,
// cursor and the rest are drawn when written. The default pack has no
// icon, complete or finished picture of its own (those are left empty).
struct PackRecipe {
  std::string dir;  // "packs/NNN_name"
  Image tiles, walls;
  std::function<Image(int kind)> explosion;
  std::function<Image()> cursor;
  std::function<Image(const Image& tiles)> board;
  std::function<Image()> countdown;
  std::function<Image()> icon, complete;
  std::function<Image(const Image& tiles)> finished;
};
PackArt writePackLook(const Ctx& c, const PackRecipe& r);

}  // namespace ag
