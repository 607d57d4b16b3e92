// SPDX-License-Identifier: GPL-3.0-or-later
// The default theme: fonts, brick tiles, wall shapes, explosions, cursor,
// board picture and countdown.
#include "theme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets.h"
#include "font.h"
#include "packlook.h"
#include "png.h"

namespace ag {

const char* const kPack = "packs/000_tavrick";

namespace {

const float kPi = 3.14159265f;

// ---------------------------------------------------------------- fonts

FontStyle monoStyle(int size, int rim, Col top, Col bottom, Col rimc, bool mono) {
  FontStyle s;
  s.file = dejavu("DejaVuSansMono-Bold.ttf");
  s.size = size;
  s.mono = mono;
  s.top = top;
  s.bottom = bottom;
  s.rim = rimc;
  s.rimRadius = rim;
  return s;
}

}  // namespace

FontStyle menuSmallFont() {
  FontStyle s = monoStyle(11, 1, hex(0xffffff), hex(0xbfe3ff), hex(0x141a3a), true);
  s.file = dejavu("DejaVuSansMono.ttf");
  return s;
}
FontStyle menuLargeFont() { return monoStyle(20, 2, hex(0xfff3a0), hex(0xff8a2a), hex(0x2a1230), false); }
FontStyle titleFont(int size) {
  FontStyle s;
  s.file = dejavu("DejaVuSans-Bold.ttf");
  s.size = size;
  s.top = hex(0xfff3a0);
  s.bottom = hex(0xff7a2a);
  s.rim = hex(0x2a1230);
  s.rimRadius = size >= 24 ? 2 : 1;
  return s;
}
FontStyle bodyFont(int size) {
  FontStyle s;
  s.file = dejavu("DejaVuSans-Bold.ttf");
  s.size = size;
  s.top = hex(0xffffff);
  s.bottom = hex(0xd0e6ff);
  s.rim = hex(0x141a3a);
  s.rimRadius = 1;
  return s;
}

void makeFonts(const Ctx& c) {
  writePng(c.path("data/menu/charmap0.png"), fontSheet(menuSmallFont(), 9, 12, 9, false), Png::Keyed);
  writePng(c.path("data/menu/charmap1.png"), fontSheet(menuLargeFont(), 18, 24, 18, false), Png::Keyed);
  // The side panel's fonts: the clock is written "1;01", so the game's own
  // fonts draw the semicolon as a colon.
  FontStyle gs = monoStyle(11, 1, hex(0xffffff), hex(0xc8ffb0), hex(0x0c2414), true);
  gs.file = dejavu("DejaVuSansMono.ttf");
  FontStyle gl = monoStyle(20, 2, hex(0xe8fbff), hex(0x5ab4ff), hex(0x0c1634), false);
  std::string dir = std::string(kPack) + "/themes/chars/";
  writePng(c.path(dir + "charmap0.png"), fontSheet(gs, 9, 12, 9, true), Png::Keyed);
  writePng(c.path(dir + "charmap1.png"), fontSheet(gl, 18, 24, 18, true), Png::Keyed);
}

// ---------------------------------------------------------------- tiles

namespace {

// Chosen so that every pair differs in lightness as well as hue: the kinds
// stay apart for a player who cannot tell red from green (tilecheck measures
// them on the tiles as drawn).
const uint32_t kBrickHex[10] = {0xff0c28, 0xff9601, 0xffe676, 0x78b26a, 0x30adb2,
                                0x366be0, 0xb08ef6, 0xfd4f97, 0x756262, 0xc4ccdc};

}  // namespace

Pts star(float cx, float cy, float ro, float ri, int n, float rot) {
  Pts p;
  for (int i = 0; i < 2 * n; i++) {
    float a = rot + kPi * i / n;
    float r = (i % 2) ? ri : ro;
    p.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return p;
}

// The symbol of each brick kind, centred at (cx, cy) in the 80 x 80 space.
float symbolSdf(int kind, float x, float y, float cx, float cy) {
  switch (kind) {
    case 1: {  // heart
      float a = sdCircle(x, y, cx - 9.5f, cy - 6, 11);
      float b = sdCircle(x, y, cx + 9.5f, cy - 6, 11);
      float t = sdPolygon(x, y, {{cx - 19.5f, cy - 1}, {cx + 19.5f, cy - 1}, {cx, cy + 20}}) - 1.5f;
      return std::min({a, b, t});
    }
    case 2:  // triangle
      return sdPolygon(x, y, {{cx, cy - 18}, {cx + 19, cy + 15}, {cx - 19, cy + 15}}) - 2.5f;
    case 3:  // star
      return sdPolygon(x, y, star(cx, cy + 1, 23, 10, 5, 0)) - 1.0f;
    case 4:  // diamond
      return sdPolygon(x, y, {{cx, cy - 21}, {cx + 18, cy}, {cx, cy + 21}, {cx - 18, cy}}) - 1.0f;
    case 5:  // square
      return sdBox(x, y, cx, cy, 15, 15, 3);
    case 6:  // plus
      return std::min(sdBox(x, y, cx, cy, 19, 6.5f, 2), sdBox(x, y, cx, cy, 6.5f, 19, 2));
    case 7:  // crescent moon
      return std::max(sdCircle(x, y, cx, cy, 19), -sdCircle(x, y, cx + 10, cy - 7, 15));
    case 8:  // ring
      return std::max(sdCircle(x, y, cx, cy, 19), -sdCircle(x, y, cx, cy, 8.5f));
    case 9:  // cross
      return std::min(sdSegment(x, y, cx - 14, cy - 14, cx + 14, cy + 14, 6),
                      sdSegment(x, y, cx + 14, cy - 14, cx - 14, cy + 14, 6));
    default:  // lightning bolt
      return sdPolygon(x, y, {{cx + 5, cy - 23}, {cx - 14, cy + 3}, {cx - 2, cy + 3}, {cx - 7, cy + 23},
                              {cx + 14, cy - 5}, {cx + 2, cy - 5}, {cx + 9, cy - 23}}) - 0.5f;
  }
}

Col gradientV(Col top, Col bottom, float y, float y0, float y1) {
  return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
}

// A rounded block with bevel and rim: the body of every solid tile.
void drawBlock(Image& img, Col base, float radius, float inset) {
  auto body = [=](float x, float y) { return sdBox(x, y, 40, 40, 40 - inset, 40 - inset, radius); };
  fill(img, body, [&](float, float y) { return gradientV(lighten(base, 0.22f), darken(base, 0.25f), y, 0, 80); });
  // Bevel: light on the upper left, shade on the lower right.
  fill(img, body, [&](float x, float y) {
    float d = body(x, y);
    float k = std::clamp(1 + d / 9.0f, 0.0f, 1.0f);
    float gx = body(x + 1, y) - body(x - 1, y), gy = body(x, y + 1) - body(x, y - 1);
    float s = -(gx + gy) * 0.35f;
    Col c = s > 0 ? hex(0xffffff) : hex(0x000000);
    return withAlpha(c, k * std::min(1.0f, std::fabs(s)) * (s > 0 ? 0.45f : 0.35f));
  });
  // Gloss on the top half.
  fill(img, [=](float x, float y) { return sdBox(x, y, 40, 22, 29, 10, 9); },
       [](float, float y) { return withAlpha(hex(0xffffff), 0.22f * (1 - std::clamp((y - 12) / 22, 0.0f, 1.0f))); });
  stroke(img, body, 4.5f, darken(base, 0.62f));
}

namespace {

void drawBrick(Image& img, int kind) {
  Col base = brickColour(kind);
  drawBlock(img, base, 13);
  const float k = 1.22f;  // symbols filling most of the brick
  auto sym = [=](float x, float y) { return symbolSdf(kind, 40 + (x - 40) / k, 41 + (y - 41) / k, 40, 41) * k; };
  // The brick keeps its colour as a whole, and its kind still shows in
  // its shape.
  cutSymbol(img, sym, base, 0.5f, 0.62f, 18, 62);
}

}  // namespace

void arrowHead(Image& img, float cx, float cy, float dx, float dy, float size, Col fillc, Col rim) {
  // Triangle pointing along (dx, dy).
  float px = -dy, py = dx;
  Pts tri = {{cx + dx * size, cy + dy * size},
             {cx - dx * size * 0.35f + px * size, cy - dy * size * 0.35f + py * size},
             {cx - dx * size * 0.35f - px * size, cy - dy * size * 0.35f - py * size}};
  auto sd = [tri](float x, float y) { return sdPolygon(x, y, tri) - 1.5f; };
  fill(img, [&](float x, float y) { return sd(x, y) - 3.5f; }, rim);
  fill(img, sd, fillc);
}

namespace {

void drawMover(Image& img, bool vertical) {
  Col steel = hex(0xb07a48);  // copper, where the walls are blue-grey stone
  drawBlock(img, steel, 9);
  // Hazard deck along the top: the thing bricks ride on.
  auto deck = [](float x, float y) { return sdBox(x, y, 40, 12, 35, 7, 3); };
  fill(img, deck, [](float x, float y) {
    float s = std::fmod(x + y + 400.0f, 16.0f);
    return s < 8 ? hex(0xffc814) : hex(0x282830);
  });
  stroke(img, deck, 2.5f, hex(0x202028));
  // Rivets.
  for (float rx : {10.0f, 70.0f})
    for (float ry : {32.0f, 70.0f}) {
      fill(img, [=](float x, float y) { return sdCircle(x, y, rx, ry, 3.5f); }, hex(0x3a4256));
      fill(img, [=](float x, float y) { return sdCircle(x, y, rx - 0.8f, ry - 0.8f, 1.8f); }, hex(0xdde4f0));
    }
  Col a = hex(0xffe066), rim = hex(0x3a2400);
  if (vertical) {
    fill(img, [](float x, float y) { return sdSegment(x, y, 40, 34, 40, 66, 6); }, rim);
    fill(img, [](float x, float y) { return sdSegment(x, y, 40, 36, 40, 64, 3); }, a);
    arrowHead(img, 40, 30, 0, -1, 10, a, rim);
    arrowHead(img, 40, 70, 0, 1, 10, a, rim);
  } else {
    fill(img, [](float x, float y) { return sdSegment(x, y, 22, 51, 58, 51, 6); }, rim);
    fill(img, [](float x, float y) { return sdSegment(x, y, 22, 51, 58, 51, 3); }, a);
    arrowHead(img, 18, 51, -1, 0, 10, a, rim);
    arrowHead(img, 62, 51, 1, 0, 10, a, rim);
  }
}

void drawOneWay(Image& img, int dir) {
  // A conveyor: dark belt block with rollers and bright chevrons.
  Col base = hex(0x3c4a44);
  drawBlock(img, base, 10);
  for (float rx : {14.0f, 66.0f}) {
    fill(img, [=](float x, float y) { return sdCircle(x, y, rx, 66, 8); }, hex(0x1c2420));
    fill(img, [=](float x, float y) { return sdCircle(x, y, rx, 66, 5); }, hex(0x9aa8a0));
  }
  auto belt = [](float x, float y) { return sdBox(x, y, 40, 28, 34, 17, 8); };
  fill(img, belt, hex(0x1e2a24));
  for (int i = 0; i < 2; i++) {
    float cx = 40 + dir * (i == 0 ? -10 : 10);
    Pts chev;
    float s = 13;
    if (dir < 0) chev = {{cx - s, 28}, {cx, 28 - s}, {cx + 7, 28 - s}, {cx - 6, 28}, {cx + 7, 28 + s}, {cx, 28 + s}};
    else chev = {{cx + s, 28}, {cx, 28 - s}, {cx - 7, 28 - s}, {cx + 6, 28}, {cx - 7, 28 + s}, {cx, 28 + s}};
    fill(img, [&](float x, float y) { return sdPolygon(x, y, chev) - 0.5f; },
         [&](float, float y) { return gradientV(hex(0xc8ff78), hex(0x3cd23c), y, 14, 42); });
  }
  // Small arrow on the lower face, repeated for clarity in the thumbnail.
  arrowHead(img, 40 + dir * 6, 66, float(dir), 0, 8, hex(0x8cf064), hex(0x142014));
}

void drawGlue(Image& img) {
  // A dark block under a thick layer of glossy honey that drips down.
  drawBlock(img, hex(0x5a4a3c), 10);
  Col honey = hex(0xffb020);
  auto goo = [](float x, float y) {
    float top = sdBox(x, y, 40, 16, 38, 14, 8);
    float d1 = sdSegment(x, y, 18, 20, 18, 48, 6);
    float d2 = sdSegment(x, y, 44, 20, 44, 62, 7);
    float d3 = sdSegment(x, y, 64, 20, 64, 40, 5);
    float b1 = sdCircle(x, y, 18, 50, 7.5f), b2 = sdCircle(x, y, 44, 64, 8.5f), b3 = sdCircle(x, y, 64, 42, 6.5f);
    return std::min({top, d1, d2, d3, b1, b2, b3});
  };
  fill(img, [&](float x, float y) { return goo(x, y) - 2.5f; }, hex(0x5a2c00));
  fill(img, goo, [&](float, float y) { return gradientV(lighten(honey, 0.25f), darken(honey, 0.2f), y, 2, 70); });
  // Highlights make it read as wet.
  fill(img, [](float x, float y) { return sdBox(x, y, 30, 9, 20, 3, 3); }, withAlpha(hex(0xffffff), 0.75f));
  fill(img, [](float x, float y) { return sdCircle(x, y, 41, 60, 2.8f); }, withAlpha(hex(0xffffff), 0.8f));
  fill(img, [](float x, float y) { return sdCircle(x, y, 15.5f, 47, 2.2f); }, withAlpha(hex(0xffffff), 0.8f));
  fill(img, [](float x, float y) { return sdCircle(x, y, 62, 39, 1.8f); }, withAlpha(hex(0xffffff), 0.8f));
}

}  // namespace

// Walls: neighbour flags of shapes 0..15 (left, up, right, down).
const int kWallNb[16][4] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 1},
                            {0, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {1, 0, 0, 0},
                            {0, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};

namespace {

Image drawWallLarge(int shape) {
  Image img(80, 80);
  Sdf body = wallBody(shape, 9);
  Col stoneA = hex(0x6a7694), stoneB = hex(0x5e6a88), mortar = hex(0x363c52);
  fill(img, body, [&](float x, float y) {
    // Masonry that repeats every tile, so neighbouring pieces line up.
    float ry = std::fmod(y + 80, 40.0f);
    bool rowA = std::fmod(y + 80, 80.0f) >= 20 && std::fmod(y + 80, 80.0f) < 60;
    if (ry >= 18 && ry < 22) return mortar;
    float jx = rowA ? std::fabs(x - 40) : std::min(std::fabs(x), std::fabs(x - 80));
    if (jx < 2) return mortar;
    Col c = rowA ? stoneA : stoneB;
    // Each stone is lit from the top: brighter just under the joint.
    float inRow = std::fmod(ry + 18, 40.0f);  // 0 at the top of the stone
    if (inRow < 4) c = lighten(c, 0.18f);
    if (inRow > 32) c = darken(c, 0.15f);
    unsigned h = unsigned(int(x) * 73856093u) ^ unsigned(int(y) * 19349663u);
    float n = float((h >> 7) % 7) / 6.0f;
    return mix(c, darken(c, 0.2f), n * 0.25f);
  });
  fill(img, body, [&](float x, float y) {
    float d = body(x, y);
    float k = std::clamp(1 + d / 10.0f, 0.0f, 1.0f);
    float gx = body(x + 1, y) - body(x - 1, y), gy = body(x, y + 1) - body(x, y - 1);
    float s = -(gx + gy) * 0.5f;
    return withAlpha(s > 0 ? hex(0xe0e8ff) : hex(0x000000), k * std::min(1.0f, std::fabs(s)) * (s > 0 ? 0.5f : 0.45f));
  });
  stroke(img, body, 4.0f, hex(0x1c2030));
  return img;
}

Image drawTeleMarker() {
  Image img(80, 80);
  auto ring = [](float x, float y) { return std::fabs(sdCircle(x, y, 40, 40, 29)) - 5.5f; };
  fill(img, [&](float x, float y) { return ring(x, y) - 3; }, hex(0x08301c));
  fill(img, ring, [](float x, float y) {
    float a = std::atan2(y - 40, x - 40);
    float t = 0.5f + 0.5f * std::sin(a * 3);
    return mix(hex(0x40ff90), hex(0xb070ff), t);
  });
  for (int i = 0; i < 4; i++) {
    float a = kPi / 4 + i * kPi / 2;
    float sx = 40 + 29 * std::cos(a), sy = 40 + 29 * std::sin(a);
    fill(img, [=](float x, float y) { return sdPolygon(x, y, star(sx, sy, 9, 3, 4, 0)); }, hex(0xffffff));
  }
  return img;
}

}  // namespace

Col brickColour(int kind) { return hex(kBrickHex[(kind - 1) % 10]); }

Image drawBrickAt(int kind, int pixels) {
  Image img(pixels, pixels);
  img.scale = pixels / 80.0f;
  drawBrick(img, kind);
  return img;
}

Image drawTileLarge(int index) {
  static const TileRecipe tiles{drawBrick, drawMover, drawOneWay, drawGlue, drawWallLarge,
                                [] { return reservedTile(hex(0x404050), hex(0x707088)); },
                                [](Image& img) { img = drawTeleMarker(); }};
  return tileLarge(tiles, index);
}

void ditherAlpha(Image& img) {
  static const int b[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      Col& c = img.at(x, y);
      c.a = c.a > (b[y & 3][x & 3] + 0.5f) / 16.0f ? 1.0f : 0.0f;
    }
}

// ---------------------------------------------------------------- explosions

namespace {

Image defaultExplosion(int kind) {
  Col base = brickColour(kind);
  Rng rng(1000 + kind);
  struct Spark { float ang, speed, size; bool white; };
  std::vector<Spark> sparks;
  for (int i = 0; i < 14; i++)
    sparks.push_back({2 * kPi * (i + rng.range(-0.3f, 0.3f)) / 14, rng.range(0.6f, 1.0f), rng.range(1.2f, 2.2f), rng.uni() < 0.4f});
  return explosionStrip([&](Image& fr, int f, float t) {
    float fade = f < 8 ? 1.0f : 1.0f - (f - 8) / 8.0f;
    if (f < 4) {
      float r = 30 + 14 * t * 4;
      fill(fr, [=](float x, float y) { return sdCircle(x, y, 60, 60, r); }, withAlpha(lighten(base, 0.75f), 0.9f - f * 0.2f));
    }
    // The ring grows to a whole circle inside the 30 x 30 frame (radius
    // 50 of 60 at this size), never flattened by the frame's edges.
    float rr = 24 + 26 * std::pow(t, 0.6f);
    float w = 10 * (1 - t) + 2;
    fill(fr, [=](float x, float y) { return std::fabs(sdCircle(x, y, 60, 60, rr)) - w / 2; },
         withAlpha(mix(hex(0xffffff), base, std::min(1.0f, t * 1.6f)), fade));
    for (const Spark& s : sparks) {
      float d = 8 + 42 * s.speed * std::pow(t, 0.7f);
      float sx = 60 + d * std::cos(s.ang), sy = 60 + d * std::sin(s.ang) + 10 * t * t;
      float sz = 4 * s.size * (1 - 0.7f * t);
      Col c = s.white ? hex(0xffffff) : lighten(base, 0.4f);
      fill(fr, [=](float x, float y) { return sdPolygon(x, y, star(sx, sy, sz * 1.6f, sz * 0.6f, 4, t * 2)); },
           withAlpha(c, f < 12 ? 1.0f : 1.0f - (f - 11) / 5.0f));
    }
  });
}

Image cursorPair() {
  CursorRecipe r;
  r.free = hex(0xffffff);
  r.held = hex(0xffa028);
  r.rim = hex(0x10101c);
  r.shape = [](float x, float y, float ox, float in) { return cornerBrackets(x, y, ox, in, 52, 26, 4); };
  r.heldArrows = true;
  return cursorSheet(r);
}

// ---------------------------------------------------------------- board

Image boardPicture(const Image& tiles) {
  Image img(320, 240);
  // Night-sky backdrop with soft glowing dots.
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++)
      img.at(x, y) = mix(hex(0x2a1f5a), hex(0x0f3a5a), (x * 0.4f + y) / 370.0f);
  Rng rng(77);
  for (int i = 0; i < 40; i++) {
    float cx = rng.range(0, 320), cy = rng.range(0, 240), r = rng.range(4, 16);
    Col c = mix(hex(0x6a5ad0), hex(0x30b0c0), rng.uni());
    fill(img, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, withAlpha(c, rng.range(0.06f, 0.16f)));
  }
  // The well the bricks live in.
  auto frame = [](float x, float y) { return sdBox(x, y, 200, 120, 115, 115, 5); };
  fill(img, frame, [](float, float y) { return gradientV(hex(0x9aa6d8), hex(0x464e86), y, 5, 235); });
  stroke(img, frame, 1.2f, hex(0x0c0e22));
  wellCells(img, hex(0x1d2240), hex(0x232a4c));
  // Side panel: a rounded plate with recessed boxes for the counters.
  Sdf panel = sidePanel(6);
  fill(img, panel, [](float, float y) { return withAlpha(gradientV(hex(0x3a3470), hex(0x1c2a50), y, 5, 235), 0.92f); });
  stroke(img, panel, 1.2f, hex(0x0c0e22));
  fill(img, [&](float x, float y) { float d = panel(x, y); return std::max(d + 1.2f, -d - 2.4f); }, withAlpha(hex(0x8c96e0), 0.6f));
  counterBoxes(img, 4, hex(0x10142c), hex(0x5a64b0));
  // A small emblem at the top: three bricks.
  const int kinds[3] = {1, 6, 3};
  for (int i = 0; i < 3; i++) blitRegion(img, tiles, (kinds[i] - 1) * 20, 0, 20, 20, 17 + i * 20, 20 + (i == 1 ? -6 : 0));
  // And a row of all ten kinds at the bottom, as a legend.
  kindLegend(img, tiles);
  return img;
}

Image countdownPicture() {
  return countdownSheet([](int k) {
    const uint32_t tops[4] = {0xe0ff90, 0xc0ffd0, 0xfff08c, 0xffb0a0};
    const uint32_t bots[4] = {0x30c030, 0x20b0a0, 0xff9a20, 0xe8303a};
    FontStyle st = titleFont(k == 0 ? 50 : 58);
    st.top = hex(tops[k]);
    st.bottom = hex(bots[k]);
    st.rim = hex(0x140c20);
    st.rimRadius = 3;
    return st;
  });
}

}  // namespace

// The symbols of the high-contrast look: white on the transparent key, as
// large as a tile allows, one per kind. The game inks them black or white.
void makeBrickSymbols(const Ctx& c) {
  Image img(800, 80);
  const float k = 1.7f;
  for (int kind = 1; kind <= 10; kind++) {
    float ox = (kind - 1) * 80.0f;
    fill(img, [=](float x, float y) { return symbolSdf(kind, ox + 40 + (x - ox - 40) / k, 40 + (y - 40) / k, ox + 40, 40) * k; },
         hex(0xffffff));
  }
  writePng(c.path("data/bricksymbols.png"), shrink(img, 4), Png::Keyed);
}

ThemeArt makeTheme(const Ctx& c) {
  PackRecipe r;
  r.dir = kPack;
  r.tiles = tileStrip(drawTileLarge);
  r.walls = wallSheet(drawWallLarge);
  r.explosion = defaultExplosion;
  r.cursor = cursorPair;
  r.board = boardPicture;
  r.countdown = countdownPicture;
  PackArt look = writePackLook(c, r);
  ThemeArt art;
  art.tiles = look.tiles;
  art.walls = look.walls;
  art.board = look.board;
  return art;
}

Image explosionFrames(int kind) { return defaultExplosion(kind); }

}  // namespace ag
