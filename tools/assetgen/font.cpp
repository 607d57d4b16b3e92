// SPDX-License-Identifier: GPL-3.0-or-later
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ag {
namespace {

// Owns the FreeType library and keeps each opened face by file path for the life of the process;
// the destructor frees every cached face before the library that made them.
struct Lib {
  FT_Library lib = nullptr;
  std::map<std::string, FT_Face> faces;
  Lib() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType init failed");
  }
  ~Lib() {
    for (auto& f : faces) FT_Done_Face(f.second);
    FT_Done_FreeType(lib);
  }
  // Opens a font file only on first request and hands back the same face after that; a file that
  // cannot be opened throws, so callers never see a null face.
  FT_Face face(const std::string& file) {
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &f)) throw std::runtime_error("cannot open font " + file);
    faces[file] = f;
    return f;
  }
};

// A function-local static, so FreeType starts on first use and shuts down at program exit.
Lib& lib() {
  static Lib l;
  return l;
}

// Coverage (0..1) of one rendered glyph and where it sits.
struct Glyph {
  // left and top place the bitmap relative to the pen position and the baseline; advance is the
  // pen step in whole pixels.
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<float> cov;
};

// Size and transform are set on the shared cached face on every call, because other callers may
// have changed them; condense becomes a 16.16 fixed x scale, e.g. 0.85 gives 55705.
Glyph renderGlyph(const FontStyle& st, unsigned code) {
  FT_Face f = lib().face(st.file);
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.size));
  FT_Matrix m{FT_Fixed(st.condense * 65536), 0, 0, 0x10000};
  FT_Set_Transform(f, &m, nullptr);
  FT_Int32 flags = FT_LOAD_RENDER | (st.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  if (FT_Load_Char(f, code, flags)) throw std::runtime_error("glyph missing");
  FT_GlyphSlot g = f->glyph;
  Glyph out;
  out.w = int(g->bitmap.width);
  out.h = int(g->bitmap.rows);
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  // The advance is in 26.6 fixed point; adding 32 before the shift rounds to nearest, so 448 (7.0
  // px) gives 7 and 480 (7.5 px) gives 8.
  out.advance = int((g->advance.x + 32) >> 6);
  out.cov.resize(size_t(out.w) * out.h);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) {
      const unsigned char* row = g->bitmap.buffer + y * g->bitmap.pitch;
      // Mono bitmaps pack eight pixels per byte, most significant bit first: x = 10 reads byte 1,
      // bit 5. Grey bitmaps hold one byte per pixel.
      float v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) : row[x] / 255.0f;
      out.cov[size_t(y) * out.w + x] = v;
    }
  return out;
}

// Paints a coverage mask with the gradient and a rim; gy0/gy1 give the rows
// over which the gradient runs.
Image paintMask(const std::vector<float>& cov, int w, int h, const FontStyle& st, float gy0, float gy1,
                 const std::vector<int>* owner = nullptr, const std::vector<std::pair<Col, Col>>* colours = nullptr) {
  Image img(w, h);
  int r = st.rimRadius;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float rim = 0;
      for (int j = -r; j <= r; j++)
        for (int i = -r; i <= r; i++) {
          // Keeps the rim roughly round: r = 1 accepts i²+j² up to 2, the full 3x3; r = 2 accepts
          // up to 6, so (2,1) counts but (2,2) does not.
          if (r > 0 && i * i + j * j > r * r + (r > 1 ? r : 1)) continue;
          int xx = x + i, yy = y + j;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          rim = std::max(rim, cov[size_t(yy) * w + xx]);
        }
      float c = cov[size_t(y) * w + x];
      // t runs from 0 at row gy0 to 1 at gy1, measured at pixel centres; the divisor is at least 1
      // so equal rows cannot divide by zero.
      float t = std::clamp((y + 0.5f - gy0) / std::max(1.0f, gy1 - gy0), 0.0f, 1.0f);
      Col top = st.top, bottom = st.bottom;
      if (owner && colours && !colours->empty()) {
        int o = (*owner)[size_t(y) * w + x];
        if (o >= 0) {
          // The modulo cycles the colour pairs when a line has more glyphs than pairs.
          top = (*colours)[size_t(o) % colours->size()].first;
          bottom = (*colours)[size_t(o) % colours->size()].second;
        }
      }
      Col fillc = mix(top, bottom, t);
      // Neighbour coverage is boosted by 1.6, so a half-covered neighbour already gives a rim of
      // alpha 0.8.
      Col px = withAlpha(st.rim, r > 0 ? std::min(1.0f, rim * 1.6f) : 0.0f);
      if (c > 0) {
        Col body = withAlpha(fillc, 1);
        // With a rim, partial coverage blends rim into body; without one, the body colour fades
        // out by coverage alone.
        px = px.a > 0 ? mix(withAlpha(st.rim, 1), body, c) : withAlpha(body, c);
        px.a = std::max(px.a, r > 0 ? std::min(1.0f, rim * 1.6f) : c);
      }
      img.at(x, y) = px;
    }
  return img;
}

}  // namespace

std::string dejavu(const std::string& file) { return "/usr/share/fonts/truetype/dejavu/" + file; }

Image fontSheet(const FontStyle& st, int cw, int ch, int baseline, bool colonForSemicolon) {
  // Sixteen cells per row, six rows; k runs 1 to 90, codes 33 to 122, so cell 0 (the space) stays
  // transparent.
  Image sheet(cw * 16, ch * 6);
  FT_Face f = lib().face(st.file);
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.size));
  int capTop = baseline - int(std::lround(f->size->metrics.ascender / 64.0 * 0.73 / 0.93));
  for (int k = 1; k < 91; k++) {
    unsigned code = 32 + k;
    if (colonForSemicolon && code == ';') code = ':';
    Glyph g = renderGlyph(st, code);
    std::vector<float> cov(size_t(cw) * ch, 0.0f);
    // Centres the advance box in the cell: cw 12, advance 8, left 1 gives ox 3.
    int ox = (cw - g.advance) / 2 + g.left;
    int oy = baseline - g.top;
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++) {
        int cx = ox + x, cy = oy + y;
        if (cx < 0 || cy < 0 || cx >= cw || cy >= ch) continue;
        cov[size_t(cy) * cw + cx] = std::max(cov[size_t(cy) * cw + cx], g.cov[size_t(y) * g.w + x]);
      }
    Image cell = paintMask(cov, cw, ch, st, float(capTop), float(baseline));
    for (int y = 0; y < ch; y++)
      for (int x = 0; x < cw; x++) sheet.at((k % 16) * cw + x, (k / 16) * ch + y) = cell.at(x, y);
  }
  return sheet;
}

namespace {
struct Laid {
  std::vector<float> cov;
  std::vector<int> owner;  // which glyph covers the pixel most
  int w = 0, h = 0, baseline = 0;
};

// Each byte of text is rendered as its own code point; rimRadius + 1 pixels of padding on every
// side leave room for the rim.
Laid layLine(const std::string& text, const FontStyle& st) {
  FT_Face f = lib().face(st.file);
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.size));
  int asc = int(std::ceil(f->size->metrics.ascender / 64.0));
  int desc = int(std::ceil(-f->size->metrics.descender / 64.0));
  std::vector<Glyph> gs;
  int width = 0;
  for (unsigned char c : text) {
    gs.push_back(renderGlyph(st, c));
    width += gs.back().advance;
  }
  int pad = st.rimRadius + 1;
  Laid l;
  l.w = width + 2 * pad + 2;
  l.h = asc + desc + 2 * pad;
  l.baseline = pad + asc;
  l.cov.assign(size_t(l.w) * l.h, 0.0f);
  l.owner.assign(size_t(l.w) * l.h, -1);
  std::vector<float> best(size_t(l.w) * l.h, 0.0f);
  int pen = pad;
  int index = -1;
  for (const Glyph& g : gs) {
    index++;
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++) {
        int cx = pen + g.left + x, cy = l.baseline - g.top + y;
        if (cx < 0 || cy < 0 || cx >= l.w || cy >= l.h) continue;
        size_t at = size_t(cy) * l.w + cx;
        float v = g.cov[size_t(y) * g.w + x];
        // Where glyphs overlap, coverage is summed and capped at 1; the owner is the glyph
        // covering the pixel most, and ties keep the earlier glyph.
        l.cov[at] = std::min(1.0f, l.cov[at] + v);
        if (v > best[at]) { best[at] = v; l.owner[at] = index; }
      }
    pen += g.advance;
  }
  return l;
}
}  // namespace

// Returns the padded layout width, which can be wider than the cropped image textLine returns.
int textWidth(const std::string& text, const FontStyle& st) {
  Laid l = layLine(text, st);
  return l.w;
}

Image textLine(const std::string& text, const FontStyle& st) { return textLineColoured(text, st, {}); }

Image textLineColoured(const std::string& text, const FontStyle& st, const std::vector<std::pair<Col, Col>>& colours) {
  Laid l = layLine(text, st);
  // The rim takes the colour of the nearest glyph too, so spread the owners.
  for (int pass = 0; pass < st.rimRadius + 1; pass++) {
    std::vector<int> o = l.owner;
    for (int y = 0; y < l.h; y++)
      for (int x = 0; x < l.w; x++) {
        // Each pass grows owned pixels one step into unowned neighbours; reading from the snapshot
        // o keeps a pass independent of scan order.
        if (o[size_t(y) * l.w + x] >= 0) continue;
        for (int j = -1; j <= 1; j++)
          for (int i = -1; i <= 1; i++) {
            int xx = x + i, yy = y + j;
            if (xx >= 0 && yy >= 0 && xx < l.w && yy < l.h && o[size_t(yy) * l.w + xx] >= 0)
              l.owner[size_t(y) * l.w + x] = o[size_t(yy) * l.w + xx];
          }
      }
  }
  FT_Face f = lib().face(st.file);
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.size));
  // The gradient spans from an estimated cap height, 0.78 of the ascender, down to the baseline.
  float cap = float(f->size->metrics.ascender / 64.0 * 0.78);
  Image img = paintMask(l.cov, l.w, l.h, st, l.baseline - cap, float(l.baseline), &l.owner, &colours);
  // Crop to the painted box.
  int x0 = l.w, x1 = -1, y0 = l.h, y1 = -1;
  for (int y = 0; y < l.h; y++)
    for (int x = 0; x < l.w; x++)
      if (img.at(x, y).a > 0.01f) {
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
      }
  // Text with nothing visible yields a 1x1 transparent image.
  if (x1 < 0) return Image(1, 1);
  // Only the width is cropped; the full height is kept so the baseline sits on the same row for
  // every line.
  Image out(x1 - x0 + 1, l.h);
  blitRegion(out, img, x0, 0, out.w, l.h, 0, 0);
  return out;
}

// Lines are split on '\n'; an empty line draws nothing but still moves later lines down, and a
// lineStep of 0 draws every line at the same y.
void drawText(Image& dst, const std::string& text, const FontStyle& st, int x, int y, bool centred, int lineStep) {
  size_t start = 0;
  int line = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!part.empty()) {
      Image t = textLine(part, st);
      blit(dst, t, centred ? x - t.w / 2 : x, y + line * lineStep);
    }
    line++;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

}  // namespace ag
