// SPDX-License-Identifier: GPL-3.0-or-later
#include "png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ag {
namespace {

// Ordered-dither thresholds, read at [y & 3][x & 3]; an entry n becomes the rounding offset (n +
// 0.5) / 16, so 0 gives 0.03125 and 15 gives 0.96875.
const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A pixel as the screen stores it: red and blue in 0..31, green in 0..63, or key set for a
// transparent pixel.
struct Px565 {
  int r, g, b;
  bool key;
};

// Rounds a drawn colour to 5-6-5 for pixel (x, y); only OpaqueDither uses the position.
Px565 toScreen(const Col& c0, int x, int y, Png mode) {
  if (mode == Png::Keyed && c0.a < 0.5f) return {0, 63, 31, true};
  Col c = c0;
  // Non-keyed modes composite partial alpha over black by scaling the colour by it.
  if (mode != Png::Keyed && c.a < 1) c = Col{c.r * c.a, c.g * c.a, c.b * c.a, 1};
  // Without dithering the offset is 0.5, plain rounding: 0.5 * 31 + 0.5 gives 16.
  float d = mode == Png::OpaqueDither ? (kBayer[y & 3][x & 3] + 0.5f) / 16.0f : 0.5f;
  auto q = [d](float v, int max) {
    int i = int(std::floor(v * max + d));
    // Clamped, so colours outside 0..1 land on 0 or the maximum.
    return i < 0 ? 0 : i > max ? max : i;
  };
  Px565 p{q(c.r, 31), q(c.g, 63), q(c.b, 31), false};
  // Only the transparent pixels may carry the key colour.
  if (p.r == 0 && p.g == 63 && p.b == 31) p.b = 30;
  return p;
}

// Widens 5 and 6 bits to 8 by repeating the top bits: 31 and 63 both become 255, and 0 stays 0.
uint8_t expand5(int v) { return uint8_t((v << 3) | (v >> 2)); }
uint8_t expand6(int v) { return uint8_t((v << 2) | (v >> 4)); }

// Lets unique_ptr close the file on every exit, thrown ones included.
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};

// The picture as the file's rows of bytes: RGB after the screen's
// quantisation, or RGBA as drawn. Kept out of writePng, whose setjmp would
// otherwise clobber the locals of this loop.
std::vector<uint8_t> pixelBytes(const Image& img, Png mode) {
  const bool rgba = mode == Png::Rgba;
  const int channels = rgba ? 4 : 3;
  std::vector<uint8_t> rows(size_t(img.w) * img.h * channels);
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      uint8_t* o = &rows[(size_t(y) * img.w + x) * channels];
      if (rgba) {
        const Col& c = img.at(x, y);
        o[0] = byte(c.r);
        o[1] = byte(c.g);
        o[2] = byte(c.b);
        o[3] = byte(c.a);
        continue;
      }
      Px565 q = toScreen(img.at(x, y), x, y, mode);
      o[0] = expand5(q.r);
      o[1] = expand6(q.g);
      o[2] = expand5(q.b);
    }
  return rows;
}

}  // namespace

Image quantise(const Image& img, Png mode) {
  Image out(img.w, img.h);
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      Px565 p = toScreen(img.at(x, y), x, y, mode);
      // Keyed pixels are skipped and keep what a new Image holds.
      if (p.key) continue;
      out.at(x, y) = Col{expand5(p.r) / 255.0f, expand6(p.g) / 255.0f, expand5(p.b) / 255.0f, 1};
    }
  return out;
}

void writePng(const std::string& path, const Image& img, Png mode) {
  std::filesystem::path p(path);
  // The directories are made first, so fopen can open a path whose folders do not exist yet.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw std::runtime_error("libpng init failed");
  const bool rgba = mode == Png::Rgba;
  const int channels = rgba ? 4 : 3;
  std::vector<uint8_t> rows = pixelBytes(img, mode);
  // libpng takes one pointer per row into the packed bytes.
  std::vector<png_bytep> rowPtrs(img.h);
  for (int y = 0; y < img.h; y++) rowPtrs[y] = &rows[size_t(y) * img.w * channels];
  // libpng reports errors by jumping back here; the structs are freed, the failure becomes an
  // exception and the FILE closes as it unwinds.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, img.w, img.h, 8, rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rowPtrs.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace ag
