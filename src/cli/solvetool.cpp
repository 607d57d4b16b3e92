// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/solvetool.h"

#include <cstdio>

#include "core/board.h"
#include "core/levels.h"
#include "io/pack.h"
#include "solve/solver.h"

// The file is checked and loaded with its level info, then the solver runs under the limits and
// exactly one outcome line is printed.
int solveTool(const std::string& levelFile, int maxPushes, int memoryMb, int seconds) {
  // A pipe or a device named like a level would never end a read.
  if (!isFile(levelFile)) {
    std::printf("Couldn't read level '%s': no such level file.\n", levelFile.c_str());
    return SOLVE_EXIT_CANNOT_READ;
  }
  playField pf;
  LevelInfoPtr info(mkLevelInfo(levelFile));
  if (!info || !loadField(&pf, levelFile)) {
    std::printf("Couldn't read level '%s'.\n", levelFile.c_str());
    return SOLVE_EXIT_CANNOT_READ;
  }
  // The board only borrows this pointer; info owns it and lives until this function returns, which
  // covers the whole solve.
  pf.levelInfo = info.get();

  SolveLimits limits;
  limits.threads = solveThreadsLeavingACore();
  // A seconds value of 0 or less falls back to SOLVE_TOOL_SECONDS (60). Memory and pushes keep the
  // SolveLimits defaults unless they are positive.
  limits.maxSeconds = seconds > 0 ? seconds : SOLVE_TOOL_SECONDS;
  if (memoryMb > 0) limits.maxMegabytes = memoryMb;
  if (maxPushes > 0) limits.maxPushes = maxPushes;
  const SolveResult r = solveLevel(pf, *info, limits);
  switch (r.status) {
    case SolveStatus::Solved:
      // Plural form: "1 push", "3 pushes". The written solution text follows on the next lines.
      std::printf("# %s: solved in %zu push%s\n%s", levelFile.c_str(), r.pushes.size(), r.pushes.size() == 1 ? "" : "es",
                  writtenSolutionText(r).c_str());
      return SOLVE_EXIT_SOLVED;
    case SolveStatus::NoSolution:
      // A level can be proved lost before any position is stored: a kind
      // whose bricks can never meet.
      if (r.stats.states > 0)
        std::printf("No solution: all %ld positions the level can reach were searched, and none "
                    "clears the board.\n", r.stats.states);
      else
        std::printf("No solution: some bricks can never reach a partner of their kind.\n");
      return SOLVE_EXIT_NO_SOLUTION;
    case SolveStatus::NeverAtRest:
      // Only the text after the message's first ": " is shown, e.g. "x: loops forever" prints
      // "loops forever".
      std::printf("Never comes to rest: %s.\n", r.message.substr(r.message.find(':') + 2).c_str());
      return SOLVE_EXIT_NEVER_AT_REST;
    case SolveStatus::GaveUp:
      // GaveUp leaves the switch to reach the message below.
      break;
  }
  std::printf("Gave up at the bounds: %s; the level may or may not be solvable.\n",
              r.message.substr(r.message.find(':') + 2).c_str());
  return SOLVE_EXIT_GAVE_UP;
}
