// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace ag {

// Takes channels in 0..255 and stores them in 0..1; alpha is already 0..1.
Col rgb(int r, int g, int b, float a) { return Col{r / 255.0f, g / 255.0f, b / 255.0f, a}; }
// Reads 0xRRGGBB, so 0xff8000 gives r 1, g about 0.502, b 0.
Col hex(uint32_t v, float a) { return rgb(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255), a); }
// Works per channel, alpha included: t = 0 gives a and t = 1 gives b.
Col mix(Col a, Col b, float t) {
  return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Col lighten(Col c, float t) { return Col{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Col darken(Col c, float t) { return Col{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Col withAlpha(Col c, float a) { c.a = a; return c; }

Image::Image(int w_, int h_, Col fill) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}

// Draws over with straight (not premultiplied) colours, with source alpha capped at 1. For
// example, white at alpha 0.5 over opaque black gives alpha 1 and r 0.5. Off-image points and
// invisible colours are ignored.
void Image::blend(int x, int y, Col c) {
  if (!inside(x, y) || c.a <= 0) return;
  Col& d = at(x, y);
  float a = std::min(1.0f, c.a);
  float outA = a + d.a * (1 - a);
  if (outA <= 0) { d = Col{}; return; }
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Shrinks the box by radius, measures to it and then subtracts radius, which rounds the corners.
// The result is negative inside and zero on the edge.
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by, float hw) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // A zero-length segment measures from a, giving a circle of radius hw.
  float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - hw;
}

// Takes the distance to the nearest edge, and the sign flips each time an edge crosses the point's
// row, so inside is negative. v must hold at least one vertex.
float sdPolygon(float x, float y, const std::vector<std::pair<float, float>>& v) {
  size_t n = v.size();
  float d = (x - v[0].first) * (x - v[0].first) + (y - v[0].second) * (y - v[0].second);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
    float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
    float wx = x - v[i].first, wy = y - v[i].second;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

void fill(Image& img, const Sdf& sdf, const Paint& paint) {
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      float fx = (x + 0.5f) / img.scale, fy = (y + 0.5f) / img.scale;
      // Distance is in layout units, so multiplying by scale gives pixels. A pixel centre on the
      // edge gets coverage 0.5, one half a pixel inside gets full coverage, and one half a pixel
      // outside gets none.
      float cov = std::clamp(0.5f - sdf(fx, fy) * img.scale, 0.0f, 1.0f);
      if (cov <= 0) continue;
      Col c = paint(fx, fy);
      c.a *= cov;
      img.blend(x, y, c);
    }
}

void fill(Image& img, const Sdf& sdf, Col c) {
  fill(img, sdf, [c](float, float) { return c; });
}

void stroke(Image& img, const Sdf& sdf, float width, Col c) {
  // max(d, -d - width) is negative only where -width < d < 0, giving a band of that width just
  // inside the shape's edge.
  fill(img, [&](float x, float y) { float d = sdf(x, y); return std::max(d, -d - width); }, c);
}

// Overwrites pixels instead of blending, clipped to the image.
void fillRect(Image& img, int x0, int y0, int w, int h, Col c) {
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      if (img.inside(x, y)) img.at(x, y) = c;
}

void blit(Image& dst, const Image& src, int dx, int dy) { blitRegion(dst, src, 0, 0, src.w, src.h, dx, dy); }

// Skips source points outside src, and blend drops destination points outside dst.
void blitRegion(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (src.inside(sx + x, sy + y)) dst.blend(dx + x, dy + y, src.at(sx + x, sy + y));
}

// Averages each f-by-f block, weighting colour by alpha so transparent pixels do not darken edges.
// Rows and columns beyond a multiple of f are dropped, and fully transparent blocks keep the new
// image's fill.
Image shrink(const Image& src, int f) {
  Image out(src.w / f, src.h / f);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < f; j++)
        for (int i = 0; i < f; i++) {
          const Col& c = src.at(x * f + i, y * f + j);
          r += c.r * c.a; g += c.g * c.a; b += c.b * c.a; a += c.a;
        }
      if (a > 0) out.at(x, y) = Col{r / a, g / a, b / a, a / float(f * f)};
    }
  return out;
}

// Reads from a copy so the rim just painted does not widen itself. The neighbourhood test i*i +
// j*j <= r*r + r gives a slightly fuller disc than r*r alone.
void outline(Image& img, Col c, int radius, float threshold) {
  Image src = img;
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      if (src.at(x, y).a >= threshold) continue;
      bool near = false;
      for (int j = -radius; j <= radius && !near; j++)
        for (int i = -radius; i <= radius && !near; i++) {
          if (i * i + j * j > radius * radius + radius) continue;
          if (src.inside(x + i, y + j) && src.at(x + i, y + j).a >= threshold) near = true;
        }
      if (near) {
        Col under = src.at(x, y);
        Col o = c;
        // What was faintly there (an anti-aliased fringe) melts into the rim.
        if (under.a > 0) o = mix(c, withAlpha(under, 1), under.a * 0.5f);
        o.a = 1;
        img.at(x, y) = o;
      }
    }
}

Image shadowOf(const Image& src, Col c, int dx, int dy) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; y++)
    for (int x = 0; x < src.w; x++) {
      int sx = x - dx, sy = y - dy;
      // The copy moves by (dx, dy), and its alpha is the source's times c's.
      if (src.inside(sx, sy) && src.at(sx, sy).a > 0) out.at(x, y) = withAlpha(c, src.at(sx, sy).a * c.a);
    }
  return out;
}

uint32_t Rng::next() {
  s ^= s << 13; s ^= s >> 7; s ^= s << 17;
  // Shifts a 64-bit state and returns its high 32 bits. Its zero state stays zero.
  return uint32_t(s >> 32);
}
// Uses the top 24 bits over 2^24, giving values in [0, 1).
float Rng::uni() { return float(next() >> 8) / 16777216.0f; }
float Rng::range(float a, float b) { return a + (b - a) * uni(); }
// Includes both ends: irange(1, 6) gives 1 to 6.
int Rng::irange(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }

}  // namespace ag
