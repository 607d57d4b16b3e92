// levelsolve: plays, solves and measures levels headless with the game's own
// rules. Run without arguments for the commands.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/board.h"
#include "solve/solution.h"
#include "solve/solver.h"

namespace {

// Exit statuses of solve.
constexpr int EXIT_SOLVED = 0;
constexpr int EXIT_NO_SOLUTION = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_GAVE_UP = 3;

int usage() {
  std::fprintf(stderr,
               "usage: levelsolve check LEVEL.tvl SOLUTION.txt [--slack FRAMES]\n"
               "           follows a written solution: 0 when it wins within the time limit, 1 when not\n"
               "       levelsolve solve LEVEL.tvl [LIMITS]\n"
               "           the shortest line: 0 solved, 1 no solution, 3 gave up at the bounds\n"
               "limits: --max-states N  --max-pushes N  --seconds S  --threads N\n"
               "exit status 2: a file cannot be read or the command is wrong\n");
  return EXIT_BAD_INPUT;
}

double seconds(int frames) { return frames * double(RULES_FRAME_MS) / 1000.0; }

int check(const std::string& level, const std::string& file, int slack) {
  Sim sim;
  std::string err;
  std::vector<Move> moves;
  if (!sim.load(level, err) || !readMovesFile(file, moves, err)) {
    std::printf("%s\n", err.c_str());
    return EXIT_BAD_INPUT;
  }
  CheckReport r = checkMoves(sim, moves, slack);
  std::printf("%s: %s; %d pushes, frame %d (%.2f s of %d s), rules result %d\n", level.c_str(),
              r.won ? "won" : ("NOT WON: " + r.message).c_str(), r.pushes, r.frames, seconds(r.frames),
              sim.frameLimit() * RULES_FRAME_MS / 1000, r.result);
  std::printf("%s", r.board.c_str());
  return r.won ? 0 : 1;
}

// Reads the limit options from argv[from...]; false on anything else.
bool readLimits(int argc, char** argv, int from, SolveLimits& lim) {
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--max-states") lim.maxStates = std::atol(v);
    else if (a == "--max-pushes" || a == "--max-depth") lim.maxPushes = std::atoi(v);
    else if (a == "--seconds") lim.maxSeconds = std::atof(v);
    else if (a == "--threads") lim.threads = std::atoi(v);
    else return false;
  }
  return lim.maxStates > 0 && lim.maxPushes > 0 && lim.threads >= 0;
}

int solveCommand(const std::string& level, int argc, char** argv) {
  SolveLimits lim;
  if (!readLimits(argc, argv, 3, lim)) return usage();
  SolveResult r = solveLevelFile(level, lim);
  std::printf("# %s: %s (%ld states, %.2f s)\n", level.c_str(), r.message.c_str(), r.stats.states, r.stats.seconds);
  switch (r.status) {
    case SolveStatus::Solved:
      std::printf("%s", writtenSolutionText(r).c_str());
      return EXIT_SOLVED;
    case SolveStatus::NoSolution: return EXIT_NO_SOLUTION;
    case SolveStatus::GaveUp: break;
  }
  return r.stats.states == 0 && r.message.rfind("cannot", 0) == 0 ? EXIT_BAD_INPUT : EXIT_GAVE_UP;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string mode = argv[1];
  if (mode == "check" && argc == 4) return check(argv[2], argv[3], 0);
  if (mode == "check" && argc == 6 && std::string(argv[4]) == "--slack") return check(argv[2], argv[3], std::atoi(argv[5]));
  if (mode == "solve") return solveCommand(argv[2], argc, argv);
  return usage();
}
