// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the two themed packs: the machines pack (steel plates,
// rivets, hazard stripes, a factory at dusk) and the portals pack (glowing
// orbs, runes, violet stone, deep space). Each pack draws all ten brick
// kinds with a shape of its own as well as a colour, so a player who cannot
// tell the colours apart still tells the kinds apart.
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

// Draws every picture of the machines and portals packs from code and hands them to writePackLook
// through makePackTheme, which picks the pack directory, builds the tile strip and the wall sheet,
// and passes the remaining pictures as generator lambdas that capture only the PackStyle. Shapes
// are signed-distance functions: the code treats negative as inside, uses std::min to join shapes,
// std::max to intersect them and a negated distance to cut a hole, and fill and stroke paint them.
// Each generator branches on PackStyle. Random placement uses Rng objects seeded with constants,
// so nothing depends on the clock.
const char* const kMachinesPack = "packs/010_machines";
const char* const kPortalsPack = "packs/020_portals";

namespace {

const float kPi = 3.14159265f;

// Every pair differs in lightness as well as hue, so the kinds stay apart
// for a player who cannot tell red from green (tilecheck measures them on
// the tiles as drawn).
const uint32_t kMachineHex[10] = {0xf0a20a, 0x2ab7f7, 0x2d9d6d, 0xffff30, 0x115ec3,
                                  0xb64300, 0xfde0fe, 0x907899, 0x4e3a24, 0xfffadd};
// Both tables are indexed by kind - 1, so kind must lie between 1 and 10.
const uint32_t kPortalHex[10] = {0xff1a73, 0x50cdff, 0xc5ff5c, 0xedb201, 0xb160ff,
                                 0xf0a787, 0x02a097, 0xf2f1fc, 0x011669, 0xc65002};

Col packBrickColour(PackStyle st, int kind) {
  return hex(st == PackStyle::Machines ? kMachineHex[kind - 1] : kPortalHex[kind - 1]);
}


// Returns the distance from (cx, cy) and writes the angle, in radians from -pi to pi, to ang.
float polar(float x, float y, float cx, float cy, float& ang) {
  ang = std::atan2(y - cy, x - cx);
  return std::hypot(x - cx, y - cy);
}

// ---------------------------------------------------------------- symbols

float machineSymbol(int kind, float x, float y, float cx, float cy) {
  // Each case returns a distance for a symbol of about 22 px radius round (cx, cy). Callers scale
  // it by mapping coordinates towards the centre and multiplying the result back.
  switch (kind) {
    case 1: {  // gear
      float a;
      float r = polar(x, y, cx, cy, a);
      // The cosine of 8a gives eight teeth. Steep scaling and clamping flatten the tops and the
      // gaps, so the outer radius runs from 16 at a gap to 22 at a tooth tip. At a = 0, cos = 1
      // gives tooth 1 and radius 22, and at cos(8a) = 0 the radius is 19.
      float tooth = std::clamp(std::cos(8 * a) * 2.5f + 0.5f, 0.0f, 1.0f);
      return std::max(r - (16 + 6 * tooth), -(r - 6.5f));
    }
    case 2: {  // hex nut
      Pts h;
      for (int i = 0; i < 6; i++) h.push_back({cx + 21 * std::cos(kPi / 3 * i), cy + 21 * std::sin(kPi / 3 * i)});
      // A hexagon of corner radius 21 with a hole of radius 8 cut through it.
      return std::max(sdPolygon(x, y, h), -sdCircle(x, y, cx, cy, 8));
    }
    case 3:  // arrow up
      return std::min(sdPolygon(x, y, {{cx, cy - 22}, {cx + 19, cy - 2}, {cx - 19, cy - 2}}),
                      sdBox(x, y, cx, cy + 9, 7, 13, 1));
    case 4: {  // spring
      float d = 1e9f;
      for (int i = 0; i < 4; i++) {
        // Four 10 px legs zigzag from cy - 20 to cy + 20, alternating between x = cx - 14 and cx +
        // 14.
        float y0 = cy - 20 + i * 10, y1 = y0 + 10;
        float x0 = i % 2 ? cx + 14 : cx - 14, x1 = i % 2 ? cx - 14 : cx + 14;
        d = std::min(d, sdSegment(x, y, x0, y0, x1, y1, 4));
      }
      return d;
    }
    case 5:  // piston
      return std::min(sdBox(x, y, cx, cy - 14, 19, 7, 2), sdBox(x, y, cx, cy + 6, 6.5f, 16, 1));
    case 6:  // lightning bolt
      return symbolSdf(10, x, y, cx, cy);
    case 7:  // three bars
      return std::min({sdBox(x, y, cx, cy - 14, 19, 4.5f, 2), sdBox(x, y, cx, cy, 19, 4.5f, 2),
                       sdBox(x, y, cx, cy + 14, 19, 4.5f, 2)});
    case 8:  // target
      // A ring 8 px wide centred on radius 16, joined to a middle dot of radius 5.5.
      return std::min(std::fabs(sdCircle(x, y, cx, cy, 16)) - 4, sdCircle(x, y, cx, cy, 5.5f));
    case 9:  // dome
      // Intersecting with the half-plane y <= cy + 12 cuts the circle, which is centred 10 px
      // lower, into a cap.
      return std::max(sdCircle(x, y, cx, cy + 10, 21), y - (cy + 12));
    default:  // cross
      return symbolSdf(9, x, y, cx, cy);
  }
}

float portalSymbol(int kind, float x, float y, float cx, float cy) {
  switch (kind) {
    case 1:  // crescent
      return std::max(sdCircle(x, y, cx, cy, 18), -sdCircle(x, y, cx + 9, cy - 6, 14));
    case 2:  // eye
      // Intersecting two circles of radius 24, set 16 px above and below the centre, leaves a
      // lens-shaped eye. The pupil is then cut out of it.
      return std::max(std::max(sdCircle(x, y, cx, cy + 16, 24), sdCircle(x, y, cx, cy - 16, 24)),
                      -sdCircle(x, y, cx, cy, 5.5f));
    case 3:  // four-point star
      return sdPolygon(x, y, star(cx, cy, 22, 7, 4, 0));
    case 4:  // triangle down
      // Subtracting 2 grows the triangle by 2 px and rounds its corners.
      return sdPolygon(x, y, {{cx - 19, cy - 14}, {cx + 19, cy - 14}, {cx, cy + 18}}) - 2;
    case 5:  // hourglass
      return std::min(sdPolygon(x, y, {{cx - 16, cy - 19}, {cx + 16, cy - 19}, {cx, cy}}),
                      sdPolygon(x, y, {{cx - 16, cy + 19}, {cx + 16, cy + 19}, {cx, cy}})) - 1.5f;
    case 6:  // three dots
      return std::min({sdCircle(x, y, cx, cy - 12, 7), sdCircle(x, y, cx - 12, cy + 9, 7), sdCircle(x, y, cx + 12, cy + 9, 7)});
    case 7:  // double chevron
      return std::min(sdPolygon(x, y, {{cx - 18, cy - 2}, {cx, cy - 20}, {cx + 18, cy - 2}, {cx + 18, cy + 6}, {cx, cy - 12}, {cx - 18, cy + 6}}),
                      sdPolygon(x, y, {{cx - 18, cy + 12}, {cx, cy - 6}, {cx + 18, cy + 12}, {cx + 18, cy + 20}, {cx, cy + 2}, {cx - 18, cy + 20}}));
    case 8: {  // wave
      // This is the vertical distance to a sine curve of amplitude 7, made into a band 9 px thick.
      // It is then clipped to 19 px either side of the centre.
      float w = std::fabs(y - cy - 7 * std::sin((x - cx) / 5.5f)) - 4.5f;
      return std::max(w, std::fabs(x - cx) - 19);
    }
    case 9:  // keyhole
      return std::min(sdCircle(x, y, cx, cy - 7, 10), sdPolygon(x, y, {{cx - 5, cy - 4}, {cx + 5, cy - 4}, {cx + 10, cy + 19}, {cx - 10, cy + 19}}));
    default: {  // diamond outline
      // The L1 distance times 1/sqrt(2) is the exact distance to a square turned 45°. The abs(d -
      // 13) - 4 turns it into an outline 8 px wide.
      float d = (std::fabs(x - cx) + std::fabs(y - cy)) * 0.7071f;
      return std::fabs(d - 13) - 4;
    }
  }
}

// ---------------------------------------------------------------- bricks

void rivet(Image& img, float rx, float ry, float r) {
  // A dark disc is drawn first, then a light disc 1.4 px smaller moved 0.6 px up and left, which
  // leaves a dark rim that is widest at the bottom right.
  fill(img, [=](float x, float y) { return sdCircle(x, y, rx, ry, r); }, hex(0x20242c));
  fill(img, [=](float x, float y) { return sdCircle(x, y, rx - 0.6f, ry - 0.6f, r - 1.4f); }, hex(0xe4e8ee));
}

// The symbol cut into the brick: the brick keeps its colour as a whole.
void stamp(Image& img, const Sdf& sym, Col base) { cutSymbol(img, sym, base, 0.5f, 0.62f, 16, 64); }

void machineBrick(Image& img, int kind) {
  Col base = packBrickColour(PackStyle::Machines, kind);
  // A chamfered steel plate painted in the kind's colour.
  Pts oct = {{12, 2}, {68, 2}, {78, 12}, {78, 68}, {68, 78}, {12, 78}, {2, 68}, {2, 12}};
  // The + 0.5 shrinks the octagon by half a pixel, and the fill, bevel and stroke all share it.
  auto body = [oct](float x, float y) { return sdPolygon(x, y, oct) + 0.5f; };
  fill(img, body, [&](float x, float y) {
    Col c = gradientV(lighten(base, 0.25f), darken(base, 0.3f), y, 0, 80);
    float brush = 0.05f * std::sin(y * 1.7f + x * 0.05f);  // brushed metal
    return brush > 0 ? lighten(c, brush) : darken(c, -brush);
  });
  fill(img, body, [&](float x, float y) {
    float d = body(x, y);
    // k is 1 on the plate's edge and falls to 0 seven pixels inwards, so only a 7 px bevel is
    // tinted. The diagonal x + y = 80 splits it into a lit upper-left half and a shaded
    // lower-right half.
    float k = std::clamp(1 + d / 7.0f, 0.0f, 1.0f);
    bool lit = x + y < 80;
    return withAlpha(lit ? hex(0xffffff) : hex(0x000000), k * (lit ? 0.4f : 0.35f));
  });
  stroke(img, body, 4, darken(base, 0.7f));
  for (float rx : {11.0f, 69.0f})
    for (float ry : {11.0f, 69.0f}) rivet(img, rx, ry, 4.2f);
  const float k = 1.3f;
  // Dividing the coordinates by k about (40, 40) enlarges the symbol by 30%. Multiplying the
  // distance by k keeps it in image pixels for cutting. For example, x = 66 samples the symbol at
  // 40 + 26/1.3 = 60.
  stamp(img, [=](float x, float y) { return machineSymbol(kind, 40 + (x - 40) / k, 40 + (y - 40) / k, 40, 40) * k; }, base);
}

void portalBrick(Image& img, int kind) {
  Col base = packBrickColour(PackStyle::Portals, kind);
  // A glowing orb in a dark setting.
  auto setting = [](float x, float y) { return sdBox(x, y, 40, 40, 38, 38, 18); };
  fill(img, setting, darken(base, 0.78f));
  auto orb = [](float x, float y) { return sdCircle(x, y, 40, 40, 34); };
  fill(img, orb, [&](float x, float y) {
    // The light centre is set up and left of the orb's middle, at (30, 28). The shading reaches
    // full dark 52 px away from it.
    float r = std::hypot(x - 30, y - 28) / 52;
    return mix(lighten(base, 0.3f), darken(base, 0.3f), std::clamp(r, 0.0f, 1.0f));
  });
  fill(img, [](float x, float y) { return std::fabs(sdCircle(x, y, 40, 40, 31)) - 1.2f; }, withAlpha(hex(0xffffff), 0.25f));
  fill(img, [](float x, float y) { return sdBox(x, y, 30, 17, 12, 4, 4); }, withAlpha(hex(0xffffff), 0.4f));
  stroke(img, orb, 3, darken(base, 0.7f));
  stroke(img, setting, 2.5f, darken(base, 0.4f));
  const float k = 1.2f;
  // This is the same enlargement as for the machine bricks, by 20% about (40, 41).
  stamp(img, [=](float x, float y) { return portalSymbol(kind, 40 + (x - 40) / k, 41 + (y - 41) / k, 40, 41) * k; }, base);
}

// ---------------------------------------------------------------- objects

void hazard(Image& img, const Sdf& area, Col a, Col b, float width) {
  // The stripes run diagonally with period 2*width. The + 400 keeps the fmod argument positive for
  // coordinates down to -400, so the bands do not flip at zero. With width 6, x + y = 0 gives 400
  // mod 12 = 4, the first colour, and x + y = 3 gives 7, the second colour.
  fill(img, area, [=](float x, float y) { return std::fmod(x + y + 400.0f, 2 * width) < width ? a : b; });
  stroke(img, area, 2, hex(0x14141a));
}

void machineMover(Image& img, bool vertical) {
  // Painted blue, with a ribbed deck: the hazard stripes belong to the walls.
  drawBlock(img, hex(0x2c5a9a), 5);
  // The deck shows stripes 4 px light and 4 px dark along x. The same box is stroked next to
  // outline the deck.
  fill(img, [](float x, float y) { return sdBox(x, y, 40, 10, 36, 7, 2); },
       [](float x, float) { return std::fmod(x + 400.0f, 8.0f) < 4 ? hex(0xd8e4f0) : hex(0x6a7c90); });
  stroke(img, [](float x, float y) { return sdBox(x, y, 40, 10, 36, 7, 2); }, 2, hex(0x0c1420));
  // A hydraulic ram (lift) or a pair of wheels (platform).
  if (vertical) {
    fill(img, [](float x, float y) { return sdBox(x, y, 40, 46, 9, 26, 2); }, hex(0x2a2e36));
    // The inner rod is brightest at x = 38 and darkens linearly across 6 px either side of it.
    fill(img, [](float x, float y) { return sdBox(x, y, 40, 46, 5, 24, 2); },
         [](float x, float) { return mix(hex(0xf0f4fa), hex(0x7a8290), std::fabs(x - 38) / 6); });
    arrowHead(img, 22, 36, 0, -1, 9, hex(0xe8f4ff), hex(0x0c1420));
    arrowHead(img, 58, 60, 0, 1, 9, hex(0xe8f4ff), hex(0x0c1420));
  } else {
    for (float wx : {22.0f, 58.0f}) {
      fill(img, [=](float x, float y) { return sdCircle(x, y, wx, 58, 13); }, hex(0x1a1c22));
      fill(img, [=](float x, float y) { return sdCircle(x, y, wx, 58, 6); }, hex(0xc8ccd4));
    }
    arrowHead(img, 10, 34, -1, 0, 8, hex(0xe8f4ff), hex(0x0c1420));
    arrowHead(img, 70, 34, 1, 0, 8, hex(0xe8f4ff), hex(0x0c1420));
  }
}

void machineOneWay(Image& img, int dir) {
  // A conveyor seen from the side: a belt round two big rollers.
  fill(img, [](float x, float y) { return sdBox(x, y, 40, 40, 39, 36, 30); }, hex(0x181a1e));
  for (float rx : {20.0f, 60.0f}) {
    fill(img, [=](float x, float y) { return sdCircle(x, y, rx, 40, 16); }, hex(0x5a606a));
    fill(img, [=](float x, float y) { return sdCircle(x, y, rx, 40, 6); }, hex(0xd0d4dc));
  }
  for (int i = -1; i <= 1; i++) {
    float cx = 40 + i * 22.0f;
    Pts chev;
    float s = 9;
    // These are three chevrons at x = 18, 40 and 62. A negative dir points them left, and any
    // other value points them right.
    if (dir < 0) chev = {{cx - s, 10}, {cx, 4}, {cx + 5, 4}, {cx - 4, 10}, {cx + 5, 16}, {cx, 16}};
    else chev = {{cx + s, 10}, {cx, 4}, {cx - 5, 4}, {cx + 4, 10}, {cx - 5, 16}, {cx, 16}};
    fill(img, [&](float x, float y) { return sdPolygon(x, y, chev) - 0.8f; }, hex(0xff8c1a));
  }
  // The large arrow is moved 6 px towards the way it points.
  arrowHead(img, 40 + dir * 6.0f, 66, float(dir), 0, 11, hex(0xff8c1a), hex(0x200c00));
}

void machineGlue(Image& img) {
  // A magnet block: the red horseshoe holds what rests on it.
  drawBlock(img, hex(0x464c56), 6);
  auto shoe = [](float x, float y) {
    // The arc is a ring of radius 20 and width 16, kept above y = 44. The legs are boxes at x = 20
    // and 60 running from y = 44 to y = 72, and they join the arc's two ends.
    float arc = std::max(std::fabs(sdCircle(x, y, 40, 44, 20)) - 8, y - 44);
    float legs = std::min(sdBox(x, y, 20, 58, 8, 14, 1), sdBox(x, y, 60, 58, 8, 14, 1));
    return std::min(arc, legs);
  };
  // The shoe grown by 2.5 px is filled dark first, so the shoe drawn over it gets an outline.
  fill(img, [&](float x, float y) { return shoe(x, y) - 2.5f; }, hex(0x200808));
  // Below y = 62 the leg tips are painted as pale pole faces, and above that a red gradient is
  // used.
  fill(img, shoe, [](float, float y) { return y > 62 ? hex(0xe8eef4) : gradientV(hex(0xff6a5a), hex(0xb01818), y, 16, 62); });
  // Field lines above the poles.
  for (float r : {6.0f, 12.0f})
    fill(img, [=](float x, float y) { return std::max(std::fabs(sdCircle(x, y, 40, 16, r)) - 1.3f, y - 16); },
         withAlpha(hex(0xffe080), 0.9f));
}

void machineHatch(Image& img) {
  // The mouth of a pneumatic tube, seen as its rim: a blue steel ring with
  // four bolts round the open cell, so a brick inside it still shows.
  auto ring = [](float x, float y) { return std::fabs(sdCircle(x, y, 40, 40, 32)) - 4.5f; };
  fill(img, [&](float x, float y) { return ring(x, y) - 2.5f; }, hex(0x06121e));
  fill(img, ring, [](float, float y) { return gradientV(hex(0xc8ecff), hex(0x2a7ac8), y, 6, 74); });
  for (int i = 0; i < 4; i++) {
    // The bolts sit at 45°, 135°, 225° and 315° on the ring's centre radius.
    float a = kPi / 4 + kPi / 2 * i;
    float bx = 40 + 32 * std::cos(a), by = 40 + 32 * std::sin(a);
    fill(img, [=](float x, float y) { return sdCircle(x, y, bx, by, 6); }, hex(0x06121e));
    fill(img, [=](float x, float y) { return sdCircle(x, y, bx, by, 3.8f); }, hex(0xe8f6ff));
  }
}

void portalMover(Image& img, bool vertical) {
  // A floating crystal slab with glowing arrows.
  Pts slab = {{6, 20}, {40, 8}, {74, 20}, {74, 60}, {40, 72}, {6, 60}};
  auto sd = [slab](float x, float y) { return sdPolygon(x, y, slab); };
  fill(img, sd, [](float x, float y) { return mix(hex(0x90e8ff), hex(0x3040a0), std::clamp((x * 0.3f + y) / 90, 0.0f, 1.0f)); });
  stroke(img, sd, 3, hex(0x101040));
  fill(img, [](float x, float y) { return sdSegment(x, y, 20, 22, 40, 14, 1.5f); }, withAlpha(hex(0xffffff), 0.8f));
  Col glow = hex(0xfff0a0), rim = hex(0x402000);
  if (vertical) {
    arrowHead(img, 40, 26, 0, -1, 10, glow, rim);
    arrowHead(img, 40, 56, 0, 1, 10, glow, rim);
  } else {
    arrowHead(img, 22, 40, -1, 0, 10, glow, rim);
    arrowHead(img, 58, 40, 1, 0, 10, glow, rim);
  }
}

void portalOneWay(Image& img, int dir) {
  // A rune stone, sea-green where the walls are violet: wind lines and an
  // arrow glowing in its face.
  drawBlock(img, hex(0x1c5a50), 8);
  for (int i = 0; i < 3; i++) {
    float y0 = 18 + i * 12.0f;
    // Each of the three wind lines is 6 px shorter than the one before. They stay lined up on the
    // side the arrow points away from: they end at x = 66 when dir < 0 and start at x = 14
    // otherwise.
    float xa = dir < 0 ? 24 + i * 6.0f : 14, xb = dir < 0 ? 66 : 56 - i * 6.0f;
    fill(img, [=](float x, float y) { return sdSegment(x, y, xa, y0, xb, y0, 2.2f); }, hex(0xd0fff0));
  }
  // The arrow is moved 8 px towards the way it points.
  arrowHead(img, 40 + dir * 8.0f, 60, float(dir), 0, 13, hex(0xd0fff0), hex(0x082018));
}

void portalGlue(Image& img) {
  // Glowing green ectoplasm over a dark stone.
  drawBlock(img, hex(0x2c2440), 8);
  auto goo = [](float x, float y) {
    float top = sdBox(x, y, 40, 14, 38, 12, 7);
    // A pool along the top, with two drips of different lengths, each ending in a round drop.
    return std::min({top, sdSegment(x, y, 24, 18, 24, 52, 6), sdSegment(x, y, 54, 18, 54, 64, 7),
                     sdCircle(x, y, 24, 54, 8), sdCircle(x, y, 54, 64, 9)});
  };
  // The goo grown by 3 px is painted at low alpha before the goo itself, to give it a glow.
  fill(img, [&](float x, float y) { return goo(x, y) - 3; }, withAlpha(hex(0x60ff80), 0.35f));
  fill(img, goo, [](float, float y) { return gradientV(hex(0xd0ffb0), hex(0x30c050), y, 2, 70); });
  fill(img, [](float x, float y) { return sdCircle(x, y, 30, 10, 3); }, withAlpha(hex(0xffffff), 0.9f));
  fill(img, [](float x, float y) { return sdCircle(x, y, 51, 61, 2.5f); }, withAlpha(hex(0xffffff), 0.9f));
}

void portalVortex(Image& img) {
  // A swirling ring round the cell's edge; the middle stays open, so the
  // gate reads as a place rather than a brick.
  auto ring = [](float x, float y) { return std::fabs(sdCircle(x, y, 40, 40, 33)) - 4; };
  fill(img, [&](float x, float y) { return ring(x, y) - 2.5f; }, hex(0x2a0a50));
  fill(img, ring, [](float x, float y) {
    float a;
    polar(x, y, 40, 40, a);
    // sin(3a) cycles the colour three times round the ring.
    return mix(hex(0xff60e0), hex(0x40e0ff), 0.5f + 0.5f * std::sin(3 * a));
  });
  for (int i = 0; i < 3; i++) {
    // The three stars sit on the ring at 0°, 120° and 240°.
    float a = 2 * kPi / 3 * i;
    float sx = 40 + 33 * std::cos(a), sy = 40 + 33 * std::sin(a);
    fill(img, [=](float x, float y) { return sdPolygon(x, y, star(sx, sy, 8, 2.5f, 4, 0)); }, hex(0xffffff));
  }
}

// The gate as an emblem (pack icon, board, end pictures): the full swirl.
Image portalEmblem() {
  Image img(80, 80);
  fill(img, [](float x, float y) { return sdCircle(x, y, 40, 40, 36); }, [](float x, float y) {
    float a;
    float r = polar(x, y, 40, 40, a);
    // Adding r * 0.25 to the angle twists the three colour bands into spiral arms.
    float s = 0.5f + 0.5f * std::sin(3 * a + r * 0.25f);
    Col c = mix(hex(0xff60e0), hex(0x40e0ff), s);
    // The centre is white and turns into the swirl colour by r = 14. Alpha falls outwards: r = 18
    // gives 0.5 + 0.2 = 0.7, and r = 36 gives 0.4.
    return withAlpha(mix(hex(0xffffff), c, std::clamp(r / 14, 0.0f, 1.0f)), std::clamp(1.2f - r / 36, 0.0f, 1.0f) + 0.2f);
  });
  fill(img, [](float x, float y) { return std::fabs(sdCircle(x, y, 40, 40, 33)) - 3; }, hex(0x2a0a50));
  return img;
}

// ---------------------------------------------------------------- walls

Image packWallLarge(PackStyle st, int shape) {
  Image img(80, 80);
  // kWallNb[shape][1] decides whether the hazard band is drawn along the top of this wall tile.
  const bool topOpen = !kWallNb[shape][1];
  Sdf body = wallBody(shape, 6);
  if (st == PackStyle::Machines) {
    // Riveted plates that line up from tile to tile.
    fill(img, body, [](float x, float y) {
      // The shade repeats every 80 px down the wall.
      Col c = mix(hex(0x6c7482), hex(0x4a515e), std::fmod(y + 80, 80.0f) / 80);
      // A pixel lies on a seam when it is within 1.5 px of a line of the 40 px grid. For example,
      // x = 40 gives fmod(120, 40) = 0, so |0 - 20| = 20 > 18.5 and it is a seam. The + 80 keeps
      // fmod positive for small negative coordinates.
      if (std::fabs(std::fmod(x + 80, 40.0f) - 20) > 18.5f || std::fabs(std::fmod(y + 80, 40.0f) - 20) > 18.5f)
        c = hex(0x2c3038);
      // Gives a 1 px highlight line every 12 px along the diagonal.
      float diag = std::fmod(x - y + 400.0f, 12.0f);
      return diag < 1 ? lighten(c, 0.06f) : c;
    });
    for (float rx : {8.0f, 32.0f, 48.0f, 72.0f})
      for (float ry : {8.0f, 32.0f, 48.0f, 72.0f})
        if (body(rx, ry) < -3) rivet(img, rx, ry, 2.6f);
    stroke(img, body, 4, hex(0x16181e));
    // Hazard edge where the wall faces open space above.
    if (topOpen) hazard(img, [&](float x, float y) { return std::max(body(x, y), y - 12); }, hex(0xffc814), hex(0x202028), 6);
  } else {
    // Dark violet stone with glowing cracks.
    fill(img, body, [](float x, float y) {
      // Hashes each 6 × 6 px block to a shade. (h >> 5) % 9 / 8 gives nine steps from 0 to 1, and
      // only 60% of that range is used.
      unsigned h = unsigned(int(x / 6) * 73856093u) ^ unsigned(int(y / 6) * 19349663u);
      float n = float((h >> 5) % 9) / 8.0f;
      return mix(hex(0x3a2a5e), hex(0x2a1e48), n * 0.6f);
    });
    auto cracks = [](float x, float y) {
      // Wrapping to 80 px repeats the crack pattern on every tile.
      float wx = std::fmod(x + 80, 80.0f), wy = std::fmod(y + 80, 80.0f);
      return std::min({sdSegment(wx, wy, 10, 20, 34, 30, 1.2f), sdSegment(wx, wy, 34, 30, 40, 52, 1.2f),
                       sdSegment(wx, wy, 40, 52, 66, 60, 1.2f), sdSegment(wx, wy, 56, 8, 66, 24, 1.0f)});
    };
    // The wide faint glow and the bright core of each crack are both intersected with the wall
    // shape, so neither spills out of the wall.
    fill(img, [&](float x, float y) { return std::max(cracks(x, y) - 2, body(x, y)); }, withAlpha(hex(0xa060ff), 0.35f));
    fill(img, [&](float x, float y) { return std::max(cracks(x, y), body(x, y)); }, hex(0xe0b0ff));
    fill(img, body, [&](float x, float y) {
      float d = body(x, y);
      // The same bevel as on the machine bricks, 8 px deep here. Its upper-left half is lit violet
      // and its lower-right half is shaded black.
      return withAlpha(x + y < 80 ? hex(0xb090ff) : hex(0x000000), std::clamp(1 + d / 8, 0.0f, 1.0f) * 0.35f);
    });
    stroke(img, body, 3.5f, hex(0x0e0820));
  }
  return img;
}

TileRecipe packTiles(PackStyle st) {
  auto wall = [st](int shape) { return packWallLarge(st, shape); };
  auto reserved = [] { return reservedTile(hex(0x404050), hex(0x707088)); };
  // The values follow TileRecipe's member order: brick, mover, one-way, glue, wall, reserved, and
  // the pack's special cell (hatch or vortex).
  if (st == PackStyle::Machines) return {machineBrick, machineMover, machineOneWay, machineGlue, wall, reserved, machineHatch};
  return {portalBrick, portalMover, portalOneWay, portalGlue, wall, reserved, portalVortex};
}

// ---------------------------------------------------------------- explosions

Image packExplosion(PackStyle st, int kind) {
  Col base = packBrickColour(st, kind);
  // The seed depends on the style and the kind, so each kind in each pack gets its own scatter of
  // fragments.
  Rng rng(st == PackStyle::Machines ? 3000 + kind : 4000 + kind);
  struct Bit { float ang, speed, size, spin; };
  std::vector<Bit> bits;
  for (int i = 0; i < 12; i++)
    bits.push_back({2 * kPi * (i + rng.range(-0.35f, 0.35f)) / 12, rng.range(0.5f, 1.0f), rng.range(1.0f, 2.0f), rng.range(-4, 4)});
  return explosionStrip([&](Image& fr, int f, float t) {
    if (st == PackStyle::Machines) {
      // A flash, a puff of smoke, and square shards that fall away.
      if (f < 3) fill(fr, [=](float x, float y) { return sdCircle(x, y, 60, 60, 26 + 10.0f * f); }, withAlpha(hex(0xfff4c0), 0.9f - 0.25f * f));
      float smoke = 20 + 30 * t;
      fill(fr, [=](float x, float y) { return sdCircle(x, y, 60, 60 - 10 * t, smoke); }, withAlpha(hex(0x6a6e78), 0.5f * (1 - t)));
      for (const Bit& b : bits) {
        float d = 10 + 48 * b.speed * t;
        // The 40*t*t term adds a fall that speeds up over time.
        float sx = 60 + d * std::cos(b.ang), sy = 60 + d * std::sin(b.ang) + 40 * t * t;
        float sz = 5 * b.size * (1 - 0.5f * t), a = b.spin * t;
        Pts sq;
        for (int k = 0; k < 4; k++) sq.push_back({sx + sz * std::cos(a + kPi / 2 * k), sy + sz * std::sin(a + kPi / 2 * k)});
        // The shard colour flickers light for two frames out of every four. Shards are opaque
        // before frame 12 and then fade by a quarter per frame, reaching 0.25 at f = 15.
        fill(fr, [&](float x, float y) { return sdPolygon(x, y, sq); }, withAlpha(f % 4 < 2 ? lighten(base, 0.3f) : base, f < 12 ? 1.0f : (16 - f) / 4.0f));
      }
    } else {
      // The orb collapses into a point, then throws out a ring of glints.
      if (f < 7) {
        // The radius shrinks from 33 at f = 0 to about 7.3 at f = 6.
        float r = 30 * (1 - f / 7.0f) + 3;
        fill(fr, [=](float x, float y) { return sdCircle(x, y, 60, 60, r); }, withAlpha(lighten(base, 0.5f), 0.95f));
        fill(fr, [=](float x, float y) { return std::fabs(sdCircle(x, y, 60, 60, r + 8)) - 2; }, withAlpha(hex(0xffffff), 0.8f));
      } else {
        // u runs from 0 at f = 7 to 1 at f = 15. It drives the growing ring and the glints flying
        // outwards.
        float u = (f - 7) / 8.0f;
        fill(fr, [=](float x, float y) { return std::fabs(sdCircle(x, y, 60, 60, 8 + 48 * u)) - 4 * (1 - u) - 0.8f; },
             withAlpha(mix(hex(0xffffff), base, u), 1 - u * 0.6f));
        for (const Bit& b : bits) {
          float d = 8 + 50 * b.speed * u;
          float sx = 60 + d * std::cos(b.ang), sy = 60 + d * std::sin(b.ang);
          fill(fr, [=](float x, float y) { return sdPolygon(x, y, star(sx, sy, 7 * b.size * (1 - u * 0.6f), 2, 4, u)); },
               withAlpha(lighten(base, 0.6f), 1 - u * 0.5f));
        }
      }
    }
  });
}

// ---------------------------------------------------------------- cursor

// The cursor wears a colour nothing else in its theme has: magenta in the
// works (lime when it grips), signal yellow among the gates (orange when it
// grips); and corner brackets, a shape no brick, wall or gate uses.
Image packCursor(PackStyle st) {
  const bool m = st == PackStyle::Machines;
  CursorRecipe r;
  r.free = m ? hex(0xff3cf0) : hex(0xfff200);
  r.held = m ? hex(0xa8ff3c) : hex(0xff8a00);
  r.rim = m ? hex(0x1a0018) : hex(0x140c00);
  r.heldArrows = true;
  r.shape = [m](float x, float y, float ox, float in) {
    // ox moves the whole shape sideways and in insets it. Both values come from cursorSheet.
    float d = cornerBrackets(x, y, ox, in, 50, 26, 5);
    if (m) {  // and a tick in the middle of each side: a gauge's sight
      for (int k = 0; k < 4; k++) {
        // k = 0 to 3 gives directions right, left, down and up. Each tick starts 50 - in from (ox
        // + 56, 56) along its direction and runs 12 px back towards that point.
        float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
        float ex = ox + 56 + dx * (50 - in), ey = 56 + dy * (50 - in);
        d = std::min(d, sdSegment(x, y, ex, ey, ex - dx * 12, ey - dy * 12, 4));
      }
    }
    return d;
  };
  return cursorSheet(r);
}

// ---------------------------------------------------------------- board

Image packBoard(PackStyle st, const Image& tiles) {
  bool m = st == PackStyle::Machines;
  Image img(320, 240);
  if (m) {
    // Factory wall: big steel sheets, seams and rivets.
    for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0x3a3f48), hex(0x22262c), (y + x * 0.2f) / 300.0f);
    // Seams run every 64 px across and every 48 px down.
    for (int x = 0; x < 320; x += 64) fillRect(img, x, 0, 2, 240, hex(0x16181c));
    for (int y = 0; y < 240; y += 48) fillRect(img, 0, y, 320, 2, hex(0x16181c));
    for (int y = 8; y < 240; y += 48)
      for (int x = 8; x < 320; x += 32) {
        // Each rivet is one light pixel with a dark pixel below and to the right of it.
        img.blend(x, y, withAlpha(hex(0xc0c8d4), 0.8f));
        img.blend(x + 1, y + 1, withAlpha(hex(0x000000), 0.6f));
      }
  } else {
    // Deep space with a nebula and stars.
    for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0x0c0620), hex(0x1c0c3a), (x * 0.5f + y) / 400.0f);
    Rng rng(91);
    for (int i = 0; i < 30; i++) {
      float cx = rng.range(0, 320), cy = rng.range(0, 240), r = rng.range(8, 30);
      Col c = mix(hex(0xa040c0), hex(0x2080c0), rng.uni());
      // Each range() call is made once per disc, when the fill is called, so a whole disc shares
      // one alpha.
      fill(img, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, withAlpha(c, rng.range(0.05f, 0.12f)));
    }
    for (int i = 0; i < 90; i++) img.blend(rng.irange(0, 319), rng.irange(0, 239), withAlpha(hex(0xffffff), rng.range(0.3f, 1.0f)));
  }
  // The well the bricks live in.
  auto frame = [](float x, float y) { return sdBox(x, y, 200, 120, 115, 115, 4); };
  if (m) hazard(img, frame, hex(0xffc814), hex(0x202028), 6);
  else {
    fill(img, [&](float x, float y) { return frame(x, y) - 3; }, withAlpha(hex(0x8050ff), 0.4f));
    fill(img, frame, [](float, float y) { return gradientV(hex(0x70e0ff), hex(0x8040d0), y, 5, 235); });
    stroke(img, frame, 1.2f, hex(0x08041a));
  }
  // A rivet at each cell's corner, or a glint in some cells.
  if (m) wellCells(img, hex(0x1c1f24), hex(0x24282e), [](Image& im, int cx, int cy) {
    // Cells are 20 px wide and start at (90, 10). The rivet goes on each cell's top-left corner.
    im.blend(90 + cx * 20, 10 + cy * 20, withAlpha(hex(0x5a606a), 0.7f));
  });
  else wellCells(img, hex(0x140c2c), hex(0x1a1036), [](Image& im, int cx, int cy) {
    // (7cx + 3cy) % 5 == 0 puts a glint in about one cell in five, at the cell's centre.
    if ((cx * 7 + cy * 3) % 5 == 0) im.blend(90 + cx * 20 + 10, 10 + cy * 20 + 10, withAlpha(hex(0xc0a0ff), 0.5f));
  });
  // Side panel with recessed boxes for the counters, where the default
  // pack has them.
  Sdf panel = sidePanel(m ? 2.0f : 8.0f);
  fill(img, panel, [m](float, float y) {
    return m ? gradientV(hex(0x5a616c), hex(0x343a44), y, 5, 235) : withAlpha(gradientV(hex(0x2c1a5a), hex(0x10143a), y, 5, 235), 0.92f);
  });
  stroke(img, panel, 1.5f, m ? hex(0x101216) : hex(0x06041a));
  if (m) {
    for (float ry : {12.0f, 228.0f})
      for (float rx : {10.0f, 80.0f}) fill(img, [=](float x, float y) { return sdCircle(x, y, rx, ry, 2.5f); }, hex(0xc8ccd4));
  } else {
    // max(d + 1.2, -d - 2.4) is negative only where d lies between -2.4 and -1.2. This gives a 1.2
    // px band set 1.2 px inside the panel's edge.
    fill(img, [&](float x, float y) { float d = panel(x, y); return std::max(d + 1.2f, -d - 2.4f); }, withAlpha(hex(0x70e0ff), 0.6f));
  }
  if (m) counterBoxes(img, 1, hex(0x0c0e10), hex(0xffc814));
  else counterBoxes(img, 6, hex(0x0a0620), hex(0x8060ff));
  // The emblem at the top: a gear or a vortex, and a legend of the ten kinds.
  Image emblem = shrink(m ? [] { Image g(200, 200);
                                 // The gear is drawn at 3.5 times size in a 200 px image and
                                 // reduced by shrink(…, 4).
                                 fill(g, [](float x, float y) { return machineSymbol(1, 100 + (x - 100) / 3.5f, 100 + (y - 100) / 3.5f, 100, 100) * 3.5f; },
                                      [](float, float y) { return gradientV(hex(0xffe070), hex(0xc07010), y, 20, 180); });
                                 stroke(g, [](float x, float y) { return machineSymbol(1, 100 + (x - 100) / 3.5f, 100 + (y - 100) / 3.5f, 100, 100) * 3.5f; }, 8, hex(0x302008));
                                 return g; }()
                          : [] { Image g(200, 200);
                                 Image v = portalEmblem();
                                 Image big(200, 200);
                                 for (int y = 0; y < 200; y++)
                                   for (int x = 0; x < 200; x++) big.at(x, y) = v.at(std::min(79, x * 80 / 200), std::min(79, y * 80 / 200));
                                 blit(g, big, 0, 0);
                                 return g; }(), 4);
  // Centres the emblem on x = 45.
  blit(img, emblem, 45 - emblem.w / 2, 16);
  kindLegend(img, tiles);
  return img;
}

Image packCountdown(PackStyle st) {
  const bool m = st == PackStyle::Machines;
  return countdownSheet([m](int k) {
    FontStyle f;
    f.file = dejavu(m ? "DejaVuSansMono-Bold.ttf" : "DejaVuSerif-Bold.ttf");
    // k = 0 gets a smaller size, 48, and colours of its own. Every other k gets size 58.
    f.size = k == 0 ? 48 : 58;
    f.top = m ? hex(k == 0 ? 0xfff070 : 0xffe8a0) : hex(k == 0 ? 0xf0d0ff : 0xc0f8ff);
    f.bottom = m ? hex(k == 0 ? 0xff8010 : 0xd06010) : hex(k == 0 ? 0xb040ff : 0x3070ff);
    f.rim = m ? hex(0x14100a) : hex(0x0a0420);
    f.rimRadius = 3;
    return f;
  });
}

Image packIcon(PackStyle st) {
  if (st == PackStyle::Machines)
    return framedIcon([](float, float y) { return mix(hex(0x5a616c), hex(0x2a2e36), y / 32); }, [](Image& img) {
      Image g(128, 128);
      fill(g, [](float x, float y) { return machineSymbol(1, 64 + (x - 64) / 2.4f, 64 + (y - 64) / 2.4f, 64, 64) * 2.4f; },
           [](float, float y) { return gradientV(hex(0xffe070), hex(0xd07010), y, 10, 118); });
      stroke(g, [](float x, float y) { return machineSymbol(1, 64 + (x - 64) / 2.4f, 64 + (y - 64) / 2.4f, 64, 64) * 2.4f; }, 5, hex(0x201000));
      blit(img, shrink(g, 4), 0, 0);
      fillRect(img, 2, 26, 28, 3, hex(0xffc814));
      // A hazard strip 3 px high with dark blocks 2 px wide every 4 px, laid across the bottom of
      // the gear.
      for (int x = 2; x < 30; x += 4) fillRect(img, x, 26, 2, 3, hex(0x202028));
    }, hex(0x08080e));
  return framedIcon([](float, float y) { return mix(hex(0x2a1460), hex(0x0c0628), y / 32); },
                    [](Image& img) { blit(img, shrink(portalEmblem(), 3), 3, 3); }, hex(0x08080e));
}

Image packComplete(PackStyle st) {
  Image big(440, 440);
  if (st == PackStyle::Machines) {
    // A gear scaled 7 times about (220, 190).
    fill(big, [](float x, float y) { return machineSymbol(1, 220 + (x - 220) / 7, 190 + (y - 190) / 7, 220, 190) * 7; },
         [](float x, float y) { return mix(hex(0xfff0a0), hex(0xc07010), std::clamp((x + y - 200) / 400, 0.0f, 1.0f)); });
    stroke(big, [](float x, float y) { return machineSymbol(1, 220 + (x - 220) / 7, 190 + (y - 190) / 7, 220, 190) * 7; }, 10, hex(0x301800));
    // A green tick mark drawn over the gear.
    fill(big, [](float x, float y) { return sdPolygon(x, y, {{180, 190}, {210, 222}, {264, 150}, {280, 166}, {210, 252}, {164, 206}}); }, hex(0x30c040));
  } else {
    Image v = portalEmblem();
    for (int y = 0; y < 360; y++)
      for (int x = 40; x < 400; x++) big.blend(x, y + 10, v.at((x - 40) * 80 / 360, y * 80 / 360));
  }
  FontStyle f = titleFont(16);
  if (st == PackStyle::Portals) {
    f.file = dejavu("DejaVuSerif-Bold.ttf");
    f.top = hex(0xf0e0ff);
    f.bottom = hex(0x9060ff);
  }
  return allClear(big, f);
}

Image packFinished(PackStyle st, const Image& tiles) {
  Image img(320, 240);
  bool m = st == PackStyle::Machines;
  if (m) {
    // The factory at dusk: sky, a skyline of sheds and chimneys, big gears.
    for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0xff9040), hex(0x301848), std::pow(1 - y / 240.0f, 1.3f));
    auto skyline = [](float x, float y) {
      float d = 1e9f;
      // Four sheds, each a box resting on the bottom edge of the picture.
      d = std::min(d, sdBox(x, y, 40, 210, 40, 40));
      d = std::min(d, sdBox(x, y, 120, 200, 36, 50));
      d = std::min(d, sdBox(x, y, 200, 215, 44, 35));
      d = std::min(d, sdBox(x, y, 280, 205, 40, 45));
      // Three chimneys at x = 30, 140 and 268, each running from y = 90 to y = 210.
      for (float cx : {30.0f, 140.0f, 268.0f}) d = std::min(d, sdBox(x, y, cx, 150, 7, 60));
      return d;
    };
    fill(img, skyline, hex(0x18141e));
    Rng rng(5);
    // Twenty lit windows, each 4 × 3 px, placed over the sheds by a constant-seeded Rng.
    for (int i = 0; i < 20; i++) fillRect(img, rng.irange(5, 310), rng.irange(180, 230), 4, 3, hex(0xffd060));
    for (auto g : {std::pair<float, float>{50, 80}, {270, 96}}) {
      // Maps the gear symbol's centre (40, 40) onto g and enlarges it 1.4 times.
      fill(img, [=](float x, float y) { return machineSymbol(1, 40 + (x - g.first) / 1.4f, 40 + (y - g.second) / 1.4f, 40, 40) * 1.4f; },
           withAlpha(hex(0x202028), 0.85f));
    }
  } else {
    for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++) img.at(x, y) = mix(hex(0x1a0840), hex(0x040214), y / 240.0f);
    Rng rng(9);
    for (int i = 0; i < 140; i++) img.blend(rng.irange(0, 319), rng.irange(0, 239), withAlpha(hex(0xffffff), rng.range(0.3f, 1.0f)));
    // The gate sits between the words and the row of kinds, clear of the
    // "Press B" the game writes along the bottom.
    Image v = portalEmblem();
    Image big(128, 128);
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++) big.at(x, y) = v.at(x * 80 / 128, y * 80 / 128);
    // The enlarged gate covers x from 96 to 223 and y from 72 to 199.
    blit(img, big, 96, 72);
  }
  FontStyle f = titleFont(26);
  if (!m) {
    f.file = dejavu("DejaVuSerif-Bold.ttf");
    f.top = hex(0xf0e0ff);
    f.bottom = hex(0x9060ff);
    f.rim = hex(0x0a0420);
  }
  // The ten kinds in a row, each in its own tile, under the words.
  finishedWords(img, tiles, m ? 116 : 202, m ? "Machines mastered!" : "Every gate crossed!", f,
                m ? "Every lift, belt and magnet obeys you.\nThe works are quiet now."
                  : "You walked every gate and came back.\nThe portals close behind you.");
  return img;
}

}  // namespace

PackArt makePackTheme(const Ctx& c, PackStyle st) {
  PackRecipe r;
  r.dir = st == PackStyle::Machines ? kMachinesPack : kPortalsPack;
  const TileRecipe tiles = packTiles(st);
  // The tile strip and the wall sheet are built here. The other recipe members are lambdas that
  // capture only st, for writePackLook to call.
  r.tiles = tileStrip([&](int i) { return tileLarge(tiles, i); });
  r.walls = wallSheet([st](int s) { return packWallLarge(st, s); });
  r.explosion = [st](int kind) { return packExplosion(st, kind); };
  r.cursor = [st] { return packCursor(st); };
  r.board = [st](const Image& t) { return packBoard(st, t); };
  r.countdown = [st] { return packCountdown(st); };
  r.icon = [st] { return packIcon(st); };
  r.complete = [st] { return packComplete(st); };
  r.finished = [st](const Image& t) { return packFinished(st, t); };
  return writePackLook(c, r);
}

}  // namespace ag
