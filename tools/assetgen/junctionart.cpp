// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the junctions pack, where the machines meet the gates: a
// rail yard at night. Bricks are enamel signal plates, the movers are
// wagons and cages on rails, belts are sets of points, glue is a buffer
// stop and a gate is a tunnel mouth. Every kind has a shape of its own as
// well as a colour, as in the other packs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets.h"
#include "font.h"
#include "packlook.h"
#include "png.h"
#include "theme.h"

namespace ag {

const char* const kJunctionsPack = "packs/030_junctions";

namespace {

const float kPi = 3.14159265f;

// Lightness steps apart as well as hues, so the kinds stay apart for a
// player who cannot tell red from green (tilecheck measures the tiles).
const uint32_t kJunctionHex[10] = {0xc65002, 0x50cdff, 0xc5ff5c, 0xe0a000, 0xb160ff,
                                   0xff1a73, 0x02a097, 0xf2f1fc, 0x011669, 0xf0a787};

Col junctionColour(int kind) { return hex(kJunctionHex[kind - 1]); }

// ---------------------------------------------------------------- symbols

// Line-side signs: what a driver reads at speed.
float junctionSymbol(int kind, float x, float y, float cx, float cy) {
  switch (kind) {
    case 1:  // ring
      return std::fabs(sdCircle(x, y, cx, cy, 15)) - 5;
    case 2:  // plus
      return std::min(sdBox(x, y, cx, cy, 19, 5.5f, 1), sdBox(x, y, cx, cy, 5.5f, 19, 1));
    case 3:  // arrow right
      return std::min(sdPolygon(x, y, {{cx + 22, cy}, {cx + 2, cy - 19}, {cx + 2, cy + 19}}), sdBox(x, y, cx - 8, cy, 13, 6.5f, 1));
    case 4:  // letter T
      return std::min(sdBox(x, y, cx, cy - 14, 19, 5.5f, 1), sdBox(x, y, cx, cy + 4, 5.5f, 18, 1));
    case 5:  // solid square
      return sdBox(x, y, cx, cy, 14, 14, 2);
    case 6:  // saltire
      return std::min(sdSegment(x, y, cx - 16, cy - 16, cx + 16, cy + 16, 5.5f),
                      sdSegment(x, y, cx + 16, cy - 16, cx - 16, cy + 16, 5.5f));
    case 7:  // half disc
      return std::max(sdCircle(x, y, cx, cy + 9, 21), y - (cy + 9));
    case 8:  // two rails
      return std::min(sdBox(x, y, cx - 10, cy, 5, 20, 1), sdBox(x, y, cx + 10, cy, 5, 20, 1));
    case 9:  // triangle up
      return sdPolygon(x, y, {{cx, cy - 20}, {cx + 20, cy + 15}, {cx - 20, cy + 15}}) - 1.5f;
    default:  // diamond
      return sdPolygon(x, y, {{cx, cy - 21}, {cx + 19, cy}, {cx, cy + 21}, {cx - 19, cy}});
  }
}

// ---------------------------------------------------------------- bricks

void junctionBrick(Image& img, int kind) {
  Col base = junctionColour(kind);
  // An enamel plate with a white rim, bolted to the post at its corners.
  auto plate = [](float x, float y) { return sdBox(x, y, 40, 40, 38, 38, 10); };
  fill(img, plate, hex(0x101418));
  auto face = [](float x, float y) { return sdBox(x, y, 40, 40, 34, 34, 7); };
  fill(img, face, [&](float x, float y) {
    Col c = gradientV(lighten(base, 0.22f), darken(base, 0.22f), y, 6, 74);
    return x + y < 50 ? lighten(c, 0.1f) : c;
  });
  stroke(img, face, 3, lighten(base, 0.55f));
  for (float bx : {12.0f, 68.0f})
    for (float by : {12.0f, 68.0f}) {
      fill(img, [=](float x, float y) { return sdCircle(x, y, bx, by, 3.2f); }, hex(0x101418));
      fill(img, [=](float x, float y) { return sdCircle(x, y, bx - 0.5f, by - 0.5f, 1.8f); }, hex(0xd8dce0));
    }
  const float k = 1.15f;
  auto sym = [=](float x, float y) { return junctionSymbol(kind, 40 + (x - 40) / k, 40 + (y - 40) / k, 40, 40) * k; };
  cutSymbol(img, sym, base, 0.55f, 0.68f, 16, 64);
}

// ---------------------------------------------------------------- objects

void rails(Image& img, float y0) {
  // Two rails on sleepers along the top of a wagon or a cage.
  for (float sx = 6; sx < 80; sx += 14)
    fill(img, [=](float x, float y) { return sdBox(x, y, sx + 4, y0 + 3, 4, 6, 1); }, hex(0x6a4a2a));
  fill(img, [=](float x, float y) { return sdBox(x, y, 40, y0, 39, 2.2f); }, hex(0xd8dde4));
}

void junctionMover(Image& img, bool vertical) {
  if (vertical) {
    // A lift cage: a yellow frame with cross bracing and a deck of rail.
    fill(img, [](float x, float y) { return sdBox(x, y, 40, 44, 37, 34, 3); }, hex(0x2a2c30));
    auto frame = [](float x, float y) { return std::fabs(sdBox(x, y, 40, 44, 33, 30, 2)) - 3.5f; };
    fill(img, frame, hex(0xf0b820));
    fill(img, [](float x, float y) {
      return std::max(std::min(sdSegment(x, y, 10, 16, 70, 72, 2.5f), sdSegment(x, y, 70, 16, 10, 72, 2.5f)),
                      sdBox(x, y, 40, 44, 32, 29));
    }, hex(0xc89410));
    rails(img, 8);
    arrowHead(img, 40, 34, 0, -1, 9, hex(0xfff4c8), hex(0x201400));
    arrowHead(img, 40, 58, 0, 1, 9, hex(0xfff4c8), hex(0x201400));
  } else {
    // A flat wagon: a red deck on two bogies.
    fill(img, [](float x, float y) { return sdBox(x, y, 40, 30, 38, 16, 2); }, hex(0x9a2418));
    stroke(img, [](float x, float y) { return sdBox(x, y, 40, 30, 38, 16, 2); }, 2.5f, hex(0x2a0a06));
    rails(img, 10);
    for (float wx : {20.0f, 60.0f}) {
      fill(img, [=](float x, float y) { return sdCircle(x, y, wx, 60, 14); }, hex(0x18181c));
      fill(img, [=](float x, float y) { return std::fabs(sdCircle(x, y, wx, 60, 10)) - 1.5f; }, hex(0xa0a4ac));
      fill(img, [=](float x, float y) { return sdCircle(x, y, wx, 60, 3.5f); }, hex(0xe0e4ea));
    }
    fill(img, [](float x, float y) { return sdSegment(x, y, 20, 60, 60, 60, 2.2f); }, hex(0x606470));
    arrowHead(img, 12, 32, -1, 0, 7, hex(0xfff4c8), hex(0x200800));
    arrowHead(img, 68, 32, 1, 0, 7, hex(0xfff4c8), hex(0x200800));
  }
}

void junctionOneWay(Image& img, int dir) {
  // A set of points: the rails bend the way the brick is sent.
  drawBlock(img, hex(0x3a3028), 5);
  for (float sx = 8; sx < 80; sx += 16)
    fill(img, [=](float x, float y) { return sdBox(x, y, sx + 4, 40, 4, 30, 1); }, hex(0x5a4228));
  float d = float(dir);
  fill(img, [](float x, float y) { return sdBox(x, y, 40, 22, 37, 2.5f); }, hex(0xd8dde4));
  fill(img, [=](float x, float y) { return sdSegment(x, y, 40 - 34 * d, 60, 40 + 30 * d, 28, 2.5f); }, hex(0xd8dde4));
  arrowHead(img, 40 + 20 * d, 58, d, 0, 11, hex(0x40ff90), hex(0x002010));
}

void junctionGlue(Image& img) {
  // A buffer stop: red and white beam on a black frame; what rests on it stays.
  drawBlock(img, hex(0x26282c), 6);
  auto beam = [](float x, float y) { return sdBox(x, y, 40, 20, 34, 10, 2); };
  fill(img, beam, [](float x, float) { return std::fmod(x + 400.0f, 20.0f) < 10 ? hex(0xe02a20) : hex(0xf4f0e8); });
  stroke(img, beam, 2, hex(0x100404));
  for (float bx : {18.0f, 62.0f}) {
    fill(img, [=](float x, float y) { return sdBox(x, y, bx, 50, 6, 18, 1); }, hex(0x5a5e66));
    fill(img, [=](float x, float y) { return sdCircle(x, y, bx, 40, 7); }, hex(0xc8ccd4));
  }
}

void junctionTunnel(Image& img) {
  // A tunnel mouth: a stone arch round an open cell, so a brick inside shows.
  auto arch = [](float x, float y) {
    float inner = std::min(sdCircle(x, y, 40, 40, 26), sdBox(x, y, 40, 60, 26, 20));
    float outer = std::min(sdCircle(x, y, 40, 40, 36), sdBox(x, y, 40, 60, 36, 20));
    return std::max(outer, -inner);
  };
  fill(img, [&](float x, float y) { return arch(x, y) - 2; }, hex(0x0a0c10));
  fill(img, arch, [](float x, float y) {
    float a = std::atan2(y - 40, x - 40);
    float s = std::fmod((a + kPi) * 7 / kPi + 20, 1.0f);
    Col c = gradientV(hex(0xb8a890), hex(0x6a5a48), y, 4, 80);
    return s < 0.1f ? darken(c, 0.4f) : c;
  });
  // The signal lamp over the mouth.
  fill(img, [](float x, float y) { return sdCircle(x, y, 40, 6, 5); }, hex(0x40ff90));
}

// The emblem (icon, board, end pictures): two tracks crossing at a diamond.
Image junctionEmblem(int size) {
  Image img(size, size);
  float s = size / 80.0f;
  auto track = [=](float x, float y, float ang) {
    float c = std::cos(ang), n = std::sin(ang);
    float u = ((x - 40 * s) * c + (y - 40 * s) * n) / s, v = (-(x - 40 * s) * n + (y - 40 * s) * c) / s;
    return std::pair<float, float>(u, v);
  };
  for (float ang : {0.5f, -0.5f}) {
    fill(img, [=](float x, float y) {
      auto [u, v] = track(x, y, ang);
      float sl = std::fabs(std::fmod(u + 400, 10.0f) - 5) - 2;
      return std::max({sl, std::fabs(v) - 15, std::fabs(u) - 36}) * s;
    }, hex(0x7a5230));
    for (float off : {-9.0f, 9.0f})
      fill(img, [=](float x, float y) {
        auto [u, v] = track(x, y, ang);
        return std::max(std::fabs(v - off) - 2.6f, std::fabs(u) - 38) * s;
      }, hex(0xe8ecf2));
  }
  fill(img, [=](float x, float y) { return sdCircle(x, y, 40 * s, 40 * s, 8 * s); }, hex(0x40ff90));
  stroke(img, [=](float x, float y) { return sdCircle(x, y, 40 * s, 40 * s, 8 * s); }, 2 * s, hex(0x002010));
  return img;
}

// ---------------------------------------------------------------- walls

// Blue engineering brick, the courses lining up from tile to tile, with a
// coping stone where the wall faces open space above.
Image junctionWallLarge(int shape) {
  Image img(80, 80);
  Sdf body = wallBody(shape, 5);
  fill(img, body, [](float x, float y) {
    int row = int(std::floor((y + 80) / 13.333f));
    float bx = std::fmod(x + 80 + (row % 2) * 13.333f, 26.667f);
    float by = std::fmod(y + 80, 13.333f);
    if (bx < 1.6f || by < 1.6f) return hex(0x16181e);
    unsigned h = unsigned(row * 73856093) ^ unsigned(int((x + 80 + (row % 2) * 13.333f) / 26.667f) * 19349663);
    return mix(hex(0x3a4458), hex(0x2a3040), float((h >> 4) % 7) / 6.0f);
  });
  if (!kWallNb[shape][1]) {
    fill(img, [&](float x, float y) { return std::max(body(x, y), y - 10); }, hex(0x9a9488));
    fill(img, [&](float x, float y) { return std::max(body(x, y), std::fabs(y - 10) - 1); }, hex(0x3a3630));
  }
  stroke(img, body, 3, hex(0x0a0c12));
  return img;
}

Image junctionTileLarge(int index) {
  static const TileRecipe tiles{junctionBrick, junctionMover, junctionOneWay, junctionGlue, junctionWallLarge,
                                [] { return reservedTile(hex(0x3a3a40), hex(0x6a6a78)); }, junctionTunnel};
  return tileLarge(tiles, index);
}

// ---------------------------------------------------------------- explosions

// The plate flashes, then its enamel flies off in chips along with sparks.
Image junctionExplosion(int kind) {
  Col base = junctionColour(kind);
  Rng rng(5000 + kind);
  struct Bit { float ang, speed, size; };
  std::vector<Bit> bits;
  for (int i = 0; i < 14; i++) bits.push_back({2 * kPi * (i + rng.range(-0.3f, 0.3f)) / 14, rng.range(0.5f, 1.0f), rng.range(1.0f, 2.0f)});
  return explosionStrip([&](Image& fr, int f, float t) {
    if (f < 4) fill(fr, [=](float x, float y) { return sdBox(x, y, 60, 60, 28 - 4.0f * f, 28 - 4.0f * f, 6); }, withAlpha(lighten(base, 0.2f * f), 0.95f));
    fill(fr, [=](float x, float y) { return std::fabs(sdCircle(x, y, 60, 60, 10 + 46 * t)) - 3 * (1 - t) - 0.6f; },
         withAlpha(hex(0xfff0c0), 0.8f * (1 - t)));
    for (const Bit& b : bits) {
      float d = 10 + 46 * b.speed * t;
      float sx = 60 + d * std::cos(b.ang), sy = 60 + d * std::sin(b.ang) + 30 * t * t;
      float sz = 4 * b.size * (1 - 0.5f * t);
      fill(fr, [=](float x, float y) { return sdBox(x, y, sx, sy, sz, sz * 0.6f, 1); }, withAlpha(f % 4 < 2 ? base : lighten(base, 0.4f), 1 - t * 0.6f));
    }
  });
}

// ---------------------------------------------------------------- cursor

// Signal green (white when it grips): the only green in the yard is the
// lamps, and the cursor is the biggest lamp; round corners and a dot on
// each side, a shape no plate, wall or arch has.
Image junctionCursor() {
  CursorRecipe r;
  r.free = hex(0x30ff80);
  r.held = hex(0xf0fff8);
  r.rim = hex(0x001a0a);
  r.shape = [](float x, float y, float ox, float in) {
    float d = std::fabs(sdBox(x, y, ox + 56, 56, 50 - in, 50 - in, 16)) - 4.5f;
    // Open at the middle of each side, so the brick inside reads as held.
    float gap = std::min(std::fabs(x - ox - 56), std::fabs(y - 56)) - 14;
    d = std::max(d, -gap);
    for (int k = 0; k < 4; k++) {
      float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
      d = std::min(d, sdCircle(x, y, ox + 56 + dx * (50 - in), 56 + dy * (50 - in), 6));
    }
    return d;
  };
  return cursorSheet(r);
}

// ---------------------------------------------------------------- board

Image junctionBoard(const Image& tiles) {
  Image img(320, 240);
  // The yard at night: ballast under a dark sky, tracks fanning out.
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0x0c1a24), hex(0x18201c), y / 240.0f);
  Rng rng(131);
  for (int i = 0; i < 400; i++) img.blend(rng.irange(0, 319), rng.irange(0, 239), withAlpha(hex(0x4a4a40), rng.range(0.2f, 0.6f)));
  for (int k = 0; k < 6; k++) {
    float a = -0.6f + 0.24f * k;
    for (float off : {-5.0f, 5.0f})
      fill(img, [=](float x, float y) {
        float c = std::cos(a), s = std::sin(a);
        float v = -(x - 160) * s + (y - 250) * c;
        return std::fabs(v - off) - 0.8f;
      }, withAlpha(hex(0x8a929c), 0.45f));
  }
  auto frame = [](float x, float y) { return sdBox(x, y, 200, 120, 115, 115, 3); };
  fill(img, frame, [](float x, float y) { return std::fmod(x + y + 400.0f, 16.0f) < 8 ? hex(0xe02a20) : hex(0xf4f0e8); });
  stroke(img, frame, 1.2f, hex(0x080808));
  // A sleeper's edge under each cell.
  wellCells(img, hex(0x141a20), hex(0x1a2028), [](Image& im, int cx, int cy) {
    im.blend(90 + cx * 20 + 10, 10 + cy * 20 + 19, withAlpha(hex(0x4a5460), 0.6f));
  });
  // The signal box beside the yard: the side panel with its counters.
  Sdf panel = sidePanel(4);
  fill(img, panel, [](float, float y) { return gradientV(hex(0x3a2a20), hex(0x1e1612), y, 5, 235); });
  stroke(img, panel, 1.5f, hex(0x0a0604));
  counterBoxes(img, 3, hex(0x080a08), hex(0x30ff80));
  Image emblem = shrink(junctionEmblem(200), 4);
  blit(img, emblem, 45 - emblem.w / 2, 16);
  kindLegend(img, tiles);
  return img;
}

FontStyle junctionFont(int size) {
  FontStyle f = titleFont(size);
  f.file = dejavu("DejaVuSansCondensed-Bold.ttf");
  f.top = hex(0xe8fff0);
  f.bottom = hex(0x30d070);
  f.rim = hex(0x001008);
  return f;
}

Image junctionCountdown() {
  return countdownSheet([](int k) {
    FontStyle f = junctionFont(k == 0 ? 48 : 58);
    // Red, red, amber, green: the signal clears.
    if (k > 1) {
      f.top = hex(0xffd0c0);
      f.bottom = hex(0xe02a20);
    } else if (k == 1) {
      f.top = hex(0xfff0b0);
      f.bottom = hex(0xf0a010);
    }
    f.rimRadius = 3;
    return f;
  });
}

Image junctionIcon() {
  return framedIcon([](float, float y) { return mix(hex(0x1e2a34), hex(0x0a1016), y / 32); },
                    [](Image& img) { blit(img, shrink(junctionEmblem(120), 4), 1, 1); }, hex(0x08080e));
}

Image junctionFinished(const Image& tiles) {
  Image img(320, 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0x203048), hex(0x06080c), y / 240.0f);
  Rng rng(17);
  for (int i = 0; i < 80; i++) img.blend(rng.irange(0, 319), rng.irange(0, 150), withAlpha(hex(0xffffff), rng.range(0.3f, 1.0f)));
  // The junction below the words, clear of the "Press B" along the bottom.
  blit(img, junctionEmblem(120), 100, 78);
  finishedWords(img, tiles, 202, "Every line cleared!", junctionFont(26),
                "Wagons, cages, points and tunnels:\nthe yard runs to your timetable.");
  return img;
}

}  // namespace

PackArt makeJunctionTheme(const Ctx& c) {
  PackRecipe r;
  r.dir = kJunctionsPack;
  r.tiles = tileStrip(junctionTileLarge);
  r.walls = wallSheet(junctionWallLarge);
  r.explosion = junctionExplosion;
  r.cursor = junctionCursor;
  r.board = junctionBoard;
  r.countdown = junctionCountdown;
  r.icon = junctionIcon;
  r.complete = [] { return allClear(junctionEmblem(440), junctionFont(16)); };
  r.finished = junctionFinished;
  return writePackLook(c, r);
}

}  // namespace ag
