// levelcheck: plays a level with the game's own rules, following a written
// solution, and says whether it is won and how long it took.
//
//   levelcheck LEVEL.tvl SOLUTION.txt
//
// A solution is plain text: one move per line, "X Y L" or "X Y R" (push the
// brick resting in cell X, Y one cell left or right), "wait N" (let N
// frames pass) or "await X Y TYPE" (let frames pass until an object of that
// type code arrives and rests in cell X, Y: a mover coming to where it is
// needed; one already there is first let go). '#'
// starts a comment. Each move waits until that brick rests in its cell and
// can be pushed, as a player would.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "board.h"
#include "cursor.h"
#include "levels.h"
#include "ticks.h"

namespace {

// The board as text, for the message when a solution goes wrong.
void printBoard(playField& pf) {
  for (int y = 0; y < 11; y++) {
    std::string row;
    for (int x = 0; x < 11; x++) {
      brickType* b = pf.board[x][y];
      const char* sym = ".123456789AVH<>G#*";
      row += b ? sym[b->type] : '.';
    }
    std::printf("    %s\n", row.c_str());
  }
}

struct Play {
  playField pf;
  cursorType cur{};
  int frames = 0;
  int step() {
    ticksAdvance(FRAME_MS);
    frameStart();
    frames++;
    simField(&pf, &cur);
    return doRules(&pf);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: levelcheck LEVEL.tvl SOLUTION.txt\n");
    return 2;
  }
  std::string level = argv[1];
  ticksSetMode(CLOCK_FAST);
  LevelInfoPtr info(mkLevelInfo(level));
  if (!info) {
    std::printf("%s: not a level\n", level.c_str());
    return 1;
  }
  Play p;
  if (!loadField(&p.pf, level)) return 1;
  p.pf.levelInfo = info.get();
  initCursor(&p.cur);

  std::ifstream sol(argv[2]);
  if (!sol) {
    std::printf("%s: cannot read\n", argv[2]);
    return 1;
  }
  std::string line;
  int lineNo = 0, moves = 0;
  while (std::getline(sol, line)) {
    lineNo++;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string a;
    in >> a;
    if (a.empty()) continue;
    if (a == "wait") {
      int n = 0;
      in >> n;
      for (int i = 0; i < n; i++) {
        int r = p.step();
        if (r == -2 || r == -1) {
          std::printf("%s: %s while waiting at line %d\n", level.c_str(), r == -1 ? "won" : "unsolvable", lineNo);
          return 1;
        }
      }
      continue;
    }
    if (a == "await") {
      int x = -1, y = -1, type = 0;
      in >> x >> y >> type;
      if (x < 0 || x > 10 || y < 0 || y > 10) {
        std::printf("%s: bad await at line %d\n", argv[2], lineNo);
        return 1;
      }
      // An arrival: if it is there already it may be about to leave, so
      // first let it go and then wait for it to come back.
      auto isThere = [&] {
        brickType* o = p.pf.board[x][y];
        return o && o->type == type && o->moveXspeed == 0 && o->moveYspeed == 0;
      };
      bool there = false, gone = !isThere();
      for (int i = 0; i < 3000 && !there; i++) {
        if (!gone && !isThere()) gone = true;
        if (gone && isThere()) {
          there = true;
          break;
        }
        int r = p.step();
        if (r == -2 || r == -1) {
          std::printf("%s: %s while awaiting at line %d\n", level.c_str(), r == -1 ? "won" : "unsolvable", lineNo);
          return 1;
        }
      }
      if (!there) {
        std::printf("%s: nothing of type %d came to %d,%d (line %d)\n", level.c_str(), type, x, y, lineNo);
        return 1;
      }
      continue;
    }
    int x = std::stoi(a), y = -1;
    std::string d;
    in >> y >> d;
    int dir = d == "L" ? -1 : d == "R" ? 1 : 0;
    if (dir == 0 || x < 0 || x > 10 || y < 0 || y > 10) {
      std::printf("%s: bad move at line %d\n", argv[2], lineNo);
      return 1;
    }
    bool pushed = false;
    for (int tries = 0; tries < 1500 && !pushed; tries++) {
      brickType* b = brickUnderCursor(&p.pf, x, y);
      if (b && b->moveXspeed == 0 && b->moveYspeed == 0 && b->sx == x && b->sy == y && curMoveBrick(&p.pf, b, dir)) {
        pushed = true;
        break;
      }
      int r = p.step();
      if (r == -2 || r == -1) {
        std::printf("%s: %s before the move at line %d\n", level.c_str(), r == -1 ? "won" : "unsolvable", lineNo);
        return 1;
      }
    }
    if (!pushed) {
      std::printf("%s: no brick to push at %d,%d (line %d)\n", level.c_str(), x, y, lineNo);
      printBoard(p.pf);
      return 1;
    }
    moves++;
    int r = p.step();
    if (r == -2) {
      std::printf("%s: unsolvable after the move at line %d\n", level.c_str(), lineNo);
      return 1;
    }
  }
  for (int i = 0; i < 5000; i++) {
    int r = p.step();
    if (r == -1) {
      std::printf("%s: won with %d moves in %.1f s (time limit %d s)\n", level.c_str(), moves, p.frames * FRAME_MS / 1000.0,
                  info->time);
      if (p.frames * FRAME_MS / 1000 * 3 > info->time) {
        std::printf("  but the time limit leaves too little room\n");
        return 1;
      }
      return 0;
    }
    if (r == -2) {
      std::printf("%s: unsolvable at the end of the solution\n", level.c_str());
      return 1;
    }
  }
  std::printf("%s: not won at the end of the solution\n", level.c_str());
  return 1;
}
