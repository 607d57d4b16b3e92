// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include "platform/screenshot.h"
#include "platform/surface.h"
#include "platform/ticks.h"

#include <SDL.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
// The window's pixel for each 16-bit value, made when the mode is set.
std::vector<uint32_t> toWindow;
// The masks, shifts and fixed bits the table was made for.
struct WindowLayout {
  uint32_t rmask = 0, gmask = 0, bmask = 0, fixed = 0;
  int rshift = 0, gshift = 0, bshift = 0;
  bool operator==(const WindowLayout& o) const {
    return rmask == o.rmask && gmask == o.gmask && bmask == o.bmask && fixed == o.fixed &&
           rshift == o.rshift && gshift == o.gshift && bshift == o.bshift;
  }
};
WindowLayout toWindowLayout;

int lowestBit(uint32_t mask) {
  int n = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// Each channel is looked up once per level (32 or 64 of them) rather than
// once per table entry: asking SDL for all 65,536 colours cost more than a
// whole frame.
void makeWindowTable(const WindowLayout& l) {
  if (toWindowLayout == l && !toWindow.empty()) return;
  // A channel's 8 bits placed in its field, cut to the field's width from the top.
  auto place = [](uint8_t v, uint32_t mask, int shift) {
    if (!mask) return 0u;
    int width = 0;
    for (uint32_t m = mask >> shift; m & 1u; m >>= 1) ++width;
    const uint32_t bits = width >= 8 ? static_cast<uint32_t>(v) << (width - 8) : static_cast<uint32_t>(v) >> (8 - width);
    return (bits << shift) & mask;
  };
  uint32_t red[32], green[64], blue[32];
  for (int i = 0; i < 64; ++i) {
    uint8_t r, g, b;
    unmapRGB(static_cast<uint16_t>((i & 31) << 11 | i << 5 | (i & 31)), r, g, b);
    green[i] = place(g, l.gmask, l.gshift);
    if (i < 32) {
      red[i] = place(r, l.rmask, l.rshift);
      blue[i] = place(b, l.bmask, l.bshift);
    }
  }
  toWindow.resize(0x10000);
  for (uint32_t v = 0; v < 0x10000; ++v) toWindow[v] = l.fixed | red[v >> 11] | green[(v >> 5) & 63] | blue[v & 31];
  toWindowLayout = l;
}

WindowLayout layoutOf(uint32_t rmask, uint32_t gmask, uint32_t bmask, uint32_t fixed = 0) {
  WindowLayout l;
  l.rmask = rmask;
  l.gmask = gmask;
  l.bmask = bmask;
  l.fixed = fixed;
  l.rshift = lowestBit(rmask);
  l.gshift = lowestBit(gmask);
  l.bshift = lowestBit(bmask);
  return l;
}

WindowLayout layoutOf(const SDL_PixelFormat* f) { return layoutOf(f->Rmask, f->Gmask, f->Bmask); }

// On sdl12-compat the frame can go straight into the SDL2 window's own
// pixels: showing the 1.2 screen instead converts every pixel twice (into a
// streaming texture of another format, then into the window) and clears the
// window, about 7.8 M instructions a frame at 3x against 0.4 M for the
// conversion alone. SDL2 is reached through the window the layer lends out
// and the library it already loaded; only its stable C interface is used,
// and only while the window is drawn by SDL2's software renderer, whose
// target is that same window surface. Anything else (SDL 1.2 itself, the
// browser, another renderer, an unusual pixel layout) keeps SDL_Flip.
#ifndef __EMSCRIPTEN__
struct Sdl2Format {
  uint32_t format;
};
struct Sdl2Surface {  // the leading fields of SDL2's SDL_Surface
  uint32_t flags;
  const Sdl2Format* format;
  int w, h;
  int pitch;
  void* pixels;
};
struct Sdl2RendererInfo {
  const char* name;
  uint32_t flags;
  uint32_t numTextureFormats;
  uint32_t textureFormats[16];
  int maxTextureWidth, maxTextureHeight;
};
constexpr uint32_t SDL2_PIXELFORMAT_RGB888 = 0x16161804;    // 8 unused bits, then R, G, B
constexpr uint32_t SDL2_PIXELFORMAT_ARGB8888 = 0x16362004;  // A, R, G, B

struct LibraryCloser {
  void operator()(void* h) const { dlclose(h); }
};

struct Sdl2Window {
  std::unique_ptr<void, LibraryCloser> lib;
  void* (*window)() = nullptr;
  void* (*getRenderer)(void*) = nullptr;
  int (*rendererInfo)(void*, Sdl2RendererInfo*) = nullptr;
  Sdl2Surface* (*surface)(void*) = nullptr;
  int (*update)(void*) = nullptr;
  bool tried = false;

  bool load() {
    if (tried) return lib != nullptr;
    tried = true;
    window = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    if (!window) return false;
    // Only the library the layer already loaded: never a second SDL2.
    lib.reset(dlopen("libSDL2-2.0.so.0", RTLD_NOLOAD | RTLD_LAZY));
    if (!lib) return false;
    getRenderer = reinterpret_cast<void* (*)(void*)>(dlsym(lib.get(), "SDL_GetRenderer"));
    rendererInfo = reinterpret_cast<int (*)(void*, Sdl2RendererInfo*)>(dlsym(lib.get(), "SDL_GetRendererInfo"));
    surface = reinterpret_cast<Sdl2Surface* (*)(void*)>(dlsym(lib.get(), "SDL_GetWindowSurface"));
    update = reinterpret_cast<int (*)(void*)>(dlsym(lib.get(), "SDL_UpdateWindowSurface"));
    if (!getRenderer || !rendererInfo || !surface || !update) lib.reset();
    return lib != nullptr;
  }

  // The window's surface when frames may go straight into it, else null.
  // Asked every frame: a mode change makes a new window surface.
  Sdl2Surface* target(void** win) {
    if (!load()) return nullptr;
    *win = window();
    if (!*win) return nullptr;
    void* renderer = getRenderer(*win);
    Sdl2RendererInfo info{};
    if (!renderer || rendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
      return nullptr;
    Sdl2Surface* s = surface(*win);
    if (!s || !s->format || !s->pixels || s->pitch < s->w * 4) return nullptr;
    if (s->format->format != SDL2_PIXELFORMAT_RGB888 && s->format->format != SDL2_PIXELFORMAT_ARGB8888)
      return nullptr;
    return s;
  }
};
Sdl2Window sdl2;
// The window surface the borders were last cleared on.
const Sdl2Surface* clearedSurface = nullptr;
int clearedW = 0, clearedH = 0;
#endif

// One pass from the game's 5-6-5 frame to the window's pixels at a whole
// scale, nearest neighbour: each source row is converted and widened once,
// and its copies below are plain row copies. SDL then only shows the window's
// surface as it is, instead of converting at 1x and scaling afterwards.
// One row widened S times; a fixed S lets the compiler unroll the copies.
template <typename Px, int S>
void widenRow(const uint16_t* s, int w, Px* d, const uint32_t* table) {
  for (int x = 0; x < w; ++x) {
    const Px px = static_cast<Px>(table[s[x]]);
    for (int k = 0; k < S; ++k) d[k] = px;
    d += S;
  }
}

template <typename Px>
void scaleRows(const Surface* src, void* pixels, int pitch, int scale, int ox, int oy) {
  // Held in a local: the stores below could otherwise alias the table's pointer.
  const uint32_t* table = toWindow.data();
  const int w = src->w;
  for (int y = 0; y < src->h; ++y) {
    const uint16_t* s = src->row(y);
    uint8_t* first = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(oy + y * scale) * pitch + ox * sizeof(Px);
    Px* d = reinterpret_cast<Px*>(first);
    switch (scale) {
      case 1: widenRow<Px, 1>(s, w, d, table); break;
      case 2: widenRow<Px, 2>(s, w, d, table); break;
      case 3: widenRow<Px, 3>(s, w, d, table); break;
      case 4: widenRow<Px, 4>(s, w, d, table); break;
      default:
        for (int x = 0; x < w; ++x) {
          const Px px = static_cast<Px>(table[s[x]]);
          for (int k = 0; k < scale; ++k) *d++ = px;
        }
    }
    const size_t bytes = static_cast<size_t>(w) * scale * sizeof(Px);
    for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<ptrdiff_t>(k) * pitch, first, bytes);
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
  // The colour table is made here, before the first frame, not on it.
  if (present) {
    const SDL_Surface* win = SDL_GetVideoSurface();
    if (win && win->format && win->format->BytesPerPixel >= 2) makeWindowTable(layoutOf(win->format));
  }
  // A new mode starts black, as SDL's own screen did.
  if (!screenPic) screenPic = makeSurface(SCREEN_W, SCREEN_H);
  fillRect(screenPic.get(), nullptr, 0);
  return screenPic.get();
}

Surface* displayScreen() { return screenPic.get(); }

#ifndef __EMSCRIPTEN__
// The frame straight into SDL2's window surface; false when that path is
// not open (then the caller shows it through SDL 1.2).
bool presentDirect(const Surface* screen) {
  void* win = nullptr;
  Sdl2Surface* s = sdl2.target(&win);
  // Full screen, where the layer fits the picture to the desktop, keeps
  // its way: only a window exactly the mode's size is drawn here.
  const SDL_Surface* mode = SDL_GetVideoSurface();
  if (!s || !mode || s->w != mode->w || s->h != mode->h) return false;
  const int scale = std::min(s->w / screen->w, s->h / screen->h);
  if (scale < 1) return false;
  // An alpha channel in the window would make the picture see-through.
  const WindowLayout l = layoutOf(0x00FF0000, 0x0000FF00, 0x000000FF,
                                  s->format->format == SDL2_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0);
  makeWindowTable(l);
  const int ox = (s->w - screen->w * scale) / 2, oy = (s->h - screen->h * scale) / 2;
  // A new window surface (the first frame, a new mode) gets black borders
  // once; the picture covers the rest every frame.
  if (s != clearedSurface || s->w != clearedW || s->h != clearedH) {
    const int picW = screen->w * scale, picH = screen->h * scale;
    for (int y = 0; y < s->h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
      if (y < oy || y >= oy + picH) {
        std::fill(row, row + s->w, l.fixed);
      } else {
        std::fill(row, row + ox, l.fixed);
        std::fill(row + ox + picW, row + s->w, l.fixed);
      }
    }
    clearedSurface = s;
    clearedW = s->w;
    clearedH = s->h;
  }
  scaleRows<uint32_t>(screen, s->pixels, s->pitch, scale, ox, oy);
  sdl2.update(win);
  return true;
}
#endif

void displayPresent(const Surface* screen) {
  if (!presenting || !screen) return;
#ifndef __EMSCRIPTEN__
  if (presentDirect(screen)) return;
#endif
  SDL_Surface* win = SDL_GetVideoSurface();
  if (!win || !win->format) return;
  const int bpp = win->format->BytesPerPixel;
  const int scale = std::min(win->w / screen->w, win->h / screen->h);
  if (scale < 1 || (bpp != 2 && bpp != 4)) return;
  if (SDL_MUSTLOCK(win) && SDL_LockSurface(win) != 0) return;
  makeWindowTable(layoutOf(win->format));
  const int ox = (win->w - screen->w * scale) / 2, oy = (win->h - screen->h * scale) / 2;
  if (bpp == 4)
    scaleRows<uint32_t>(screen, win->pixels, win->pitch, scale, ox, oy);
  else
    scaleRows<uint16_t>(screen, win->pixels, win->pitch, scale, ox, oy);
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
