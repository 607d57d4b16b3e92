// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures from files: every picture is a PNG turned into the game's own
// 16-bit pixels (platform/surface), with cyan (0, 255, 255) as its
// transparent colour where it has any, so that each blit is a plain 16-bit
// copy, with a colour key only where something is transparent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/safeopen.h"
#include "platform/surface.h"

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

// Loads a PNG picture; the colour key is on when it contains cyan. Null
// when the file is missing (silently: the caller decides what to say), or
// when it is refused: not a regular file, not a PNG, larger than limits
// allow, or not decodable, each reported once with the file's name. status,
// when given, tells the two apart. Needs no video mode.
SurfacePtr loadImg(const std::string& fileName, const pictureLimits_t& limits = PICTURE_LIMITS,
                   FileStatus* status = nullptr);

// Starts decoding these pictures on a thread of their own, so that the frame
// that needs them (a level's first) does not spend its time decoding:
// loadImg then takes each from there, provided the file has not changed
// since. A new list replaces the old, keeping what is decoded and on both;
// the same list again changes nothing unless loadImg has taken pictures
// since, which are then decoded again.
void picturePrefetch(const std::vector<std::string>& files);
// Waits until the prefetching thread is done (tests and measurements).
void picturePrefetchWait();
// How many prefetched pictures loadImg has taken since the start: a screen
// that asks for its pictures once can ask again when this has moved on.
int picturePrefetchTaken();
// How many pictures loadImg has decoded on its caller's thread since the
// start (tests look for frames that had to).
int pictureDecodes();

// Width and height from the header of a PNG file's bytes; false when they do
// not begin as a PNG with its header chunk.
bool pngHeaderSize(const std::string& bytes, uint32_t& w, uint32_t& h);

// A PNG file's bytes decoded into the game's pixels, without a colour key:
// through SDL_image on the desktop, through stb_image in the browser build
// (whose SDL_image cannot decode from memory at once). Null with the
// decoder's reason in why when it cannot be read.
SurfacePtr decodePng(const std::string& bytes, std::string& why);
