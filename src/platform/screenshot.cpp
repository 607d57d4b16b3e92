// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenshot.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct fileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// libpng keeps its two structs together; this owns both.
struct pngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  pngWriter() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png) info = png_create_info_struct(png);
  }
  ~pngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
  pngWriter(const pngWriter&) = delete;
  pngWriter& operator=(const pngWriter&) = delete;
};

// Reads the surface into tightly packed RGB rows before libpng runs, so that
// nothing owned is skipped by its longjmp error path.
std::vector<png_byte> toRgb(SDL_Surface* s) {
  std::vector<png_byte> rgb(static_cast<size_t>(s->w) * s->h * 3);
  bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * bpp;
      Uint32 pixel = 0;
      switch (bpp) {
        case 1: pixel = *p; break;
        case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
        case 3:
          pixel = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16)
                                                  : (p[0] << 16 | p[1] << 8 | p[2]);
          break;
        default: pixel = *reinterpret_cast<const Uint32*>(p); break;
      }
      png_byte* o = &rgb[(static_cast<size_t>(y) * s->w + x) * 3];
      SDL_GetRGB(pixel, s->format, &o[0], &o[1], &o[2]);
    }
  }
  if (locked) SDL_UnlockSurface(s);
  return rgb;
}

bool writePng(FILE* f, int w, int h, std::vector<png_byte>& rgb) {
  pngWriter wr;
  if (!wr.png || !wr.info) return false;
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) rows[y] = &rgb[static_cast<size_t>(y) * w * 3];
  if (setjmp(png_jmpbuf(wr.png))) return false;
  png_init_io(wr.png, f);
  png_set_IHDR(wr.png, wr.info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(wr.png, wr.info);
  png_write_image(wr.png, rows.data());
  png_write_end(wr.png, nullptr);
  return true;
}
}  // namespace

int screenshotSave(SDL_Surface* surface, const std::string& path) {
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    std::printf("screenshotSave(); Nothing to save for %s\n", path.c_str());
    return 0;
  }
  std::vector<png_byte> rgb = toRgb(surface);
  std::unique_ptr<FILE, fileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    std::printf("screenshotSave(); Couldn't write %s\n", path.c_str());
    return 0;
  }
  bool ok = writePng(f.get(), surface->w, surface->h, rgb);
  if (std::fclose(f.release()) != 0) ok = false;
  if (!ok) {
    std::printf("screenshotSave(); Couldn't write %s\n", path.c_str());
    std::remove(path.c_str());
    return 0;
  }
  return 1;
}
