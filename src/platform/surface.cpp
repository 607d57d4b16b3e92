// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

// The row length in bytes is rounded up to a multiple of 4. For example, width 3 gives 6 bytes,
// and (6 + 3) & ~3 = 8. store_ then holds pitch / 2 slots per row; the vector zero-fills them,
// which is why a new picture is black. store_ is declared after pitch, so pitch is already set
// when store_ is sized.
Surface::Surface(int width, int height)
    : w(width), h(height), pitch((width * 2 + 3) & ~3), store_(static_cast<size_t>(pitch / 2) * height) {
  // pixels points into store_. Copying is deleted, so this pointer cannot end up shared by two
  // Surfaces.
  pixels = store_.data();
}

SurfacePtr makeSurface(int w, int h) {
  // A side past 16 bits could not be blitted to by a rectangle anyway.
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return nullptr;
  // A very large picture can make the allocation throw; catching it turns that into the null
  // result callers already test for.
  try {
    return std::make_unique<Surface>(w, h);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void unmapRGB(uint16_t px, uint8_t& r, uint8_t& g, uint8_t& b) {
  // Each field is scaled by 255 over its largest value. For example, a red field of 16 gives 16 *
  // 255 / 31 = 131, and full fields of 31 and 63 both give 255.
  r = static_cast<uint8_t>((px >> 11) * 255 / 31);
  g = static_cast<uint8_t>(((px >> 5) & 63) * 255 / 63);
  b = static_cast<uint8_t>((px & 31) * 255 / 31);
}

void setColorKey(Surface* s, bool on) {
  if (s) s->keyed = on;
}

bool containsColorKey(const Surface* s) {
  if (!s) return false;
  // The scan goes row by row through row(), because the padding past w in each row is not pixels.
  for (int y = 0; y < s->h; ++y) {
    const uint16_t* p = s->row(y);
    if (std::find(p, p + s->w, COLOR_KEY) != p + s->w) return true;
  }
  return false;
}

int blitSurface(const Surface* src, const SDL_Rect* srcRect, Surface* dst, SDL_Rect* dstRect) {
  if (!src || !dst) return -1;
  int sx = 0, sy = 0, w = src->w, h = src->h;
  int dx = dstRect ? dstRect->x : 0, dy = dstRect ? dstRect->y : 0;
  if (srcRect) {
    // A source rectangle hanging off the picture's top or left moves the
    // part that remains as far right or down as it hangs over.
    sx = srcRect->x;
    sy = srcRect->y;
    w = srcRect->w;
    h = srcRect->h;
    if (sx < 0) {
      w += sx;
      dx -= sx;
      sx = 0;
    }
    if (sy < 0) {
      h += sy;
      dy -= sy;
      sy = 0;
    }
    // The source rectangle is also cut at the picture's right and bottom edges.
    w = std::min(w, src->w - sx);
    h = std::min(h, src->h - sy);
  }
  // For example, dx = -3 with w = 10 leaves w = 7, starts 3 pixels further into the source and
  // writes at column 0.
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  w = std::min(w, dst->w - dx);
  h = std::min(h, dst->h - dy);
  if (w <= 0 || h <= 0) {
    // When nothing is drawn, only dstRect's size is zeroed; its position is left as the caller
    // gave it.
    if (dstRect) dstRect->w = dstRect->h = 0;
    return 0;
  }
  // w and h fit the 16-bit fields because makeSurface caps every side at 32767.
  if (dstRect) *dstRect = SDL_Rect{static_cast<Sint16>(dx), static_cast<Sint16>(dy),
                                   static_cast<Uint16>(w), static_cast<Uint16>(h)};
  for (int y = 0; y < h; ++y) {
    const uint16_t* s = src->row(sy + y) + sx;
    uint16_t* d = dst->row(dy + y) + dx;
    // An unkeyed source copies a whole row at once. A keyed one goes pixel by pixel, so the
    // destination stays visible wherever the source holds COLOR_KEY.
    if (!src->keyed) {
      std::memmove(d, s, static_cast<size_t>(w) * 2);
      continue;
    }
    for (int x = 0; x < w; ++x)
      if (s[x] != COLOR_KEY) d[x] = s[x];
  }
  return 0;
}

int fillRect(Surface* dst, const SDL_Rect* rect, uint16_t colour) {
  if (!dst) return -1;
  int x0 = 0, y0 = 0, x1 = dst->w, y1 = dst->h;
  if (rect) {
    x0 = std::max(x0, static_cast<int>(rect->x));
    y0 = std::max(y0, static_cast<int>(rect->y));
    x1 = std::min(x1, rect->x + static_cast<int>(rect->w));
    y1 = std::min(y1, rect->y + static_cast<int>(rect->h));
  }
  if (x1 <= x0 || y1 <= y0) return 0;
  // Clearing the screen is most of a quiet frame's filling: a colour of two
  // equal bytes (black, white) is a byte fill, any other is filled once and
  // its row copied.
  const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint16_t);
  // For example, 0xFFFF is a byte fill, while the key colour 0x07FF is not.
  const bool byteFill = (colour >> 8) == (colour & 0xFF);
  uint16_t* first = dst->row(y0) + x0;
  if (!byteFill) std::fill(first, first + (x1 - x0), colour);
  // Without a byte fill, the first row was already filled above, so the loop starts at the next
  // row and copies that row into each later one.
  for (int y = byteFill ? y0 : y0 + 1; y < y1; ++y) {
    uint16_t* d = dst->row(y) + x0;
    if (byteFill)
      std::memset(d, colour & 0xFF, bytes);
    else
      std::memcpy(d, first, bytes);
  }
  return 0;
}

SurfacePtr surfaceFromSdl(SDL_Surface* in) {
  if (!in || !in->format || !in->pixels) return nullptr;
  const SDL_PixelFormat* f = in->format;
  const int bpp = f->BytesPerPixel;
  // A one-byte format has to carry a palette with at least one colour, or there is nothing to look
  // its pixels up in.
  if (bpp < 1 || bpp > 4 || (bpp == 1 && (!f->palette || f->palette->ncolors <= 0))) return nullptr;
  SurfacePtr out = makeSurface(in->w, in->h);
  if (!out) return nullptr;
  // The lock is taken only when SDL requires one and granted it; both return paths below undo it.
  const bool locked = SDL_MUSTLOCK(in) && SDL_LockSurface(in) == 0;
  // What PNGs decode to, 8-bit channels in whole bytes, is read byte by byte.
  auto byteOf = [&](uint32_t mask, int shift, int loss) {
    // The result is the byte index of a channel that fills exactly one whole byte, or -1. For
    // example, on a little-endian machine Rshift 16 gives byte 2.
    if (loss != 0 || mask != (0xFFu << shift) || shift % 8 != 0) return -1;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : bpp - 1 - shift / 8;
  };
  const int ri = bpp >= 3 ? byteOf(f->Rmask, f->Rshift, f->Rloss) : -1;
  const int gi = bpp >= 3 ? byteOf(f->Gmask, f->Gshift, f->Gloss) : -1;
  const int bi = bpp >= 3 ? byteOf(f->Bmask, f->Bshift, f->Bloss) : -1;
  // Only three- and four-byte formats can take this path. Any channel that is not a whole byte
  // sends the picture through the general loop below.
  if (ri >= 0 && gi >= 0 && bi >= 0) {
    for (int y = 0; y < in->h; ++y) {
      const uint8_t* p = static_cast<const uint8_t*>(in->pixels) + y * in->pitch;
      uint16_t* o = out->row(y);
      for (int x = 0; x < in->w; ++x, p += bpp) o[x] = mapRGB(p[ri], p[gi], p[bi]);
    }
    if (locked) SDL_UnlockSurface(in);
    return out;
  }
  // Each channel comes out as its 8-bit value and is cut to 5-6-5, as the
  // display conversion always did.
  auto channel = [](uint32_t px, uint32_t mask, int shift, int loss) {
    // For example, a 5-6-5 green (mask 0x07E0, shift 5, loss 2) of 63 comes out as 252.
    return static_cast<int>(((px & mask) >> shift) << loss);
  };
  for (int y = 0; y < in->h; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(in->pixels) + y * in->pitch;
    uint16_t* o = out->row(y);
    for (int x = 0; x < in->w; ++x, p += bpp) {
      uint32_t px = 0;
      switch (bpp) {
        case 1: {
          // An index past the palette's end reads its last colour.
          const SDL_Color c = f->palette->colors[std::min<int>(*p, f->palette->ncolors - 1)];
          o[x] = mapRGB(c.r, c.g, c.b);
          continue;
        }
        case 2: {
          uint16_t v;
          std::memcpy(&v, p, 2);
          px = v;
          break;
        }
        case 3:
          px = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | p[1] << 8 | p[2] << 16)
                                               : (p[0] << 16 | p[1] << 8 | p[2]);
          break;
        // Four bytes is the only width left once the check above has passed.
        default: std::memcpy(&px, p, 4); break;
      }
      o[x] = mapRGB(channel(px, f->Rmask, f->Rshift, f->Rloss), channel(px, f->Gmask, f->Gshift, f->Gloss),
                    channel(px, f->Bmask, f->Bshift, f->Bloss));
    }
  }
  if (locked) SDL_UnlockSurface(in);
  return out;
}

SurfacePtr surfaceFromRgb(int w, int h, const uint8_t* rgb) {
  if (!rgb) return nullptr;
  SurfacePtr out = makeSurface(w, h);
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y) {
    // The input rows are w * 3 bytes with no padding between them; the offset is computed in
    // size_t.
    const uint8_t* p = rgb + static_cast<size_t>(y) * w * 3;
    uint16_t* o = out->row(y);
    for (int x = 0; x < w; ++x, p += 3) o[x] = mapRGB(p[0], p[1], p[2]);
  }
  return out;
}
