// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing levels end to end: the real binary's --play tool mode with a button
// script, in a fresh directory that links the repository's data/ and packs/.
// Levels are drawn as text; scripts are built from taps and holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/board_text.h"
#include "support/tavrick_run.h"

namespace gameplay {

// A level file in the written form. The drawing's rows fill the bottom of the
// board, in the characters of support/board_text.h.
inline std::string levelText(int seconds, const std::vector<std::string>& rows,
                             const std::string& extraHeader = "") {
  std::ostringstream s;
  s << "#Author of level\nauthor=Tests\n\n#Name of the level\nlevelname=Fixture\n\n"
    << "#Seconds to complete level\nseconds=" << seconds << "\n\n"
    << "board=board\ntileset=tiles\nsounddir=snd\nmusic=none\ncharmap=charmap\n"
    << "cursor=cursor.png\n"
    << extraHeader << "\n#The level-data block\n[data]\n";
  const int empty = 11 - static_cast<int>(rows.size());
  for (int y = 0; y < 11; y++) {
    std::string row = y < empty ? std::string() : rows[y - empty];
    for (int x = 0; x < 11; x++) {
      char c = x < static_cast<int>(row.size()) ? row[x] : '.';
      const int code = std::max(0, boardtext::codeOf(c));
      s << static_cast<char>('0' + code / 10) << static_cast<char>('0' + code % 10);
    }
    s << "\n";
  }
  return s.str();
}

// A button script in the replay format.
class Script {
 public:
  Script& down(int frame, const std::string& btn) { return add(frame, btn + " down"); }
  Script& up(int frame, const std::string& btn) { return add(frame, btn + " up"); }
  // Pressed in one frame, released in the next.
  Script& tap(int frame, const std::string& btn) { return down(frame, btn).up(frame + 1, btn); }
  Script& quit(int frame) { return add(frame, "QUIT"); }

  // Steers the cursor from cell (fx, fy) to (tx, ty), one tap every other
  // frame from `frame` on; returns the first frame after the last tap.
  int walk(int frame, int fx, int fy, int tx, int ty) {
    for (; fx < tx; fx++, frame += 2) tap(frame, "RIGHT");
    for (; fx > tx; fx--, frame += 2) tap(frame, "LEFT");
    for (; fy < ty; fy++, frame += 2) tap(frame, "DOWN");
    for (; fy > ty; fy--, frame += 2) tap(frame, "UP");
    return frame;
  }
  // Grabs the brick under the cursor and pushes it one cell (dir "LEFT" or
  // "RIGHT") in `frame`, letting go in the next.
  Script& push(int frame, const std::string& dir) {
    down(frame, "B").down(frame, dir);
    return up(frame + 1, dir).up(frame + 1, "B");
  }

  std::string text() const {
    std::vector<std::tuple<int, int, std::string>> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return std::get<0>(a) < std::get<0>(b);
    });
    std::string t;
    for (const auto& e : sorted) t += std::to_string(std::get<0>(e)) + " " + std::get<2>(e) + "\n";
    return t;
  }

 private:
  Script& add(int frame, const std::string& what) {
    events_.emplace_back(frame, static_cast<int>(events_.size()), what);
    return *this;
  }
  std::vector<std::tuple<int, int, std::string>> events_;
};

struct PlayResult {
  int status = -1;
  std::string outcome;  // won, timeout, unsolvable, unfinished; empty without a result line
  int score = -1, time = -1, moves = -1, combos = -1;
  std::string out, err;
};

inline PlayResult parseResult(const gameRun_t& r) {
  PlayResult p;
  p.status = r.status;
  p.out = r.out;
  p.err = r.err;
  static const std::regex line(
      "result: (\\w+) score=(-?\\d+) time=(-?\\d+) moves=(-?\\d+) combos=(-?\\d+)\n$");
  std::smatch m;
  if (std::regex_search(r.out, m, line)) {
    p.outcome = m[1];
    p.score = std::stoi(m[2]);
    p.time = std::stoi(m[3]);
    p.moves = std::stoi(m[4]);
    p.combos = std::stoi(m[5]);
  }
  return p;
}

inline std::ostream& operator<<(std::ostream& o, const PlayResult& p) {
  return o << "status " << p.status << ", " << p.outcome << " score=" << p.score
           << " time=" << p.time << " moves=" << p.moves << " combos=" << p.combos
           << "\n--- stdout ---\n"
           << p.out << "--- stderr ---\n"
           << p.err;
}

// Writes the level and the script into the run's directory and plays it
// headless on the fast clock.
inline PlayResult play(const GameDir& dir, const std::string& level, const Script& script,
                       std::vector<std::string> extra = {}) {
  dir.write("level.tvl", level);
  dir.write("script.txt", script.text());
  std::vector<std::string> args = {"--headless", "--fast", "--play", dir.path("level.tvl"),
                                   "--replay", dir.path("script.txt")};
  args.insert(args.end(), extra.begin(), extra.end());
  return parseResult(dir.run(args));
}

}  // namespace gameplay
