// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include "platform/screenshot.h"
#include "platform/surface.h"
#include "platform/ticks.h"

#include <algorithm>
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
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
SurfacePtr screenPic;
bool presenting = false;
// The window's pixel for each 16-bit value, made whenever the mode is set.
std::vector<uint32_t> toWindow;
const SDL_PixelFormat* toWindowFormat = nullptr;

void makeWindowTable(const SDL_PixelFormat* f) {
  if (toWindowFormat == f && !toWindow.empty()) return;
  toWindow.resize(0x10000);
  for (uint32_t v = 0; v < 0x10000; ++v) {
    uint8_t r, g, b;
    unmapRGB(static_cast<uint16_t>(v), r, g, b);
    toWindow[v] = SDL_MapRGB(const_cast<SDL_PixelFormat*>(f), r, g, b);
  }
  toWindowFormat = f;
}

// One pass from the game's 5-6-5 frame to the window's pixels at a whole
// scale, nearest neighbour: each source row is converted and widened once,
// and its copies below are plain row copies. SDL then only shows the window's
// surface as it is, instead of converting at 1x and scaling afterwards.
template <typename Px>
void scaleRows(const Surface* src, SDL_Surface* win, int scale, int ox, int oy) {
  for (int y = 0; y < src->h; ++y) {
    const uint16_t* s = src->row(y);
    uint8_t* first = static_cast<uint8_t*>(win->pixels) + (oy + y * scale) * win->pitch + ox * sizeof(Px);
    Px* d = reinterpret_cast<Px*>(first);
    if (scale == 1) {
      for (int x = 0; x < src->w; ++x) d[x] = static_cast<Px>(toWindow[s[x]]);
    } else {
      for (int x = 0; x < src->w; ++x) {
        const Px px = static_cast<Px>(toWindow[s[x]]);
        for (int k = 0; k < scale; ++k) *d++ = px;
      }
    }
    const size_t bytes = static_cast<size_t>(src->w) * scale * sizeof(Px);
    for (int k = 1; k < scale; ++k) std::memcpy(first + k * win->pitch, first, bytes);
  }
}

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

Surface* displayOpen(bool fullscreen, bool present) {
  // A window is opened at its full size and drawn at that size here; the
  // compatibility layer must not scale it again.
  const int scale = present ? std::max(1, scaleNow) : 1;
  if (present) setenv("SDL12COMPAT_WINDOW_SCALING", "1", 1);
  if (!SDL_SetVideoMode(SCREEN_W * scale, SCREEN_H * scale, present ? 32 : 16, fullscreen ? SDL_FULLSCREEN : 0)) {
    std::printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    return nullptr;
  }
  presenting = present;
  // A new mode starts black, as SDL's own screen did.
  if (!screenPic) screenPic = makeSurface(SCREEN_W, SCREEN_H);
  fillRect(screenPic.get(), nullptr, 0);
  return screenPic.get();
}

Surface* displayScreen() { return screenPic.get(); }

void displayPresent(const Surface* screen) {
  if (!presenting || !screen) return;
  SDL_Surface* win = SDL_GetVideoSurface();
  if (!win || !win->format) return;
  const int bpp = win->format->BytesPerPixel;
  const int scale = std::min(win->w / screen->w, win->h / screen->h);
  if (scale < 1 || (bpp != 2 && bpp != 4)) return;
  if (SDL_MUSTLOCK(win) && SDL_LockSurface(win) != 0) return;
  makeWindowTable(win->format);
  const int ox = (win->w - screen->w * scale) / 2, oy = (win->h - screen->h * scale) / 2;
  if (bpp == 4)
    scaleRows<uint32_t>(screen, win, scale, ox, oy);
  else
    scaleRows<uint16_t>(screen, win, scale, ox, oy);
  if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
  SDL_Flip(win);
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
  toWindowFormat = nullptr;  // a new mode may bring a new pixel format
  remember();
}

void displayRequestScreenshot() { shotPending = true; }

std::string displayTakeScreenshot(Surface* s) {
  if (!shotPending || !s) return "";
  shotPending = false;
  // Screenshots can show a player's own levels and names: owner-only, like
  // the game's other directories.
  mkdir(shotFolder.c_str(), 0700);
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
