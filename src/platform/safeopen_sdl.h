// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SDL side of safeopen.h: a stream over a file that safeOpen accepts,
// for the readers that take their data through SDL (songs, which the mixer
// streams from the file while they play).

#include <SDL.h>

#include <cstddef>
#include <string>

#include "platform/safeopen.h"

// An SDL_RWops reading path when safeOpen accepts it; closing the stream
// closes the file. Null otherwise, with the reason in *status when given.
SDL_RWops* safeRWFromFile(const std::string& path, std::size_t maxBytes, FileStatus* status = nullptr);

struct RWopsCloser {
  void operator()(SDL_RWops* rw) const {
#ifdef __EMSCRIPTEN__
    // The browser's SDL hands out stream numbers, not structures to call.
    if (rw) SDL_FreeRW(rw);
#else
    if (rw) SDL_RWclose(rw);
#endif
  }
};
