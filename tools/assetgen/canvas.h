// SPDX-License-Identifier: GPL-3.0-or-later
// Float RGBA canvas with anti-aliased shape drawing by signed distance.
// Everything the game shows is drawn here and then quantised to the
// 16-bit screen format before it is written.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct Col {
  float r = 0, g = 0, b = 0, a = 0;
};

Col rgb(int r, int g, int b, float a = 1.0f);
Col hex(uint32_t rgb24, float a = 1.0f);
Col mix(Col a, Col b, float t);
Col lighten(Col c, float t);  // toward white
Col darken(Col c, float t);   // toward black
Col withAlpha(Col c, float a);

struct Image {
  int w = 0, h = 0;
  // Pixels per drawing unit for fill and stroke: a picture drawn in the
  // 80-unit tile space comes out sharp at any size (the desktop icons).
  float scale = 1.0f;
  std::vector<Col> px;
  Image() = default;
  Image(int w_, int h_, Col fill = Col{});
  Col& at(int x, int y) { return px[size_t(y) * w + x]; }
  const Col& at(int x, int y) const { return px[size_t(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  void blend(int x, int y, Col c);  // source-over, c.a is coverage * opacity
};

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Col(float x, float y)>;

// Signed distances: negative inside.
float sdCircle(float x, float y, float cx, float cy, float r);
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius = 0);
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float sdPolygon(float x, float y, const std::vector<std::pair<float, float>>& pts);

// Draws the shape with one-pixel anti-aliasing, clipped to the image.
void fill(Image& img, const Sdf& sdf, const Paint& paint);
void fill(Image& img, const Sdf& sdf, Col c);
// A ring of the given width along the shape's edge, inside it.
void stroke(Image& img, const Sdf& sdf, float width, Col c);

void fillRect(Image& img, int x, int y, int w, int h, Col c);
void blit(Image& dst, const Image& src, int dx, int dy);
void blitRegion(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy);
// Box-filtered reduction by an integer factor (transparent pixels do not
// bleed into opaque ones).
Image shrink(const Image& src, int factor);
// A dark rim around every opaque pixel, for shapes drawn over any background.
void outline(Image& img, Col c, int radius, float threshold = 0.5f);
// Soft drop shadow: darkens pixels below/right of opaque ones.
Image shadowOf(const Image& src, Col c, int dx, int dy);

// Little deterministic generator; the standard distributions differ between
// library versions, so the assets use this one.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint32_t next();
  float uni();                      // [0, 1)
  float range(float a, float b);
  int irange(int a, int b);         // [a, b]
};

}  // namespace ag
