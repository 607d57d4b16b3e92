// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

#include <SDL_image.h>

bool pngHeaderSize(const std::string& bytes, uint32_t& w, uint32_t& h) {
  // The signature, then the first chunk, which must be the 13-byte header:
  // its length, "IHDR", then width and height, big-endian.
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&bytes](std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  if (be32(8) != 13) return false;
  w = be32(16);
  h = be32(20);
  return true;
}

SurfacePtr loadImg(const std::string& fileName, const pictureLimits_t& limits, FileStatus* status) {
  FileStatus dummy;
  FileStatus& st = status ? *status : dummy;
  std::string bytes;
  st = safeReadFile(fileName, limits.maxBytes, bytes);
  if (st != FileStatus::Ok) return nullptr;
  auto refuse = [&](const std::string& why) {
    safeReportRefused(fileName, why);
    st = FileStatus::Refused;
    return nullptr;
  };
  uint32_t w = 0, h = 0;
  if (bytes.empty()) return refuse("it is empty");
  if (!pngHeaderSize(bytes, w, h)) return refuse("it is not a PNG picture");
  if (w > static_cast<uint32_t>(limits.maxW) || h > static_cast<uint32_t>(limits.maxH))
    return refuse("it is a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels, larger than the " + std::to_string(limits.maxW) + "x" +
                  std::to_string(limits.maxH) + " a picture here may be");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr loaded(rw ? IMG_LoadPNG_RW(rw) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!loaded) return refuse(std::string("it cannot be read as a picture (") + IMG_GetError() + ")");
  SurfacePtr img(SDL_DisplayFormat(loaded.get()));
  if (!img) {
    st = FileStatus::Refused;
    return nullptr;
  }
  SDL_SetColorKey(img.get(), SDL_SRCCOLORKEY, SDL_MapRGB(img->format, 0, 255, 255));
  return img;
}
