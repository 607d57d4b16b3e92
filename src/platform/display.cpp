// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include "platform/screenshot.h"
#include "platform/ticks.h"

#include <algorithm>
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
constexpr int SCREEN_W = 320, SCREEN_H = 240;
constexpr int NOTICE_MS = 2000;

std::string shotFolder = "screenshots";
displayRememberHook rememberHook = nullptr;
bool shotPending = false;
int scaleNow = 1;
int maxScale = 1;
bool fullNow = false;
std::string notice;
int noticeLeft = 0;

void remember() {
  if (rememberHook) rememberHook(scaleNow, fullNow);
}

std::string absolute(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  std::free(real);
  return out;
}
}  // namespace

int displayFitScale(int desktopW, int desktopH) {
  int best = 1;
  for (int s = 2; SCREEN_W * s * 10 <= desktopW * 9 && SCREEN_H * s * 10 <= desktopH * 9; ++s)
    best = s;
  return best;
}

void displayInit(const std::string& shotDir, int scale, bool fullscreen,
                 displayRememberHook rememberIt) {
  shotFolder = shotDir;
  rememberHook = rememberIt;
  scaleNow = scale;
  fullNow = fullscreen;
  notice.clear();
  noticeLeft = 0;
  shotPending = false;
  remember();
}

bool displayFullscreen() { return fullNow; }
bool displayOnDesktop() { return rememberHook != nullptr; }
int displayScale() { return scaleNow; }
int displayMaxScale() { return std::max(maxScale, scaleNow); }
void displaySetMaxScale(int scale) { maxScale = std::max(1, scale); }
void displaySetScale(int scale) {
  scaleNow = std::clamp(scale, 1, displayMaxScale());
  remember();
}

void displayToggleFullscreen() {
  SDL_Surface* s = SDL_GetVideoSurface();
  if (!s) return;
  // Setting the mode again rather than SDL_WM_ToggleFullScreen: a game that
  // started in full screen would otherwise come back as a 320x240 window.
  // sdl12-compat sizes the window from its scale again and keeps the one
  // screen surface that every module draws on.
  const int w = s->w, h = s->h, bpp = s->format->BitsPerPixel;
  const Uint32 want = fullNow ? 0 : SDL_FULLSCREEN;
  if (!SDL_SetVideoMode(w, h, bpp, want)) {
    std::printf("Could not switch full screen %s: %s\n", want ? "on" : "off", SDL_GetError());
    SDL_SetVideoMode(w, h, bpp, fullNow ? SDL_FULLSCREEN : 0);
    return;
  }
  fullNow = !fullNow;
  remember();
}

void displayRequestScreenshot() { shotPending = true; }

std::string displayTakeScreenshot(SDL_Surface* s) {
  if (!shotPending || !s) return "";
  shotPending = false;
  mkdir(shotFolder.c_str(), 0755);
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  // Two shots in one second get a number, never the same file.
  std::string name, path;
  struct stat st {};
  for (int n = 1; n < 1000; ++n) {
    name = std::string("shot-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    path = shotFolder + "/" + name;
    if (stat(path.c_str(), &st) != 0) break;
  }
  if (!screenshotSave(s, path)) {
    notice = "Screenshot failed";
    noticeLeft = NOTICE_MS;
    return "";
  }
  std::string full = absolute(path);
  std::printf("Screenshot saved: %s\n", full.c_str());
  std::fflush(stdout);
  size_t slash = shotFolder.find_last_of('/');
  notice = "Saved in " + (slash == std::string::npos ? shotFolder : shotFolder.substr(slash + 1)) +
           "/\n" + name;
  noticeLeft = NOTICE_MS;
  return full;
}

std::string displayNotice() {
  if (noticeLeft <= 0) return "";
  noticeLeft -= getTicks();
  return notice;
}
