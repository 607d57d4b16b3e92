#include "platform/picture.h"

#include <SDL_image.h>

SurfacePtr loadImg(const std::string& fileName) {
  SurfacePtr loaded(IMG_Load(fileName.c_str()));
  if (!loaded) return nullptr;
  SurfacePtr img(SDL_DisplayFormat(loaded.get()));
  if (!img) return nullptr;
  SDL_SetColorKey(img.get(), SDL_SRCCOLORKEY, SDL_MapRGB(img->format, 0, 255, 255));
  return img;
}
