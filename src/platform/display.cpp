#include "platform/display.h"

#include "platform/desktopini.h"
#include "platform/screenshot.h"
#include "platform/ticks.h"

#include <SDL.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
constexpr int SCREEN_W = 320, SCREEN_H = 240;
constexpr int NOTICE_MS = 2000;

std::string iniFile;
std::string shotFolder = "screenshots";
bool rememberPrefs = false;
bool shotPending = false;
displayPrefs_t current;
std::string notice;
int noticeLeft = 0;

void remember() {
  if (!rememberPrefs) return;
  if (!desktopIniUpdate(iniFile, {{"scale", std::to_string(current.scale)},
                                  {"fullscreen", current.fullscreen ? "1" : "0"}}))
    std::printf("Could not write %s.\n", iniFile.c_str());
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

displayPrefs_t displayReadPrefs(const std::string& iniPath) {
  displayPrefs_t p;
  desktopIni_t ini;
  if (!desktopIniLoad(iniPath, ini)) return p;
  int scale = std::atoi(desktopIniGet(ini, "scale", "0").c_str());
  p.scale = scale > 0 && scale <= 16 ? scale : 0;
  p.fullscreen = std::atoi(desktopIniGet(ini, "fullscreen", "0").c_str()) != 0;
  return p;
}

void displayInit(const std::string& iniPath, const std::string& shotDir, bool rememberIt, int scale,
                 bool fullscreen) {
  iniFile = iniPath;
  shotFolder = shotDir;
  rememberPrefs = rememberIt;
  current.scale = scale;
  current.fullscreen = fullscreen;
  notice.clear();
  noticeLeft = 0;
  shotPending = false;
  remember();
}

bool displayFullscreen() { return current.fullscreen; }

void displayToggleFullscreen() {
  SDL_Surface* s = SDL_GetVideoSurface();
  if (!s) return;
  // Setting the mode again rather than SDL_WM_ToggleFullScreen: a game that
  // started in full screen would otherwise come back as a 320x240 window.
  // sdl12-compat sizes the window from its scale again and keeps the one
  // screen surface that every module draws on.
  const int w = s->w, h = s->h, bpp = s->format->BitsPerPixel;
  const Uint32 want = current.fullscreen ? 0 : SDL_FULLSCREEN;
  if (!SDL_SetVideoMode(w, h, bpp, want)) {
    std::printf("Could not switch full screen %s: %s\n", want ? "on" : "off", SDL_GetError());
    SDL_SetVideoMode(w, h, bpp, current.fullscreen ? SDL_FULLSCREEN : 0);
    return;
  }
  current.fullscreen = !current.fullscreen;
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
