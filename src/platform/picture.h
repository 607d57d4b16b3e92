// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures from files: every picture is a PNG turned into a surface in the
// screen's own format, with cyan (0, 255, 255) as its transparent colour, so
// that each blit is a plain 16-bit copy with a colour key.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/safeopen.h"

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const {
    if (s) SDL_FreeSurface(s);
  }
};
// The owning handle of a picture.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// How large a picture may be before it is refused undecoded: its width and
// height as its header gives them, and its file size. Decoding a picture
// takes four bytes a pixel whatever its file size, and a few hundred
// kilobytes of PNG can unpack to gigabytes.
struct pictureLimits_t {
  int maxW;
  int maxH;
  std::size_t maxBytes;
};
// What any picture may be; the game's own are far smaller.
constexpr pictureLimits_t PICTURE_LIMITS{4096, 4096, 16 * 1024 * 1024};

// Loads a PNG picture in the display format with the cyan colour key. Null
// when the file is missing (silently: the caller decides what to say), or
// when it is refused: not a regular file, not a PNG, larger than limits
// allow, or not decodable, each reported once with the file's name. status,
// when given, tells the two apart. A video mode must be set for the
// conversion.
SurfacePtr loadImg(const std::string& fileName, const pictureLimits_t& limits = PICTURE_LIMITS,
                   FileStatus* status = nullptr);

// Width and height from the header of a PNG file's bytes; false when they do
// not begin as a PNG with its header chunk.
bool pngHeaderSize(const std::string& bytes, uint32_t& w, uint32_t& h);
