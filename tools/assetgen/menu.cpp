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

// A handheld face button: a round cap with its letter.
void roundButton(Image& img, int cx, int cy, const std::string& label, uint32_t colour) {
  fill(img, [=](float x, float y) { return sdCircle(x, y, cx + 0.5f, cy + 1.5f, 7.5f); }, hex(0x05060e));
  fill(img, [=](float x, float y) { return sdCircle(x, y, cx + 0.5f, cy + 0.5f, 7); },
       [=](float, float y) { return mix(lighten(hex(colour), 0.35f), darken(hex(colour), 0.2f), (y - cy + 7) / 14); });
  FontStyle f = bodyFont(10);
  f.rimRadius = 1;
  Image t = textLine(label, f);
  blit(img, t, cx - t.w / 2 + 1, cy - t.h / 2 + 1);
}

// A PC key cap.
void keyCap(Image& img, int x, int cy, const std::string& label, int w = 0) {
  FontStyle f = bodyFont(9);
  f.top = hex(0x202432);
  f.bottom = hex(0x202432);
  f.rimRadius = 0;
  Image t = textLine(label, f);
  if (w == 0) w = std::max(15, t.w + 6);
  auto sd = [=](float px, float py) { return sdBox(px, py, x + w / 2.0f, cy + 0.5f, w / 2.0f, 7.5f, 2.5f); };
  fill(img, [&](float px, float py) { return sd(px, py - 1.5f); }, hex(0x05060e));
  fill(img, sd, [=](float, float py) { return mix(hex(0xfafaff), hex(0xaab0c8), (py - cy + 7) / 14); });
  stroke(img, sd, 1.0f, hex(0x303444));
  blit(img, t, x + (w - t.w) / 2 + 1, cy - t.h / 2 + 1);
}

void arrowGlyph(Image& img, float cx, float cy, float dx, float dy, Col c, float s = 1.0f) {
  float px = -dy, py = dx;
  std::vector<std::pair<float, float>> tri = {{cx + dx * 4 * s, cy + dy * 4 * s}, {cx - dx * 3 * s + px * 4 * s, cy - dy * 3 * s + py * 4 * s},
                                               {cx - dx * 3 * s - px * 4 * s, cy - dy * 3 * s - py * 4 * s}};
  if (c.r + c.g + c.b > 1.5f) fill(img, [&](float x, float y) { return sdPolygon(x, y, tri) - 1.2f; }, hex(0x05060e));
  fill(img, [&](float x, float y) { return sdPolygon(x, y, tri); }, c);
}

void dpad(Image& img, int cx, int cy) {
  auto sd = [=](float x, float y) {
    return std::min(sdBox(x, y, cx + 0.5f, cy + 0.5f, 9, 3.5f, 1.5f), sdBox(x, y, cx + 0.5f, cy + 0.5f, 3.5f, 9, 1.5f));
  };
  fill(img, [&](float x, float y) { return sd(x, y) - 1.2f; }, hex(0x05060e));
  fill(img, sd, [=](float, float y) { return mix(hex(0xc8cce0), hex(0x7a8098), (y - cy + 9) / 18); });
  Col a = hex(0x202432);
  arrowGlyph(img, cx + 0.5f, cy - 5, 0, -1, a, 0.6f);
  arrowGlyph(img, cx + 0.5f, cy + 6, 0, 1, a, 0.6f);
  arrowGlyph(img, cx - 5, cy + 0.5f, -1, 0, a, 0.6f);
  arrowGlyph(img, cx + 6, cy + 0.5f, 1, 0, a, 0.6f);
}

void arrowKeys(Image& img, int x, int cy) {
  const char* none = "";
  keyCap(img, x, cy, none, 13);
  keyCap(img, x + 14, cy, none, 13);
  keyCap(img, x + 28, cy, none, 13);
  arrowGlyph(img, x + 6.5f, cy + 0.5f, -1, 0, hex(0x202432));
  arrowGlyph(img, x + 20.5f, cy + 0.5f, 0, 1, hex(0x202432));
  arrowGlyph(img, x + 34.5f, cy + 0.5f, 1, 0, hex(0x202432));
}

Image helpPicture(const ThemeArt& art) {
  Image img(320, 240);  // transparent: the star field shows through
  FontStyle title = titleFont(22);
  drawText(img, "How to play", title, 160, 0, true);

  // The goal, as a little story in three pictures.
  panel(img, 6, 28, 308, 64, 0x2c2a66);
  FontStyle head = bodyFont(11);
  head.top = hex(0xfff3a0);
  head.bottom = hex(0xffb040);
  head.rim = hex(0x1a0c28);
  drawText(img, "Goal", head, 14, 30, false);
  FontStyle body = bodyFont(10);
  FontStyle dim = bodyFont(9);
  dim.top = hex(0xd0dcff);
  dim.bottom = hex(0xa8bcf0);
  auto cell = [&](int x, int y, int idx) { blit(img, tileAt(art, idx, 20), x, y); };
  // A brick slides toward its twin, they touch, they burst.
  cell(14, 56, 0);
  arrowGlyph(img, 40, 66, 1, 0, hex(0xffe066));
  arrowGlyph(img, 47, 66, 1, 0, hex(0xffe066));
  cell(54, 56, 0);
  {
    Image big(160, 120);
    Rng rng(5);
    for (int i = 0; i < 16; i++) {
      float a = 2 * kPi * i / 16, d = rng.range(40, 56);
      float sx = 80 + d * 1.3f * std::cos(a), sy = 60 + d * std::sin(a);
      fill(big, [=](float x, float y) { return sdPolygon(x, y, {{sx, sy - 7}, {sx + 2, sy - 2}, {sx + 7, sy}, {sx + 2, sy + 2}, {sx, sy + 7}, {sx - 2, sy + 2}, {sx - 7, sy}, {sx - 2, sy - 2}}); },
           i % 2 ? hex(0xffffff) : hex(0xffd060));
    }
    blit(img, shrink(big, 4), 80, 51);
  }
  cell(90, 56, 0);
  cell(110, 56, 0);
  drawText(img, "Push a brick next to its twin:\nthe pair vanishes. Clear the\nboard before time runs out!", body, 140, 31, false, 13);
  drawText(img, "A brick left alone costs a life.", dim, 140, 73, false);

  // Controls: what, on the handheld, on a PC.
  panel(img, 6, 96, 308, 82, 0x22305e);
  drawText(img, "Controls", head, 14, 98, false);
  drawText(img, "Handheld", dim, 150, 100, false);
  drawText(img, "PC keys", dim, 238, 100, false);
  int rows[4] = {122, 138, 154, 170};
  drawText(img, "Move cursor", body, 14, rows[0] - 7, false);
  dpad(img, 168, rows[0]);
  arrowKeys(img, 236, rows[0]);
  drawText(img, "Grab & slide", body, 14, rows[1] - 7, false);
  drawText(img, "hold", dim, 124, rows[1] - 6, false);
  roundButton(img, 158, rows[1], "B", 0xe04040);
  arrowGlyph(img, 175, rows[1] + 0.5f, -1, 0, hex(0xffffff));
  arrowGlyph(img, 185, rows[1] + 0.5f, 1, 0, hex(0xffffff));
  drawText(img, "hold", dim, 204, rows[1] - 6, false);
  keyCap(img, 236, rows[1], "B");
  arrowGlyph(img, 261, rows[1] + 0.5f, -1, 0, hex(0xffffff));
  arrowGlyph(img, 271, rows[1] + 0.5f, 1, 0, hex(0xffffff));
  drawText(img, "Restart level", body, 14, rows[2] - 7, false);
  roundButton(img, 158, rows[2], "A", 0x40a0e0);
  roundButton(img, 176, rows[2], "A", 0x40a0e0);
  keyCap(img, 236, rows[2], "A");
  keyCap(img, 254, rows[2], "A");
  drawText(img, "Pause / menu", body, 14, rows[3] - 7, false);
  keyCap(img, 146, rows[3], "HELP1");
  keyCap(img, 236, rows[3], "Esc");

  // What the special blocks do, in a word or two each.
  panel(img, 6, 182, 308, 44, 0x2c2a66);
  const int idx[6] = {10, 11, 12, 14, 17, 15};
  const char* words[6] = {"lifts bricks", "carries bricks", "pushes bricks", "holds bricks", "beams bricks", "stays put"};
  for (int i = 0; i < 6; i++) {
    int x = 12 + (i % 3) * 102, y = 184 + (i / 3) * 20;
    cell(x, y, idx[i]);
    drawText(img, words[i], dim, x + 23, y + 3, false);
  }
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
  Image img(260, 84);
  for (int k = 0; k < 2; k++) {
    float y0 = 42.0f * k;
    bool sel = k == 0;
    auto sd = [=](float x, float y) { return sdBox(x, y, 130, y0 + 21, 129.5f, 20.5f, 7); };
    Col top = sel ? hex(0x5a48c0) : hex(0x2c3060), bottom = sel ? hex(0x2a2070) : hex(0x1a1c3a);
    fill(img, sd, [=](float, float y) { return mix(top, bottom, (y - y0) / 42); });
    stroke(img, sd, sel ? 2.2f : 1.3f, sel ? hex(0xffc040) : hex(0x0a0c1e));
    if (sel) fill(img, [&](float x, float y) { float d = sd(x, y); return std::max(d + 2.2f, -d - 3.2f); }, hex(0x6a3a10));
    // The icon's frame.
    auto fr = [=](float x, float y) { return sdBox(x, y, 21, y0 + 21, 17.5f, 17.5f, 3); };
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
