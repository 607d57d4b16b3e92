// SPDX-License-Identifier: GPL-3.0-or-later
// Menu pictures (title, help, goodbye, fallbacks, pack box) and the default
// pack's own pictures (icon, completion and finished pictures).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets.h"
#include "font.h"
#include "png.h"
#include "theme.h"

namespace ag {
namespace {

const float kPi = 3.14159265f;

Image tileAt(const ThemeArt& art, int index, int size) {
  Image big = drawTileLarge(index);
  if (size == 20) {
    Image t(20, 20);
    blitRegion(t, art.tiles, index * 20, 0, 20, 20, 0, 0);
    return t;
  }
  return shrink(big, 80 / size);
}

void sky(Image& img, uint32_t top, uint32_t bottom, uint64_t seed, int stars) {
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) img.at(x, y) = mix(hex(top), hex(bottom), float(y) / img.h);
  Rng rng(seed);
  for (int i = 0; i < stars; i++) {
    int x = rng.irange(0, img.w - 1), y = rng.irange(0, img.h - 1);
    float b = rng.range(0.3f, 1.0f);
    img.blend(x, y, withAlpha(hex(0xffffff), b));
    if (b > 0.9f) {
      img.blend(x - 1, y, withAlpha(hex(0xffffff), 0.4f));
      img.blend(x + 1, y, withAlpha(hex(0xffffff), 0.4f));
      img.blend(x, y - 1, withAlpha(hex(0xffffff), 0.4f));
      img.blend(x, y + 1, withAlpha(hex(0xffffff), 0.4f));
    }
  }
}

std::vector<std::pair<Col, Col>> rainbow(int n) {
  std::vector<std::pair<Col, Col>> c;
  const int order[7] = {1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < n; i++) {
    Col b = brickColour(order[i % 7]);
    c.push_back({lighten(b, 0.55f), darken(b, 0.05f)});
  }
  return c;
}

Image logo(int size, int rim) {
  FontStyle st = titleFont(size);
  st.rim = hex(0x1a0c28);
  st.rimRadius = rim;
  Image word = textLineColoured("Tavrick", st, rainbow(7));
  Image out(word.w + 4, word.h + 4);
  blit(out, shadowOf(word, withAlpha(hex(0x000000), 0.6f), 3, 3), 0, 0);
  blit(out, word, 0, 0);
  return out;
}

// ---------------------------------------------------------------- title

Image introPicture(const ThemeArt& art) {
  // The title is drawn at y 40 and waves 15 pixels up and down over the
  // credits, whose titles start at y 135: its last row must stay above
  // row 78 or the tagline runs through every other credit.
  Image lg = logo(50, 3);
  // The font's empty rows above the capitals would push the tagline down.
  int top = 0;
  auto rowEmpty = [&](int y) {
    for (int x = 0; x < lg.w; x++)
      if (lg.at(x, y).a > 0.0f) return false;
    return true;
  };
  while (top < lg.h - 1 && rowEmpty(top)) top++;
  // Drawn at x 11: a width of 298 keeps the name centred on the screen.
  int w = 298;
  FontStyle sub = bodyFont(11);
  sub.top = hex(0xfff8e0);
  sub.bottom = hex(0xffd890);
  Image t = textLine("a falling-brick puzzle", sub);
  // Two small bricks frame the tagline, a hint of what the game is about.
  const int brick = 16;
  Image img(w, lg.h - top + std::max(t.h, brick) + 1);
  blit(img, lg, (w - lg.w) / 2, -top);
  int ty = lg.h - top + 1;
  int tx = (w - t.w) / 2;
  blit(img, t, tx, ty);
  blit(img, tileAt(art, 0, brick), tx - brick - 6, ty);
  blit(img, tileAt(art, 2, brick), tx + t.w + 6, ty);
  return img;
}

// ---------------------------------------------------------------- help

void panel(Image& img, int x, int y, int w, int h, uint32_t fillc, float alpha = 0.9f) {
  auto sd = [=](float px, float py) { return sdBox(px, py, x + w / 2.0f, y + h / 2.0f, w / 2.0f, h / 2.0f, 6); };
  fill(img, sd, [&](float, float py) { return withAlpha(mix(lighten(hex(fillc), 0.12f), darken(hex(fillc), 0.2f), (py - y) / h), alpha); });
  stroke(img, sd, 1.3f, hex(0x0a0c1e));
  fill(img, [&](float px, float py) { float d = sd(px, py); return std::max(d + 1.3f, -d - 2.4f); }, withAlpha(hex(0xa0b0ff), 0.45f));
}

void arrowGlyph(Image& img, float cx, float cy, float dx, float dy, Col c, float s = 1.0f) {
  float px = -dy, py = dx;
  std::vector<std::pair<float, float>> tri = {{cx + dx * 4 * s, cy + dy * 4 * s}, {cx - dx * 3 * s + px * 4 * s, cy - dy * 3 * s + py * 4 * s},
                                               {cx - dx * 3 * s - px * 4 * s, cy - dy * 3 * s - py * 4 * s}};
  if (c.r + c.g + c.b > 1.5f) fill(img, [&](float x, float y) { return sdPolygon(x, y, tri) - 1.2f; }, hex(0x05060e));
  fill(img, [&](float x, float y) { return sdPolygon(x, y, tri); }, c);
}

// The help card's picture: the goal told in three little pictures, and the
// panel the game writes the controls on, from the key map in force, so the
// card cannot tell of keys the game does not have. The panel's place is
// the game's HELP_PANEL_* in src/ui/helpcard.h.
Image helpPicture(const ThemeArt& art) {
  Image img(320, 240);  // transparent: the star field shows through
  FontStyle title = titleFont(22);
  drawText(img, "How to play", title, 160, 0, true);

  // The goal, as a little story in three pictures.
  panel(img, 6, 26, 308, 54, 0x2c2a66);
  FontStyle head = bodyFont(11);
  head.top = hex(0xfff3a0);
  head.bottom = hex(0xffb040);
  head.rim = hex(0x1a0c28);
  drawText(img, "Goal", head, 14, 27, false);
  FontStyle body = bodyFont(10);
  FontStyle dim = bodyFont(9);
  dim.top = hex(0xd0dcff);
  dim.bottom = hex(0xa8bcf0);
  auto cell = [&](int x, int y, int idx) { blit(img, tileAt(art, idx, 20), x, y); };
  // A brick slides toward its twin, they touch, they burst.
  cell(14, 48, 0);
  arrowGlyph(img, 40, 58, 1, 0, hex(0xffe066));
  arrowGlyph(img, 47, 58, 1, 0, hex(0xffe066));
  cell(54, 48, 0);
  {
    Image big(160, 120);
    Rng rng(5);
    for (int i = 0; i < 16; i++) {
      float a = 2 * kPi * i / 16, d = rng.range(40, 56);
      float sx = 80 + d * 1.3f * std::cos(a), sy = 60 + d * std::sin(a);
      fill(big, [=](float x, float y) { return sdPolygon(x, y, {{sx, sy - 7}, {sx + 2, sy - 2}, {sx + 7, sy}, {sx + 2, sy + 2}, {sx, sy + 7}, {sx - 2, sy + 2}, {sx - 7, sy}, {sx - 2, sy - 2}}); },
           i % 2 ? hex(0xffffff) : hex(0xffd060));
    }
    blit(img, shrink(big, 4), 80, 43);
  }
  cell(90, 48, 0);
  cell(110, 48, 0);
  drawText(img, "Push a brick next to its twin:\nthe pair vanishes. Clear the\nboard before time runs out!", body, 140, 27, false, 12);
  drawText(img, "A brick left alone costs a life.", dim, 140, 65, false);

  // The controls: the game writes them here.
  panel(img, 6, 82, 308, 146, 0x22305e);
  return img;
}

// ---------------------------------------------------------------- goodbye

Image byePicture(const ThemeArt& art) {
  Image img(320, 240);
  sky(img, 0x141040, 0x3a2a6a, 31, 90);
  // Moon.
  fill(img, [](float x, float y) { return std::max(sdCircle(x, y, 270, 40, 18), -sdCircle(x, y, 279, 34, 15)); }, hex(0xfff2c0));
  Image lg = logo(48, 2);
  blit(img, lg, (320 - lg.w) / 2, 36);
  FontStyle big = titleFont(20);
  big.top = hex(0xffffff);
  big.bottom = hex(0xc8dcff);
  big.rim = hex(0x10102a);
  drawText(img, "Thanks for playing!", big, 160, 104, true);
  FontStyle body = bodyFont(11);
  drawText(img, "Every brick found its twin.\nSee you soon.", body, 160, 134, true, 15);
  for (int x = 0; x < 320; x += 20) blit(img, tileAt(art, 15, 20), x, 220);
  Rng rng(9);
  for (int x = 0; x < 320; x += 20) {
    if (x >= 120 && x < 200) continue;
    blit(img, tileAt(art, rng.irange(0, 9), 20), x, 200);
    if (rng.uni() < 0.5f) blit(img, tileAt(art, rng.irange(0, 9), 20), x, 180);
  }
  return img;
}

// ---------------------------------------------------------------- small pictures

Image noIcon() {
  Image img(32, 32);
  auto sd = [](float x, float y) { return sdBox(x, y, 16, 16, 15.5f, 15.5f, 4); };
  fill(img, sd, [](float, float y) { return mix(hex(0x707890), hex(0x40465a), y / 32); });
  stroke(img, sd, 1.2f, hex(0x14161e));
  FontStyle f = titleFont(22);
  f.top = hex(0xffffff);
  f.bottom = hex(0xc0c8e0);
  f.rim = hex(0x14161e);
  f.rimRadius = 1;
  Image q = textLine("?", f);
  blit(img, q, 16 - q.w / 2, 16 - q.h / 2 + 1);
  return img;
}

Image packIcon() {
  Image img(32, 32);
  auto sd = [](float x, float y) { return sdBox(x, y, 16, 16, 15.5f, 15.5f, 4); };
  fill(img, sd, [](float, float y) { return mix(hex(0x3a3480), hex(0x182050), y / 32); });
  stroke(img, sd, 1.2f, hex(0x0a0c1e));
  blit(img, shrink(drawTileLarge(0), 5), 3, 14);
  blit(img, shrink(drawTileLarge(5), 5), 14, 14);
  blit(img, shrink(drawTileLarge(2), 5), 8, 3);
  return img;
}

Image noLevelImage() {
  // Transparent like the level previews, which the selector shows as dots
  // over its star field.
  Image img(110, 110);
  FontStyle f = titleFont(40);
  f.top = hex(0xe0e6ff);
  f.bottom = hex(0x8090c0);
  f.rim = hex(0x0a0c1e);
  // Top and bottom only: the selector writes the level's texts across the
  // middle of the picture.
  Image q = textLine("?", f);
  blit(img, q, 55 - q.w / 2, 0);
  FontStyle s = bodyFont(11);
  drawText(img, "no preview", s, 55, 94, true);
  return img;
}

Image packBoxes() {
  // Two boxes of 260x48, one above the other: room for three lines of text
  // with a few pixels to spare above and below.
  Image img(260, 96);
  for (int k = 0; k < 2; k++) {
    float y0 = 48.0f * k;
    bool sel = k == 0;
    auto sd = [=](float x, float y) { return sdBox(x, y, 130, y0 + 24, 129.5f, 23.5f, 7); };
    Col top = sel ? hex(0x5a48c0) : hex(0x2c3060), bottom = sel ? hex(0x2a2070) : hex(0x1a1c3a);
    fill(img, sd, [=](float, float y) { return mix(top, bottom, (y - y0) / 48); });
    stroke(img, sd, sel ? 2.2f : 1.3f, sel ? hex(0xffc040) : hex(0x0a0c1e));
    if (sel) fill(img, [&](float x, float y) { float d = sd(x, y); return std::max(d + 2.2f, -d - 3.2f); }, hex(0x6a3a10));
    // The icon's frame.
    auto fr = [=](float x, float y) { return sdBox(x, y, 23, y0 + 24, 17.5f, 17.5f, 3); };
    fill(img, fr, hex(0x0c0e22));
  }
  return img;
}

Image completePicture() {
  Image big(440, 440);  // 4x of 110
  // Rays.
  for (int i = 0; i < 12; i++) {
    float a = 2 * kPi * i / 12;
    std::vector<std::pair<float, float>> ray = {{220, 200},
                                                 {220 + 300 * std::cos(a - 0.12f), 200 + 300 * std::sin(a - 0.12f)},
                                                 {220 + 300 * std::cos(a + 0.12f), 200 + 300 * std::sin(a + 0.12f)}};
    fill(big, [&](float x, float y) { return std::max(sdPolygon(x, y, ray), sdCircle(x, y, 220, 200, 200)); },
         withAlpha(hex(0xffe070), 0.55f));
  }
  // The cup.
  Col gold = hex(0xffc83a);
  auto cup = [](float x, float y) {
    float bowl = std::max(sdCircle(x, y, 220, 130, 100), y - 250 > 0 ? y - 250 : -1e9f);
    bowl = std::max(sdCircle(x, y, 220, 120, 110), 40 - y);
    float stem = sdBox(x, y, 220, 270, 18, 40, 4);
    float base = sdBox(x, y, 220, 320, 70, 16, 8);
    float h1 = std::fabs(sdCircle(x, y, 112, 140, 40)) - 10;
    float h2 = std::fabs(sdCircle(x, y, 328, 140, 40)) - 10;
    return std::min({bowl, stem, base, h1, h2});
  };
  fill(big, [&](float x, float y) { return cup(x, y) - 10; }, hex(0x3a2000));
  fill(big, cup, [&](float x, float) { return mix(lighten(gold, 0.5f), darken(gold, 0.3f), std::fabs(x - 190) / 150); });
  fill(big, [](float x, float y) { return sdPolygon(x, y, {{220, 70}, {240, 115}, {288, 118}, {250, 148}, {264, 195}, {220, 168}, {176, 195}, {190, 148}, {152, 118}, {200, 115}}); },
       hex(0xfff8e0));
  Image img = shrink(big, 4);
  FontStyle f = titleFont(16);
  f.rimRadius = 2;
  drawText(img, "All clear!", f, 55, 86, true);
  return img;
}

Image finishedPicture(const ThemeArt& art) {
  Image img(320, 240);
  sky(img, 0x1a1450, 0x44206a, 17, 70);
  Rng rng(23);
  // Confetti of little bricks.
  for (int i = 0; i < 60; i++) {
    int x = rng.irange(0, 310), y = rng.irange(0, 125);
    if (x > 40 && x < 270) continue;  // keep the words and the cup clear
    blit(img, shrink(drawTileLarge(rng.irange(0, 9)), 8), x, y);
  }
  Image cup = completePicture();
  FontStyle f = titleFont(30);
  f.rimRadius = 2;
  drawText(img, "Well done!", f, 160, 8, true);
  // The cup without its words.
  Image cupOnly(110, 84);
  blitRegion(cupOnly, cup, 0, 0, 110, 84, 0, 0);
  blit(img, cupOnly, 105, 46);
  FontStyle b = bodyFont(11);
  drawText(img, "You cleared every level of Tavrick.\nTry another pack, or build your own\nlevels in the editor!", b, 160, 138, true, 15);
  for (int x = 0; x < 320; x += 20) blit(img, tileAt(art, 15, 20), x, 200);
  (void)art;
  return img;
}

}  // namespace

void makeMenuPictures(const Ctx& c, const ThemeArt& art) {
  writePng(c.path("data/menu/intro.png"), introPicture(art), Png::Keyed);
  writePng(c.path("data/menu/help.png"), helpPicture(art), Png::Keyed);
  writePng(c.path("data/menu/bye.png"), byePicture(art), Png::OpaqueDither);
  writePng(c.path("data/noicon.png"), noIcon(), Png::Keyed);
  writePng(c.path("data/nolvlimg.png"), noLevelImage(), Png::Keyed);
  writePng(c.path("data/pack-box-small.png"), packBoxes(), Png::Keyed);
  std::string p = std::string(kPack) + "/";
  writePng(c.path(p + "icon.png"), packIcon(), Png::Keyed);
  writePng(c.path(p + "complete.png"), completePicture(), Png::Keyed);
  writePng(c.path(p + "finished.png"), finishedPicture(art), Png::OpaqueDither);
}

}  // namespace ag
