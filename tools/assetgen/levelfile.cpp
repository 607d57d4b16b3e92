// SPDX-License-Identifier: GPL-3.0-or-later
// Level previews: each hand-written level file of a pack drawn
// with the theme's own tiles, 110 x 110, beside the level as "%s.png".
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assets.h"
#include "png.h"

namespace ag {
namespace {

struct Tele {
  int sx, sy, dx, dy;
};

struct LevelData {
  std::array<std::array<int, 11>, 11> cell{};  // [x][y]
  std::vector<Tele> teleports;
};

int lenientTwo(char a, char b) {
  // Two characters read as a decimal number, blanks and a leading zero allowed.
  int v = 0;
  bool any = false;
  for (char c : {a, b}) {
    if (c >= '0' && c <= '9') { v = v * 10 + (c - '0'); any = true; }
    else if (c == ' ' && !any) continue;
    else break;
  }
  return v;
}

bool readLevel(const std::string& path, LevelData& lv) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line == "[data]") { data = true; break; }
    if (line.rfind("teleport=", 0) == 0) {
      Tele t{};
      if (std::sscanf(line.c_str() + 9, "%d,%d:%d,%d", &t.sx, &t.sy, &t.dx, &t.dy) == 4) lv.teleports.push_back(t);
    }
  }
  if (!data) return false;
  for (int y = 0; y < 11 && std::getline(in, line); y++) {
    std::string row;
    for (char c : line) if (c != '\r') row += c;
    for (int x = 0; x < 11 && size_t(2 * x + 1) < row.size(); x++) {
      int v = lenientTwo(row[size_t(2 * x)], row[size_t(2 * x + 1)]);
      lv.cell[size_t(x)][size_t(y)] = (v >= 1 && v <= 16) ? v : 0;
    }
  }
  return true;
}

int wallShape(const LevelData& lv, int x, int y) {
  auto w = [&](int i, int j) { return i >= 0 && j >= 0 && i < 11 && j < 11 && lv.cell[size_t(i)][size_t(j)] == 16; };
  static const int table[16] = {15, 9, 10, 0, 12, 13, 6, 3, 11, 2, 14, 1, 8, 5, 7, 4};
  int k = (w(x - 1, y) ? 8 : 0) | (w(x, y - 1) ? 4 : 0) | (w(x + 1, y) ? 2 : 0) | (w(x, y + 1) ? 1 : 0);
  return table[k];
}

Image preview(const LevelData& lv, const Image& tiles, const Image& walls) {
  // Empty cells stay transparent: the level selector shows the picture as
  // dots over its star field, and only the level's own objects should show.
  Image big(220, 220);
  for (int y = 0; y < 11; y++)
    for (int x = 0; x < 11; x++) {
      int t = lv.cell[size_t(x)][size_t(y)];
      if (t == 0) continue;
      if (t == 16) {
        int s = wallShape(lv, x, y);
        if (s == 15) blitRegion(big, tiles, 15 * 20, 0, 20, 20, x * 20, y * 20);
        else blitRegion(big, walls, (s % 3) * 20, (s / 3) * 20, 20, 20, x * 20, y * 20);
      } else {
        blitRegion(big, tiles, (t - 1) * 20, 0, 20, 20, x * 20, y * 20);
      }
    }
  for (const Tele& t : lv.teleports) {
    if (t.sx < 0 || t.sy < 0 || t.sx > 10 || t.sy > 10 || t.dx < 0 || t.dy < 0 || t.dx > 10 || t.dy > 10) continue;
    // The still dotted path the editor shows, then the marker on top.
    int x = t.sx * 20 + 10, y = t.sy * 20 + 10, ex = t.dx * 20 + 10, ey = t.dy * 20 + 10;
    for (int step = 0; x != ex || y != ey; step++) {
      x += (ex > x) - (ex < x);
      y += (ey > y) - (ey < y);
      if (step % 3 == 0)
        for (int j = 0; j < 2; j++)
          for (int i = 0; i < 2; i++) big.at(x + i - 1 < 0 ? 0 : x + i - 1, y + j - 1 < 0 ? 0 : y + j - 1) = hex(0x40ff70);
    }
    blitRegion(big, tiles, 17 * 20, 0, 20, 20, t.sx * 20, t.sy * 20);
  }
  return shrink(big, 2);
}

}  // namespace

void makeLevelPreviews(const Ctx& c, const std::string& packDir, const Image& tiles, const Image& walls) {
  for (int n = 0;; n++) {
    std::string rel = packDir + "/levels/level" + std::to_string(n) + ".tvl";
    LevelData lv;
    if (!readLevel(c.srcPath(rel), lv)) break;
    writePng(c.path(rel + ".png"), preview(lv, tiles, walls), Png::Keyed);
  }
}

}  // namespace ag
