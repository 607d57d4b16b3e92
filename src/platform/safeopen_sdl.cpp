// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safeopen_sdl.h"

#include <cstdio>

SDL_RWops* safeRWFromFile(const std::string& path, std::size_t maxBytes, FileStatus* status) {
  SafeFile f;
  FileStatus s = safeOpen(path, maxBytes, f);
  SDL_RWops* rw = nullptr;
  if (s == FileStatus::Ok) {
    if (FILE* fp = ::fdopen(f.fd(), "rb")) {
      f.release();
      rw = SDL_RWFromFP(fp, 1);
      if (!rw) std::fclose(fp);
    }
    if (!rw) {
      safeReportRefused(path, std::string("it cannot be read (") + SDL_GetError() + ")");
      s = FileStatus::Refused;
    }
  }
  if (status) *status = s;
  return rw;
}
