#pragma once
// Pictures and sprites: every picture is a PNG turned into a surface in the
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

// A rectangle of a picture it does not own. Whoever owns the picture owns its
// sprites too and must free them together.
struct spriteType {
  SDL_Rect clip{};
  SDL_Surface* img = nullptr;
};
using SpritePtr = std::unique_ptr<spriteType>;

// Loads a picture (anything SDL_image reads) in the display format with the
// cyan colour key. Null, silently, when the file cannot be read or converted
// (a video mode must be set for the conversion).
SurfacePtr loadImg(const std::string& fileName);

// A sprite showing (x, y, w, h) of img; null when img is null. The rectangle
// is not checked against the picture: the blit clips it.
SpritePtr cutSprite(SDL_Surface* img, int x, int y, int w, int h);

// Blits the sprite with its top-left corner at (x, y); a null sprite draws
// nothing.
void drawSprite(SDL_Surface* scr, const spriteType* spr, int x, int y);
inline void drawSprite(SDL_Surface* scr, const SpritePtr& spr, int x, int y) {
  drawSprite(scr, spr.get(), x, y);
}
