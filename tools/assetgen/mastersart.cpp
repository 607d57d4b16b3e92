// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the Masters pack, the optional hard levels: a hall of
// black marble and gold. The bricks and their explosions keep the default
// theme's colours and symbols (a player who reaches these levels knows them
// by heart, and the colour checks hold for them already); the walls, the
// machines, the board and the pack's own pictures are cast in gold.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets.h"
#include "font.h"
#include "packlook.h"
#include "png.h"
#include "theme.h"

namespace ag {

const char* const kMastersPack = "packs/040_masters";

namespace {

const float kPi = 3.14159265f;

// Dark stone through bronze to pale gold, by the lightness of the source.
Col goldRamp(float l) {
  l = std::clamp(l, 0.0f, 1.0f);
  if (l < 0.35f) return mix(hex(0x0c0a0e), hex(0x4a3414), l / 0.35f);
  if (l < 0.75f) return mix(hex(0x4a3414), hex(0xd09a2c), (l - 0.35f) / 0.4f);
  return mix(hex(0xd09a2c), hex(0xfff0b8), (l - 0.75f) / 0.25f);
}

// The same picture in gold: each pixel's lightness picks its place on the
// ramp, and its coverage stays, so see-through parts stay see-through.
Image gilded(const Image& src) {
  Image out(src.w, src.h);
  out.scale = src.scale;
  for (size_t i = 0; i < src.px.size(); i++) {
    const Col& c = src.px[i];
    Col g = goldRamp(0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    g.a = c.a;
    out.px[i] = g;
  }
  return out;
}

// A crown of five points over a band, centred at (cx, cy), `s` units wide.
float crownSdf(float x, float y, float cx, float cy, float s) {
  float u = (x - cx) / s, v = (y - cy) / s;  // the crown spans u -0.5..0.5
  Pts body = {{-0.5f, 0.3f}, {-0.5f, -0.3f}, {-0.3f, 0.0f}, {-0.15f, -0.4f}, {0.0f, -0.05f},
              {0.15f, -0.4f}, {0.3f, 0.0f}, {0.5f, -0.3f}, {0.5f, 0.3f}};
  float d = sdPolygon(u, v, body);
  for (float px : {-0.5f, -0.15f, 0.15f, 0.5f}) d = std::min(d, sdCircle(u, v, px, -0.36f, 0.07f));
  d = std::min(d, sdCircle(u, v, 0.0f, -0.12f, 0.0f));
  return d * s;
}

void crown(Image& img, float cx, float cy, float s, float rim) {
  auto sd = [=](float x, float y) { return crownSdf(x, y, cx, cy, s); };
  fill(img, [&](float x, float y) { return sd(x, y) - rim; }, hex(0x1a1006));
  fill(img, sd, [=](float, float y) { return gradientV(hex(0xfff3b0), hex(0xb07818), y, cy - s * 0.45f, cy + s * 0.3f); });
  // A band of three stones across the crown's foot.
  for (int k = -1; k <= 1; k++)
    fill(img, [=](float x, float y) { return sdCircle(x, y, cx + k * s * 0.25f, cy + s * 0.16f, s * 0.055f); },
         k ? hex(0x20a0c0) : hex(0xd02040));
}

// Marble: a dark slab with soft veins that wander across it.
Col marble(float x, float y) {
  float v = std::sin(x * 0.045f + std::sin(y * 0.03f) * 2.2f + std::sin((x + y) * 0.011f) * 3.0f);
  float vein = std::pow(std::max(0.0f, 1 - std::fabs(v) * 6), 3.0f);
  Col base = mix(hex(0x16131a), hex(0x0c0a10), (y * 0.6f + x * 0.2f) / 300.0f);
  return mix(base, hex(0x5a4a30), vein * 0.6f);
}

Image mastersBoard(const Image& tiles) {
  Image img(320, 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) img.at(x, y) = marble(float(x), float(y));
  // The well the bricks live in, framed in gold.
  auto frame = [](float x, float y) { return sdBox(x, y, 200, 120, 115, 115, 3); };
  fill(img, frame, [](float, float y) { return gradientV(hex(0xffe9a0), hex(0x8a5a14), y, 5, 235); });
  stroke(img, frame, 1.2f, hex(0x1a1006));
  wellCells(img, hex(0x141118), hex(0x1a161e));
  // Side panel with recessed boxes for the counters, where the default
  // pack has them.
  Sdf panel = sidePanel(3.0f);
  fill(img, panel, [](float, float y) { return gradientV(hex(0x2a2430), hex(0x141018), y, 5, 235); });
  stroke(img, panel, 1.5f, hex(0xc89430));
  counterBoxes(img, 2.0f, hex(0x08070a), hex(0xe0b050));
  Image big(200, 200);
  crown(big, 100, 110, 150, 6);
  Image emblem = shrink(big, 4);
  blit(img, emblem, 45 - emblem.w / 2, 22);
  kindLegend(img, tiles);
  return img;
}

// White-gold brackets with a diamond on each side: a shape no brick, wall
// or machine uses, in a colour brighter than the gilded walls.
Image mastersCursor() {
  CursorRecipe r;
  r.free = hex(0xf8f8ff);
  r.held = hex(0xff6040);
  r.rim = hex(0x100808);
  r.shape = [](float x, float y, float ox, float in) {
    float d = cornerBrackets(x, y, ox, in, 50, 24, 5);
    for (int k = 0; k < 4; k++) {
      float a = k * kPi / 2;
      float ex = ox + 56 + std::cos(a) * (52 - in), ey = 56 + std::sin(a) * (52 - in);
      d = std::min(d, sdPolygon(x, y, {{ex - 7, ey}, {ex, ey - 7}, {ex + 7, ey}, {ex, ey + 7}}));
    }
    return d;
  };
  return cursorSheet(r);
}

// Serif letters cast in gold.
FontStyle mastersFont(int size) {
  FontStyle f = titleFont(size);
  f.file = dejavu("DejaVuSerif-Bold.ttf");
  f.top = hex(0xfff3b0);
  f.bottom = hex(0xc08020);
  return f;
}

Image mastersCountdown() {
  return countdownSheet([](int k) {
    FontStyle f;
    f.file = dejavu("DejaVuSerif-Bold.ttf");
    f.size = k == 0 ? 48 : 58;
    f.top = hex(k == 0 ? 0xffffff : 0xfff0b8);
    f.bottom = hex(k == 0 ? 0xe0a020 : 0xa06c10);
    f.rim = hex(0x140c04);
    f.rimRadius = 3;
    return f;
  });
}

Image mastersIcon() {
  return framedIcon([](float x, float y) { return marble(x * 6, y * 6); }, [](Image& img) {
    Image big(128, 128);
    crown(big, 64, 70, 104, 5);
    blit(img, shrink(big, 4), 0, 0);
  }, hex(0xc89430));
}

Image mastersComplete() {
  Image big(440, 440);
  crown(big, 220, 200, 320, 10);
  return allClear(big, mastersFont(16));
}

Image mastersFinished(const Image& tiles) {
  Image img(320, 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) img.at(x, y) = marble(float(x) * 1.3f, float(y) * 1.3f);
  // Light falls on the crown from above.
  fill(img, [](float x, float y) { return sdCircle(x, y, 160, 140, 70); }, withAlpha(hex(0xffd070), 0.12f));
  Image big(360, 360);
  crown(big, 180, 190, 300, 8);
  blit(img, shrink(big, 3), 100, 70);
  FontStyle f = mastersFont(26);
  f.rim = hex(0x140c04);
  finishedWords(img, tiles, 194, "A true master!", f, "Rooms that forgive nothing,\nand you left none of them unsolved.");
  return img;
}

}  // namespace

PackArt makeMastersTheme(const Ctx& c, const ThemeArt& theme) {
  PackRecipe r;
  r.dir = kMastersPack;
  // The ten bricks as the default theme draws them; the machines and gates
  // after them in gold.
  Image tiles = theme.tiles;
  Image machines(theme.tiles.w - 200, theme.tiles.h);
  blitRegion(machines, theme.tiles, 200, 0, machines.w, machines.h, 0, 0);
  Image gold = gilded(machines);
  for (int y = 0; y < gold.h; y++)
    for (int x = 0; x < gold.w; x++) tiles.at(200 + x, y) = gold.at(x, y);
  r.tiles = quantise(tiles, Png::Keyed);
  r.walls = quantise(gilded(theme.walls), Png::Keyed);
  r.explosion = explosionFrames;
  r.cursor = mastersCursor;
  r.board = mastersBoard;
  r.countdown = mastersCountdown;
  r.icon = mastersIcon;
  r.complete = mastersComplete;
  r.finished = mastersFinished;
  return writePackLook(c, r);
}

}  // namespace ag
