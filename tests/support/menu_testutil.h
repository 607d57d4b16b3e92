// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// End-to-end helpers for the menu screens: a scratch game directory whose
// default pack holds levels made by the test, and checks that a screenshot
// shows a given text exactly where the menus write it (rendered with the
// game's own fonts, compared pixel by pixel).
#include "support/gfx_fixture.h"
#include "support/tavrick_run.h"
#include "gfx/text.h"

#include <SDL_image.h>
#include <dirent.h>

namespace menutest {

// Two bricks of kind 1 side by side on a wall: they vanish as soon as play
// begins, so the level is won without a push.
inline std::string pairLevel(const std::string& name, int seconds = 60) {
  std::string rows;
  for (int y = 0; y < 11; ++y) {
    if (y == 8)
      rows += "0000000001010000000000\n";
    else if (y == 9)
      rows += "0000161616161616160000\n";
    else
      rows += "0000000000000000000000\n";
  }
  return "author=Test maker\nlevelname=" + name + "\nseconds=" + std::to_string(seconds) +
         "\nboard=board\ntileset=tiles\nsounddir=snd\nmusic=song1.ogg\ncharmap=charmap\n"
         "cursor=cursor.png\nstartimage=none\nstopimage=none\n[data]\n" + rows;
}

// A game directory whose packs/000_tavrick links the repository's default
// pack file by file, except its levels (the test's own) and whatever is left
// out on purpose.
inline void makeTestPack(const GameDir& g, const std::vector<std::string>& levels,
                         const std::vector<std::string>& leaveOut = {}) {
  std::remove(g.path("packs").c_str());
  mkdir(g.path("packs").c_str(), 0755);
  const std::string pack = g.path("packs/000_tavrick");
  mkdir(pack.c_str(), 0755);
  mkdir((pack + "/levels").c_str(), 0755);
  const std::string src = std::string(TAVRICK_SOURCE_DIR) + "/packs/000_tavrick";
  if (DIR* d = opendir(src.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == ".." || n == "levels") continue;
      bool skip = false;
      for (const std::string& l : leaveOut) skip = skip || l == n;
      if (!skip && symlink((src + "/" + n).c_str(), (pack + "/" + n).c_str()) != 0)
        ADD_FAILURE() << "cannot link " << n;
    }
    closedir(d);
  }
  for (size_t i = 0; i < levels.size(); ++i)
    g.write("packs/000_tavrick/levels/level" + std::to_string(i) + ".tvl", levels[i]);
}

// A screenshot as a 16-bit surface in the screen's format.
inline SurfacePtr loadShot(const std::string& file) {
  gfxtest::screen();
  return gfxtest::loadPicture(file);
}

inline void ensureFonts() {
  static bool done = [] {
    gfxtest::screen();
    txtInit();
    return true;
  }();
  (void)done;
}

// Every pixel the game's font draws for txt at (x, y) (centred on x when
// asked) has the same colour in the shot.
inline ::testing::AssertionResult textAt(Surface* shot, int font, const std::string& txt, int x,
                                         int y, bool centred = true) {
  if (!shot) return ::testing::AssertionFailure() << "no screenshot";
  ensureFonts();
  constexpr uint16_t SENTINEL = 0xF81F;
  SurfacePtr ref = makeSurface(320, 240);
  fillRect(ref.get(), nullptr, SENTINEL);
  if (centred)
    txtWriteCenter(ref.get(), font, txt, x, y);
  else
    txtWrite(ref.get(), font, txt, x, y);
  int drawn = 0, wrong = 0;
  for (int py = 0; py < 240; ++py)
    for (int px = 0; px < 320; ++px) {
      uint16_t want = gfxtest::at(ref.get(), px, py);
      if (want == SENTINEL) continue;
      ++drawn;
      if (gfxtest::at(shot, px, py) != want) ++wrong;
    }
  if (drawn == 0) return ::testing::AssertionFailure() << "'" << txt << "' draws nothing";
  if (wrong > 0)
    return ::testing::AssertionFailure()
           << "'" << txt << "': " << wrong << " of " << drawn << " pixels differ";
  return ::testing::AssertionSuccess();
}

// Share of the picture's opaque pixels that the shot shows unchanged (the
// picture as big as the screen and drawn at its corner).
inline double sameAs(Surface* shot, const std::string& pictureFile) {
  SurfacePtr pic = loadShot(pictureFile);
  if (!shot || !pic || pic->w != shot->w || pic->h != shot->h) return 0.0;
  int same = 0, opaque = 0;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      uint16_t p = gfxtest::at(pic.get(), x, y);
      if (p == gfxtest::CYAN) continue;
      ++opaque;
      same += gfxtest::at(shot, x, y) == p;
    }
  return opaque ? static_cast<double>(same) / opaque : 0.0;
}

// The same share, leaving out the well the bricks live in (the board's
// cells, x 90-309 and y 10-229): a level's walls may cover all of it, the
// side panel and the frame around it are the board picture's own.
inline double sameAsAroundTheWell(Surface* shot, const std::string& pictureFile) {
  SurfacePtr pic = loadShot(pictureFile);
  if (!shot || !pic || pic->w != shot->w || pic->h != shot->h) return 0.0;
  int same = 0, opaque = 0;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      if (x >= 90 && x < 310 && y >= 10 && y < 230) continue;
      uint16_t p = gfxtest::at(pic.get(), x, y);
      if (p == gfxtest::CYAN) continue;
      ++opaque;
      same += gfxtest::at(shot, x, y) == p;
    }
  return opaque ? static_cast<double>(same) / opaque : 0.0;
}

// Share of non-black pixels in a rectangle.
inline double litShare(Surface* shot, int x0, int y0, int w, int h) {
  if (!shot) return 0.0;
  int lit = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) lit += gfxtest::at(shot, x, y) != 0;
  return static_cast<double>(lit) / (w * h);
}

// Runs the game on a replay script, saving the screen at the given frames as
// shot<N>.png in the game directory. The script plays as a player would, so
// its scores, progress and settings are kept (--save) for the test to read.
inline gameRun_t runScript(const GameDir& g, const std::string& script, const std::vector<int>& shots,
                           int frames) {
  g.write("script.rpl", script);
  std::vector<std::string> args = {"--headless", "--fast", "--save", "--replay", g.path("script.rpl"),
                                   "--frames", std::to_string(frames)};
  for (int f : shots) {
    args.push_back("--shot");
    args.push_back(std::to_string(f) + ":" + g.path("shot" + std::to_string(f) + ".png"));
  }
  return g.run(args);
}

// A press in frame f, released in the next.
inline std::string press(int f, const std::string& btn) {
  return std::to_string(f) + " " + btn + " down\n" + std::to_string(f + 1) + " " + btn + " up\n";
}

// One press per entry, each released in the next frame.
inline std::string presses(const std::vector<std::pair<int, std::string>>& list) {
  std::string s;
  for (const auto& p : list) s += press(p.first, p.second);
  return s;
}

}  // namespace menutest
