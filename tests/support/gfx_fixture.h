// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers of the drawing tests: a real 320x240x16 video mode under
// SDL's dummy driver (needed for display-format conversion), plain 16-bit
// surfaces, PNG fixtures written by the tests themselves, and a scratch
// directory per test.

#include <SDL.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/sprite.h"
#include "platform/ticks.h"

namespace gfxtest {

// Makes getTicks() report ms for the frames that follow.
inline void frameLength(int ms) {
  ticksSetMode(CLOCK_FIXED);
  frameStart();
  ticksAdvance(ms);
  frameStart();
}

// The screen, opened once per process.
inline SDL_Surface* screen() {
  static SDL_Surface* scr = [] {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_putenv(const_cast<char*>("SDL_VIDEODRIVER=dummy"));
    SDL_Init(SDL_INIT_VIDEO);
    return SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
  }();
  return scr;
}

inline uint16_t rgb(int r, int g, int b) {
  return static_cast<uint16_t>(SDL_MapRGB(screen()->format, static_cast<Uint8>(r),
                                          static_cast<Uint8>(g), static_cast<Uint8>(b)));
}

// A 16-bit 5-6-5 software surface.
inline SurfacePtr makeSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0));
}

inline uint16_t at(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}
inline void put(SDL_Surface* s, int x, int y, uint16_t c) {
  *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2) = c;
}
inline void fill(SDL_Surface* s, int x, int y, int w, int h, uint16_t c) {
  SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
             static_cast<Uint16>(h)};
  SDL_FillRect(s, &r, c);
}
inline void clear(SDL_Surface* s) { SDL_FillRect(s, nullptr, 0); }

inline constexpr uint16_t CYAN = 0x07FF;

// Writes a 16-bit 5-6-5 surface as an 8-bit RGB PNG. Channel values are
// widened so that cyan comes back as (0, 255, 255).
inline bool savePng(SDL_Surface* s, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(s->w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      uint16_t p = at(s, x, y);
      int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      row[x * 3 + 0] = static_cast<png_byte>((r << 3) | (r >> 2));
      row[x * 3 + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[x * 3 + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// A fresh directory, removed with everything in it at the end of the test.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/tavrick-gfx-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  void mkdirs(const std::string& rel) const { std::filesystem::create_directories(path + "/" + rel); }
};

// Runs the test body from inside a directory (the asset lookup uses relative
// paths), and returns to the previous one afterwards.
struct ChangeDir {
  std::filesystem::path old;
  explicit ChangeDir(const std::string& to) : old(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~ChangeDir() {
    std::error_code ec;
    std::filesystem::current_path(old, ec);
  }
};

}  // namespace gfxtest
