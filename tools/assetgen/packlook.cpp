// SPDX-License-Identifier: GPL-3.0-or-later
#include "packlook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "png.h"

namespace ag {

// The index selects the recipe: 0–9 draw bricks of kind index+1, 10 and 11 draw a mover (true for
// 10), 12 and 13 draw a one-way tile facing -1 and +1, 14 glue, 15 wall shape 15, 16 the reserved
// tile, and any other index a gate.
Image tileLarge(const TileRecipe& r, int index) {
  Image img(80, 80);
  if (index < 10) r.brick(img, index + 1);
  else if (index == 10 || index == 11) r.mover(img, index == 10);
  else if (index == 12 || index == 13) r.oneWay(img, index == 12 ? -1 : 1);
  else if (index == 14) r.glue(img);
  else if (index == 15) img = r.wall(15);
  else if (index == 16) img = r.reserved();
  else r.gate(img);
  return img;
}

Image tileStrip(const std::function<Image(int index)>& large) {
  Image strip(360, 20);
  // Each 80-pixel tile shrunk by 4 fills one 20-pixel cell, so the 18 cells span the 360-pixel
  // width.
  for (int i = 0; i < 18; i++) blit(strip, shrink(large(i), 4), i * 20, 0);
  return quantise(strip, Png::Keyed);
}

Image wallSheet(const std::function<Image(int shape)>& large) {
  Image sheet(60, 100);
  // Shapes run three to a row: shape 7 lands at x 20, y 40, and shape 14 fills the last cell of
  // the fifth row.
  for (int s = 0; s < 15; s++) blit(sheet, shrink(large(s), 4), (s % 3) * 20, (s / 3) * 20);
  return quantise(sheet, Png::Keyed);
}

Sdf wallBody(int shape, float radius) {
  const int* nb = kWallNb[shape];
  // A set neighbour flag pushes that side to -40 or 120, far past the 80-pixel tile, so the body
  // runs off the edge to join the next tile. An unset flag insets it to 2 or 78. With only nb[2]
  // set, x spans 2..120, giving centre 61 and half-width 59.
  float x0 = nb[0] ? -40 : 2, x1 = nb[2] ? 120 : 78, y0 = nb[1] ? -40 : 2, y1 = nb[3] ? 120 : 78;
  // Captures by value, so the returned field stays valid after this call returns.
  return [=](float x, float y) { return sdBox(x, y, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, radius); };
}

Image reservedTile(Col slab, Col cross) {
  Image img(80, 80);
  fill(img, [](float x, float y) { return sdBox(x, y, 40, 40, 38, 38, 6); }, slab);
  // Taking the min of the two segment distances unites the diagonals into one cross.
  fill(img, [](float x, float y) { return std::min(sdSegment(x, y, 16, 16, 64, 64, 4), sdSegment(x, y, 64, 16, 16, 64, 4)); },
       cross);
  return img;
}

void cutSymbol(Image& img, const Sdf& sym, Col base, float deepTop, float deepBottom, float y0, float y1) {
  // The symbol is first drawn shifted 2 pixels up and left in a light tint. The true symbol,
  // filled next with a vertical gradient from y0 to y1, covers it and leaves only a highlighted
  // edge.
  fill(img, [&](float x, float y) { return sym(x + 2, y + 2); }, withAlpha(lighten(base, 0.6f), 0.8f));
  fill(img, sym, [&](float, float y) { return gradientV(darken(base, deepTop), darken(base, deepBottom), y, y0, y1); });
}

Image explosionStrip(const std::function<void(Image& fr, int f, float t)>& frame) {
  Image strip(480, 30);
  for (int f = 0; f < 16; f++) {
    Image fr(120, 120);
    // t runs from 0 at frame 0 to exactly 1 at frame 15.
    frame(fr, f, f / 15.0f);
    Image small = shrink(fr, 4);
    ditherAlpha(small);
    blit(strip, small, f * 30, 0);
  }
  return strip;
}

Image cursorSheet(const CursorRecipe& r) {
  Image img(224, 112);
  for (int held = 0; held < 2; held++) {
    float ox = held * 112.0f;
    // The held cursor is drawn 10 pixels further inward than the free one's 4.
    float in = held ? 10 : 4;
    Col c = held ? r.held : r.free;
    auto shape = [&](float x, float y) { return r.shape(x, y, ox, in); };
    // Growing the shape by 4 for the rim, then painting the body over it, leaves a 4-pixel
    // outline.
    fill(img, [&](float x, float y) { return shape(x, y) - 4; }, r.rim);
    fill(img, shape, c);
    if (held && r.heldArrows) {
      // The arrows sit 7 and 105 pixels into the held half, at mid-height, pointing outward.
      arrowHead(img, ox + 7, 56, -1, 0, 8, c, r.rim);
      arrowHead(img, ox + 105, 56, 1, 0, 8, c, r.rim);
    }
  }
  return shrink(img, 4);
}

float cornerBrackets(float x, float y, float ox, float in, float reach, float len, float halfWidth) {
  // Starts large so the first min always takes a real segment distance.
  float d = 1e9f;
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      // Each corner sits reach-in from the centre (ox+56, 56). With reach 40 and in 10, the
      // corners are 30 out, with arms pointing back inward.
      float cx = ox + 56 + sx * (reach - in), cy = 56 + sy * (reach - in);
      d = std::min(d, sdSegment(x, y, cx, cy, cx - sx * len, cy, halfWidth));
      d = std::min(d, sdSegment(x, y, cx, cy, cx, cy - sy * len, halfWidth));
    }
  return d;
}

void wellCells(Image& img, Col odd, Col even, const std::function<void(Image&, int cx, int cy)>& mark) {
  for (int cy = 0; cy < 11; cy++)
    for (int cx = 0; cx < 11; cx++) {
      // Cells alternate colour by the parity of cx+cy across an 11×11 grid spanning x 90..310 and
      // y 10..230.
      fillRect(img, 90 + cx * 20, 10 + cy * 20, 20, 20, ((cx + cy) & 1) ? odd : even);
      if (mark) mark(img, cx, cy);
    }
  // The well's inner shadow along its top and left edges.
  for (int i = 0; i < 5; i++) {
    // Alpha falls from 0.35 on the outer row to 0.07 on the fifth.
    Col s = withAlpha(hex(0x000000), 0.35f * (1 - i / 5.0f));
    for (int x = 90; x < 310; x++) img.blend(x, 10 + i, s);
    // Starts one row below the horizontal strip so the shared corner pixel is blended only once
    // per step.
    for (int y = 10 + i + 1; y < 230; y++) img.blend(90 + i, y, s);
  }
}

Sdf sidePanel(float radius) {
  return [=](float x, float y) { return sdBox(x, y, 45, 120, 41, 115, radius); };
}

void counterBoxes(Image& img, float radius, Col inside, Col rim) {
  for (int box : {92, 133, 176}) {
    // Each box is 28 tall, centred 13.5 below its top.
    auto r = [box, radius](float x, float y) { return sdBox(x, y, 47, box + 13.5f, 38, 14, radius); };
    fill(img, r, inside);
    stroke(img, r, 1.0f, rim);
  }
}

void kindLegend(Image& img, const Image& tiles) {
  for (int k = 0; k < 10; k++) {
    Image t(20, 20);
    blitRegion(t, tiles, k * 20, 0, 20, 20, 0, 0);
    // Halved to 10 pixels, the tiles form two rows of five at a 14-by-11 pitch.
    blit(img, shrink(t, 2), 11 + (k % 5) * 14, 210 + (k / 5) * 11);
  }
}

Image countdownSheet(const std::function<FontStyle(int k)>& style) {
  Image img(140, 240);
  const char* texts[4] = {"GO!", "1", "2", "3"};
  for (int k = 0; k < 4; k++) {
    Image t = textLine(texts[k], style(k));
    Image cell(140, 60);
    // Integer halving centres the text in its 60-pixel cell, then nudges it 2 down.
    blit(cell, t, (140 - t.w) / 2, (60 - t.h) / 2 + 2);
    blit(img, cell, 0, 60 * k);
  }
  return img;
}

Image framedIcon(const Paint& bg, const std::function<void(Image&)>& inside, Col rim) {
  Image img(32, 32);
  auto sd = [](float x, float y) { return sdBox(x, y, 16, 16, 15.5f, 15.5f, 4); };
  fill(img, sd, bg);
  inside(img);
  stroke(img, sd, 1.2f, rim);
  return img;
}

Image allClear(const Image& big, FontStyle f) {
  Image img = shrink(big, 4);
  // f is a copy, so changing the rim leaves the caller's style untouched.
  f.rimRadius = 2;
  drawText(img, "All clear!", f, 55, 88, true);
  return img;
}

void finishedWords(Image& img, const Image& tiles, int legendY, const std::string& title, FontStyle f,
                   const std::string& body) {
  // A 21-pixel pitch leaves a 1-pixel gap between the 20-pixel tiles.
  for (int k = 0; k < 10; k++) blitRegion(img, tiles, k * 20, 0, 20, 20, 56 + k * 21, legendY);
  f.rimRadius = 2;
  drawText(img, title, f, 160, 8, true);
  drawText(img, body, bodyFont(11), 160, 44, true, 15);
}

PackArt writePackLook(const Ctx& c, const PackRecipe& r) {
  const std::string th = r.dir + "/themes/";
  PackArt art;
  art.dir = r.dir;
  art.tiles = r.tiles;
  art.walls = r.walls;
  writePng(c.path(th + "tiles.png"), art.tiles, Png::Keyed);
  writePng(c.path(th + "tiles-walls.png"), art.walls, Png::Keyed);
  for (int k = 0; k < 10; k++)
    writePng(c.path(th + "tiles-expl" + std::to_string(k) + ".png"), r.explosion(k + 1), Png::Keyed);
  writePng(c.path(th + "cursors/cursor.png"), r.cursor(), Png::Keyed);
  // Built from the same tiles written above, quantised with dithering and then written opaque.
  art.board = quantise(r.board(art.tiles), Png::OpaqueDither);
  writePng(c.path(th + "board.png"), art.board, Png::Opaque);
  writePng(c.path(r.dir + "/countdown.png"), r.countdown(), Png::Keyed);
  // Optional outputs are written only when their recipe member tests true.
  if (r.icon) writePng(c.path(r.dir + "/icon.png"), r.icon(), Png::Keyed);
  if (r.complete) writePng(c.path(r.dir + "/complete.png"), r.complete(), Png::Keyed);
  if (r.finished) writePng(c.path(r.dir + "/finished.png"), r.finished(art.tiles), Png::OpaqueDither);
  return art;
}

}  // namespace ag
