// levelsolve: plays levels headless with the game's own rules.
//
//   levelsolve check LEVEL.tvl SOLUTION.txt [--slack FRAMES]
//       follows the written solution; exit status 0 when it wins the level
//       within its time limit, 1 when not, 2 when a file cannot be read.
//       With slack, pushes not timed by a wait or await line come that many
//       frames late at least, as a player's or a replay's would
//   levelsolve solve LEVEL.tvl [--max-depth N] [--horizon FRAMES]
//                              [--max-states N] [--slack FRAMES] [--exact]
//       searches for a winning solution and prints it in the same form,
//       timing the pushes with wait or await lines where pushes that many
//       frames late (25 by default) would lose; exit status 0 when one was
//       found, 1 when none within the bounds
#include <cstdio>
#include <cstdlib>
#include <string>

#include "solution.h"
#include "solver.h"
#include "core/board.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: levelsolve check LEVEL.tvl SOLUTION.txt [--slack FRAMES]\n"
               "       levelsolve solve LEVEL.tvl [--max-depth N] [--horizon FRAMES] [--max-states N] [--slack FRAMES] [--exact]\n");
  return 2;
}

double seconds(int frames) { return frames * double(RULES_FRAME_MS) / 1000.0; }

int check(const std::string& level, const std::string& file, int slack) {
  Sim sim;
  std::string err;
  std::vector<Move> moves;
  if (!sim.load(level, err) || !readMovesFile(file, moves, err)) {
    std::printf("%s\n", err.c_str());
    return 2;
  }
  CheckReport r = checkMoves(sim, moves, slack);
  std::printf("%s: %s; %d pushes, frame %d (%.2f s of %d s), rules result %d\n", level.c_str(),
              r.won ? "won" : ("NOT WON: " + r.message).c_str(), r.pushes, r.frames, seconds(r.frames),
              sim.frameLimit() * RULES_FRAME_MS / 1000, r.result);
  std::printf("%s", r.board.c_str());
  return r.won ? 0 : 1;
}

int solve(const std::string& level, int argc, char** argv) {
  SolveOptions opt;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    auto num = [&](int& out) {
      if (i + 1 >= argc) return false;
      out = std::atoi(argv[++i]);
      return out > 0;
    };
    bool ok = a == "--exact" ? (opt.exact = true)
              : a == "--max-depth" ? num(opt.maxDepth)
              : a == "--horizon" ? num(opt.horizon)
              : a == "--max-states" ? num(opt.maxStates)
              : a == "--slack" ? num(opt.slack)
              : false;
    if (!ok) return usage();
  }
  Sim sim;
  std::string err;
  if (!sim.load(level, err)) {
    std::printf("%s\n", err.c_str());
    return 2;
  }
  SolveResult r = solveLevel(sim, opt);
  std::printf("# %s: %s (%d states)\n", level.c_str(), r.message.c_str(), r.states);
  if (!r.found) return 1;
  for (const Move& m : r.moves) std::printf("%s\n", formatMove(m).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string mode = argv[1];
  if (mode == "check" && argc == 4) return check(argv[2], argv[3], 0);
  if (mode == "check" && argc == 6 && std::string(argv[4]) == "--slack") return check(argv[2], argv[3], std::atoi(argv[5]));
  if (mode == "solve") return solve(argv[2], argc, argv);
  return usage();
}
