// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safeopen_sdl.h"

#include <cstdio>

SDL_RWops* safeRWFromFile(const std::string& path, std::size_t maxBytes, FileStatus* status) {
  SafeFile f;
  FileStatus s = safeOpen(path, maxBytes, f);
  SDL_RWops* rw = nullptr;
  if (s == FileStatus::Ok) {
#ifdef __EMSCRIPTEN__
    // The browser's SDL reads a stream by the file's name; the checks above
    // have passed on that very file (the in-memory file system has no other
    // writer).
    f = SafeFile();
    rw = SDL_RWFromFile(path.c_str(), "rb");
#else
    if (FILE* fp = ::fdopen(f.fd(), "rb")) {
      f.release();
      rw = SDL_RWFromFP(fp, 1);
      if (!rw) std::fclose(fp);
    }
#endif
    if (!rw) {
      safeReportRefused(path, std::string("it cannot be read (") + SDL_GetError() + ")");
      s = FileStatus::Refused;
    }
  }
  if (status) *status = s;
  return rw;
}
