// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own pixels. Pictures, the screen and every off-screen picture
// are 16-bit 5-6-5 buffers owned here, and this is the one place that copies
// them: blits with clipping and the colour key, filled rectangles, reading a
// pixel, and turning a decoded picture into a buffer. Nothing here asks SDL
// to draw, so every platform draws exactly the same pixels; SDL sees a frame
// only when the display shows it.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

// Cyan (0, 255, 255): the colour a colour-keyed picture does not copy.
constexpr uint16_t COLOR_KEY = 0x07FF;

struct Surface {
  int w = 0;
  int h = 0;
  int pitch = 0;  // bytes from one row to the next: rows start 4-byte aligned
  // Blits skip pixels of COLOR_KEY. Only pictures that contain the colour
  // need it: an opaque copy is several times cheaper.
  bool keyed = false;
  void* pixels = nullptr;  // w x h pixels of 5-6-5, rows pitch bytes apart

  Surface(int width, int height);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  uint16_t* row(int y) { return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) + y * pitch); }
  const uint16_t* row(int y) const {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(pixels) + y * pitch);
  }

 private:
  std::vector<uint16_t> store_;
};

// The owning handle of a picture.
using SurfacePtr = std::unique_ptr<Surface>;

// A picture of w x h pixels, all black and unkeyed; null when a side is not
// positive or the memory cannot be had.
SurfacePtr makeSurface(int w, int h);

// The 5-6-5 value of a colour: each channel cut to its field's top bits.
inline uint16_t mapRGB(int r, int g, int b) {
  return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | (b & 0xF8) >> 3);
}
// A 5-6-5 pixel back to 8-bit channels, each field stretched to 0..255 the
// way screenshots have always shown them (white reads 255, 255, 255).
void unmapRGB(uint16_t px, uint8_t& r, uint8_t& g, uint8_t& b);

// Turns the colour key on or off.
void setColorKey(Surface* s, bool on);
// Whether any pixel of the picture is the key colour.
bool containsColorKey(const Surface* s);

// Copies srcRect of src (all of it when null) to dst at dstRect's position
// ((0, 0) when null), clipped to both pictures; a keyed source leaves its
// key-coloured pixels out. dstRect, when given, becomes the rectangle written
// (width and height 0 when nothing was). Returns 0, or -1 for a null picture.
int blitSurface(const Surface* src, const SDL_Rect* srcRect, Surface* dst, SDL_Rect* dstRect);

// Fills rect of dst (all of it when null), clipped to the picture, with one
// pixel value. Returns 0, or -1 for a null picture.
int fillRect(Surface* dst, const SDL_Rect* rect, uint16_t colour);

// A decoded picture in any of SDL's pixel formats turned into the game's
// 5-6-5, without a colour key. Null when it cannot be read.
SurfacePtr surfaceFromSdl(SDL_Surface* decoded);
// w x h pixels of 8-bit red, green and blue, row after row, turned into the
// game's 5-6-5 the same way. Null when a side is not positive.
SurfacePtr surfaceFromRgb(int w, int h, const uint8_t* rgb);
