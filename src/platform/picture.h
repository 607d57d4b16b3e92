#pragma once
// Pictures from files: every picture is a PNG turned into a surface in the
// screen's own format, with cyan (0, 255, 255) as its transparent colour, so
// that each blit is a plain 16-bit copy with a colour key.

#include <SDL.h>

#include <memory>
#include <string>

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const {
    if (s) SDL_FreeSurface(s);
  }
};
// The owning handle of a picture.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a picture (anything SDL_image reads) in the display format with the
// cyan colour key. Null, silently, when the file cannot be read or converted
// (a video mode must be set for the conversion).
SurfacePtr loadImg(const std::string& fileName);
