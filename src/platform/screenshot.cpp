// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenshot.h"

#ifdef TAVRICK_PNG_STB
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#else
#include <png.h>
#endif

#include "platform/surface.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {
#ifdef TAVRICK_PNG_STB
using png_byte = unsigned char;
#endif

// Closes the file if the holder still owns it; screenshotSave releases it before its own fclose,
// so that the close's result can be checked and the file is never closed twice.
struct fileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Reads the surface into tightly packed RGB rows before libpng runs, so that
// nothing owned is skipped by its longjmp error path.
std::vector<png_byte> toRgb(const Surface* s) {
  // Three bytes a pixel with no row padding; for example, 320x240 gives 230400 bytes, and widening
  // to size_t before multiplying keeps large sizes from overflowing int.
  std::vector<png_byte> rgb(static_cast<size_t>(s->w) * s->h * 3);
  for (int y = 0; y < s->h; ++y) {
    const uint16_t* row = s->row(y);
    png_byte* o = &rgb[static_cast<size_t>(y) * s->w * 3];
    for (int x = 0; x < s->w; ++x, o += 3) unmapRGB(row[x], o[0], o[1], o[2]);
  }
  return rgb;
}

#ifdef TAVRICK_PNG_STB
// The browser build has no libpng: stb's writer makes the same picture
// (8-bit RGB, not interlaced), compressed its own way.
bool writePng(FILE* f, int w, int h, std::vector<png_byte>& rgb) {
  bool ok = true;
  // stb cannot see a failed write, so any short fwrite clears ok through the context pair, and the
  // save still fails.
  auto put = [](void* ctx, void* data, int size) {
    auto* state = static_cast<std::pair<FILE*, bool*>*>(ctx);
    if (std::fwrite(data, 1, static_cast<size_t>(size), state->first) != static_cast<size_t>(size))
      *state->second = false;
  };
  std::pair<FILE*, bool*> state{f, &ok};
  // The stride is w*3 because toRgb packs its rows with no padding.
  if (!stbi_write_png_to_func(put, &state, w, h, 3, rgb.data(), w * 3)) return false;
  return ok;
}
#else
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

bool writePng(FILE* f, int w, int h, std::vector<png_byte>& rgb) {
  pngWriter wr;
  if (!wr.png || !wr.info) return false;
  // Every owned object is built before setjmp; a libpng error longjmps back to the next line,
  // which returns false, and nothing allocated afterwards is left behind.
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
#endif
}  // namespace

int screenshotSave(Surface* surface, const std::string& path) {
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    std::printf("screenshotSave(); Nothing to save for %s\n", path.c_str());
    // Returns 0 on any failure and 1 on success; each failure prints its own message.
    return 0;
  }
  std::vector<png_byte> rgb = toRgb(surface);
  std::unique_ptr<FILE, fileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    std::printf("screenshotSave(); Couldn't write %s\n", path.c_str());
    return 0;
  }
  bool ok = writePng(f.get(), surface->w, surface->h, rgb);
  // Buffered data may only fail to reach the disk at close, so a failed fclose fails the save.
  if (std::fclose(f.release()) != 0) ok = false;
  if (!ok) {
    std::printf("screenshotSave(); Couldn't write %s\n", path.c_str());
    // Removes the partly written file, so no broken picture is left under that name.
    std::remove(path.c_str());
    return 0;
  }
  return 1;
}
