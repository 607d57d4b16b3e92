// SPDX-License-Identifier: GPL-3.0-or-later
// levelsolve: plays, solves and measures levels headless with the game's own
// rules. Run without arguments for the commands.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "core/board.h"
#include "core/levels.h"
#include "draft.h"
#include "similar.h"
#include "solve/metrics.h"
#include "solve/solution.h"
#include "solve/solver.h"

namespace {

// Exit statuses of solve.
constexpr int EXIT_SOLVED = 0;
constexpr int EXIT_NO_SOLUTION = 1;
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_GAVE_UP = 3;
constexpr int EXIT_NEVER_AT_REST = 4;

// Any status the switch does not name falls through with GaveUp to 3, so a solver result never
// maps to 2; 2 is kept for bad files and arguments.
int exitFor(SolveStatus s) {
  switch (s) {
    case SolveStatus::Solved: return EXIT_SOLVED;
    case SolveStatus::NoSolution: return EXIT_NO_SOLUTION;
    case SolveStatus::NeverAtRest: return EXIT_NEVER_AT_REST;
    case SolveStatus::GaveUp: break;
  }
  return EXIT_GAVE_UP;
}

// Prints to stderr and returns 2, so each command can answer any malformed argument with return
// usage().
int usage() {
  std::fprintf(stderr,
               "usage: levelsolve check LEVEL.tvl SOLUTION.txt [--slack FRAMES]\n"
               "           follows a written solution: 0 when it wins within the time limit, 1 when not\n"
               "           or when the level has mistakes (each warned of with its file and line)\n"
               "       levelsolve solve LEVEL.tvl [LIMITS]\n"
               "           the shortest line: 0 solved, 1 no solution, 3 gave up at the bounds,\n"
               "           4 the board never comes to rest\n"
               "       levelsolve metrics LEVEL.tvl [LIMITS]\n"
               "           par, openings that win and lose, dead-end share, mechanics needed\n"
               "       levelsolve verify LEVEL.tvl WRITTEN.txt [--margin N] [--needs MECH[,MECH]] [LIMITS]\n"
               "           the written solution wins, is at most N pushes (3) longer than par, is no\n"
               "           unedited draft, and\n"
               "           each mechanic named is still needed: 0 when all hold, 1 when not\n"
               "       levelsolve report PACKDIR [--solutions DIR] [LIMITS]\n"
               "           a table of the pack's levels (markdown); DIR holds levelN.txt button\n"
               "           scripts and levelN.moves written solutions\n"
               "       levelsolve draft OUTDIR [--mechanics MECH[,MECH]] [--kinds N] [--triples]\n"
               "                        [--par MIN-MAX] [--dead SHARE] [--count N] [--tries N] [--seed N]\n"
               "           random drafts around the mechanics, filtered by the metrics; never\n"
               "           ship one unedited\n"
               "       levelsolve similar PACKDIR... [--intended FILE] [LIMITS]\n"
               "           levels that repeat one another: the same board (mirrored, kinds renamed),\n"
               "           one's winning line inside another's on the same rows, or a shared name;\n"
               "           0 when every pair found is listed in FILE as intended, 1 when not\n"
               "       levelsolve par LEVEL.tvl... [--check] [LIMITS]\n"
               "           writes each level's par (the fewest pushes that win) into its file as\n"
               "           par=N, or with --check only says whether the par written is the par:\n"
               "           0 when every level has its par, 1 when one is unsolved or (--check) out of date\n"
               "limits: --max-states N  --max-pushes N  --seconds S  --threads N  --memory MB (256)\n"
               "mechanics: oneway lift platform glue teleport\n"
               "exit status 2: a file cannot be read or the command is wrong\n");
  return EXIT_BAD_INPUT;
}

// Frames times TIC_MS gives milliseconds; the double keeps the fraction that integer division
// would drop before the divide by 1000.
double seconds(int frames) { return frames * double(TIC_MS) / 1000.0; }

int check(const std::string& level, const std::string& file, int slack) {
  Sim sim;
  std::string err;
  std::vector<Move> moves;
  // Counted before loading, so only warnings raised while loading and following this level count
  // against it.
  const int warningsBefore = levelWarningCount();
  // Short-circuit: when the level fails to load, the moves file is never read, and err holds
  // whichever message came first.
  if (!sim.load(level, err) || !readMovesFile(file, moves, err)) {
    std::printf("%s\n", err.c_str());
    return EXIT_BAD_INPUT;
  }
  CheckReport r = checkMoves(sim, moves, slack);
  // A level the game reads only with warnings is not ready to ship, whatever
  // the solution does on it.
  if (const int found = levelWarningCount() - warningsBefore) {
    std::printf("%s: NOT WON: the level has %d mistake(s), each said above\n", level.c_str(), found);
    return 1;
  }
  // The limit is printed in whole seconds, because frameLimit() * TIC_MS / 1000 is integer
  // arithmetic.
  std::printf("%s: %s; %d pushes, frame %d (%.2f s of %d s), rules result %d\n", level.c_str(),
              r.won ? "won" : ("NOT WON: " + r.message).c_str(), r.pushes, r.frames, seconds(r.frames),
              sim.frameLimit() * TIC_MS / 1000, r.result);
  std::printf("%s", r.board.c_str());
  return r.won ? 0 : 1;
}

// Reads the limit options from argv[from...]; false on anything else.
bool readLimits(int argc, char** argv, int from, SolveLimits& lim) {
  // Options come in flag-value pairs; a flag left without a value at the end makes the whole line
  // wrong.
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--max-states") lim.maxStates = std::atol(v);
    else if (a == "--max-pushes" || a == "--max-depth") lim.maxPushes = std::atoi(v);
    else if (a == "--seconds") lim.maxSeconds = std::atof(v);
    else if (a == "--threads") lim.threads = std::atoi(v);
    else if (a == "--memory") lim.maxMegabytes = std::atol(v);
    else return false;
  }
  // Checked after parsing, so a value atol or atoi could not read becomes 0 and is refused:
  // "--max-states abc" gives 0 and fails maxStates > 0, while "--threads 0" and "--seconds 0"
  // pass.
  return lim.maxStates > 0 && lim.maxPushes > 0 && lim.threads >= 0 && lim.maxMegabytes > 0 && lim.maxSeconds >= 0;
}

int solveCommand(const std::string& level, int argc, char** argv) {
  SolveLimits lim;
  // argv[2] is the level, so the limit options start at argv[3].
  if (!readLimits(argc, argv, 3, lim)) return usage();
  SolveResult r = solveLevelFile(level, lim);
  std::printf("# %s: %s; %ld states in %.2f s\n", level.c_str(), r.message.c_str(), r.stats.states, r.stats.seconds);
  if (r.status == SolveStatus::Solved) std::printf("%s", writtenSolutionText(r).c_str());
  // A give-up with no states searched and a message starting "cannot" (rfind at 0 is a prefix
  // test) is read as an unreadable file and reported as 2, not 3.
  if (r.status == SolveStatus::GaveUp && r.stats.states == 0 && r.message.rfind("cannot", 0) == 0) return EXIT_BAD_INPUT;
  return exitFor(r.status);
}

struct Loaded {
  Sim sim;
  bool ok = false;
};

// Prints the load error itself, so callers only test ok.
Loaded loadLevel(const std::string& file) {
  Loaded l;
  std::string err;
  l.ok = l.sim.load(file, err);
  if (!l.ok) std::printf("%s\n", err.c_str());
  return l;
}

// Comma-separated names are ORed into one set; one unknown name makes the whole result 0, and so
// does an empty list, which callers take as a bad list.
unsigned readMechanics(const std::string& list) {
  unsigned set = 0;
  std::stringstream in(list);
  for (std::string w; std::getline(in, w, ',');) {
    unsigned m = mechanicByName(w);
    if (!m) return 0;
    set |= m;
  }
  return set;
}

std::string percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f%%", 100 * share);
  return buf;
}

std::string checksText(const LevelMetrics& m) {
  std::string out;
  for (const MechanicCheck& c : m.checks)
    out += (out.empty() ? "" : ", ") + std::string(mechanicName(c.mechanic)) + " " + needText(c);
  // "none" when the metrics checked no mechanic at all.
  return out.empty() ? "none" : out;
}

int metricsCommand(const std::string& level, int argc, char** argv) {
  SolveLimits lim;
  if (!readLimits(argc, argv, 3, lim)) return usage();
  Loaded l = loadLevel(level);
  if (!l.ok) return EXIT_BAD_INPUT;
  LevelMetrics m = measureLevel(*l.sim.field(), *l.sim.field()->levelInfo, lim);
  // When the search gave up, the counts cover only the positions reached, and the line says so.
  std::printf("%s\n  %s; par %d in %d runs, %d choices on the line; suggested time limit %d s\n  openings: %d, winning %d, losing at once %d\n  positions: %ld, dead ends %ld (%s)%s\n"
              "  mechanics: %s\n",
              level.c_str(), m.solution.message.c_str(), m.par, m.runs, m.choices, m.suggestedSeconds(), m.firstMoves, m.winningFirstMoves,
              m.losingFirstMoves, m.states, m.deadStates, percent(m.deadShare()).c_str(),
              m.status == SolveStatus::GaveUp ? " (search cut short: figures are partial)" : "",
              checksText(m).c_str());
  std::printf("%s", writtenSolutionText(m.solution).c_str());
  // The exit status follows the solution's status, as solve does.
  return exitFor(m.solution.status);
}

int verifyCommand(const std::string& level, const std::string& written, int argc, char** argv) {
  int margin = 3;
  unsigned needs = 0;
  // argv[0] fills slot 0 so that readLimits can read rest from index 1, the same as for the other
  // commands.
  std::vector<char*> rest{argv[0]};
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    // A --margin or --needs with no value after it goes to rest, where readLimits refuses it.
    if (a == "--margin" && i + 1 < argc) margin = std::atoi(argv[++i]);
    else if (a == "--needs" && i + 1 < argc) {
      needs = readMechanics(argv[++i]);
      if (!needs) return usage();
    } else rest.push_back(argv[i]);
  }
  SolveLimits lim;
  if (!readLimits(static_cast<int>(rest.size()), rest.data(), 1, lim)) return usage();
  Loaded l = loadLevel(level);
  std::vector<Move> moves;
  std::string err;
  if (!l.ok || !readMovesFile(written, moves, err)) {
    std::printf("%s\n", err.c_str());
    return EXIT_BAD_INPUT;
  }
  // The written line is played on run, the clone, while l.sim is what the solver searches below.
  Sim run = l.sim.clone();
  CheckReport rep = checkMoves(run, moves);
  bool ok = true;
  const levelInfo_t& info = *l.sim.field()->levelInfo;
  // A level counts as an unedited draft when its author is DRAFT_AUTHOR or its name begins "Draft
  // ", which is how makeDrafts names each draft.
  if (info.author.value_or("") == DRAFT_AUTHOR || info.levelName.value_or("").rfind("Draft ", 0) == 0) {
    std::printf("%s: an unedited draft: give it a name and an author\n", level.c_str());
    ok = false;
  }
  std::printf("%s: written solution %s in %d pushes\n", level.c_str(), rep.won ? "wins" : ("does NOT win: " + rep.message).c_str(),
              rep.pushes);
  ok = ok && rep.won;
  lim.writeSolution = false;
  // With no --needs, only the margin is checked, and par itself is never computed.
  if (!needs) {
    // Only whether a line more than margin pushes shorter exists: a search
    // that deep and no deeper.
    const int deep = rep.pushes - margin - 1;
    bool shorter = false;
    if (deep >= 0) {
      lim.maxPushes = deep;
      SolveResult r = solveLevel(*l.sim.field(), info, lim);
      shorter = r.status == SolveStatus::Solved;
      if (shorter)
        std::printf("par %zu: the written solution is more than %d pushes longer\n", r.pushes.size(), margin);
    }
    if (!shorter && deep >= 0)
      std::printf("no line of %d pushes or fewer: the written solution is within the margin\n", deep);
    if (deep < 0) std::printf("no par can be more than %d pushes shorter\n", margin);
    // Fails on a written line that loses, an unedited draft or a shorter line found; a search that
    // gave up at deep counts as no shorter line.
    return ok && !shorter ? 0 : 1;
  }
  // With --needs the full shortest line is wanted, since par is the yardstick for each mechanic.
  SolveResult r = solveLevel(*l.sim.field(), *l.sim.field()->levelInfo, lim);
  if (r.status != SolveStatus::Solved) {
    std::printf("solver: %s\n", r.message.c_str());
    return 1;
  }
  const int par = static_cast<int>(r.pushes.size());
  // Written 12 pushes against par 9 with margin 3 passes; 13 fails.
  const bool shortEnough = rep.pushes <= par + margin;
  std::printf("par %d: the written solution is %s\n", par,
              shortEnough ? "within the margin" : ("more than " + std::to_string(margin) + " pushes longer").c_str());
  ok = ok && shortEnough;
  // The par decides most mechanics at the cost of one search each; the full
  // measure (forcing another mechanic, setting a trap) only for the rest.
  std::optional<LevelMetrics> full;
  const unsigned present = mechanicsOf(*l.sim.field(), info);
  for (unsigned mech = 1; mech <= MECH_TELEPORT; mech <<= 1) {
    if (!(needs & mech)) continue;
    // Asking for a mechanic the board does not have fails outright, without any search.
    if (!(present & mech)) {
      // A needs line left over from a board that has changed.
      std::printf("%s: NOT on the board\n", mechanicName(mech));
      ok = false;
      continue;
    }
    LevelCopy without = withoutMechanic(*l.sim.field(), *l.sim.field()->levelInfo, mech);
    SolveResult w = solveLevel(*without.field, *without.info, lim);
    // Needed when the level cannot be won without it, when the win without it is at least
    // MECHANIC_MARGIN pushes longer, or for glue when the win without it is that much shorter; a
    // search that gave up proves nothing here and falls to the full measure.
    bool needed = w.status == SolveStatus::NoSolution ||
                  (w.status == SolveStatus::Solved &&
                   (static_cast<int>(w.pushes.size()) >= par + MECHANIC_MARGIN ||
                    (mech == MECH_GLUE && static_cast<int>(w.pushes.size()) <= par - MECHANIC_MARGIN)));
    if (needed) {
      std::printf("%s: needed (without it: %s)\n", mechanicName(mech), w.message.c_str());
      continue;
    }
    // The full measure is computed at most once and shared by every mechanic still undecided.
    if (!full) full = measureLevel(*l.sim.field(), info, lim);
    const MechanicCheck* c = nullptr;
    for (const MechanicCheck& k : full->checks)
      if (k.mechanic == mech) c = &k;
    // A mechanic the measure did not check counts as not needed.
    needed = c && c->needed;
    std::printf("%s: %s\n", mechanicName(mech),
                c ? needText(*c).c_str() : ("NOT needed (without it: " + w.message + ")").c_str());
    ok = ok && needed;
  }
  return ok ? 0 : 1;
}

// True for anything stat can see, directories included.
bool fileExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// The last frame a button script presses or lets go of anything in.
int lastScriptFrame(const std::string& file) {
  // An unreadable file yields no lines and so -1.
  std::ifstream in(file);
  int last = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Each line starts with its frame number; atoi reads the leading integer and gives 0 when
    // there is none.
    last = std::max(last, std::atoi(line.c_str()));
  }
  return last;
}

// Options start at argv[3]; everything but --solutions and its directory goes to readLimits.
int reportCommand(const std::string& pack, int argc, char** argv) {
  std::string solutions;
  std::vector<char*> rest{argv[0]};
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--solutions" && i + 1 < argc) solutions = argv[++i];
    else rest.push_back(argv[i]);
  }
  SolveLimits lim;
  if (!readLimits(static_cast<int>(rest.size()), rest.data(), 1, lim)) return usage();
  std::printf("| # | level | par | written | openings (win / lose) | dead ends | runs | choices | mechanics needed | time limit | suggested | recorded | limit / recorded |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  int bad = 0;
  // Levels are numbered from level0 and the table stops at the first missing number, so a gap
  // hides every level after it.
  for (int n = 0;; ++n) {
    const std::string level = pack + "/levels/level" + std::to_string(n) + ".tvl";
    if (!fileExists(level)) break;
    Loaded l = loadLevel(level);
    // One unreadable level ends the report with 2, after the rows already printed.
    if (!l.ok) return EXIT_BAD_INPUT;
    const levelInfo_t& info = *l.sim.field()->levelInfo;
    LevelMetrics m = measureLevel(*l.sim.field(), info, lim);
    std::string written = "-", recorded = "-", ratio = "-";
    if (!solutions.empty()) {
      std::vector<Move> moves;
      std::string err;
      const std::string base = solutions + "/level" + std::to_string(n);
      if (readMovesFile(base + ".moves", moves, err)) {
        Sim run = l.sim.clone();
        CheckReport rep = checkMoves(run, moves);
        written = rep.won ? std::to_string(rep.pushes) : "NOT WON";
        int scriptEnd = lastScriptFrame(base + ".txt");
        // The time is only worked out when the line wins and the script pressed something after
        // frame 0.
        if (rep.won && scriptEnd > 0) {
          // The script's play starts after the countdown (and the start picture).
          int start = 150 + (info.startImg ? 27 : 0);
          // Script frames after the countdown plus the frames from the last push to the win:
          // scriptEnd 1000, start 150 and 30 frames after the last push give 880 frames.
          double secs = (scriptEnd - start + (rep.frames - rep.lastPushFrame)) * TIC_MS / 1000.0;
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.1f s", secs);
          recorded = buf;
          // The level's time limit over the recorded time; 0.0 stands in when the recording has no
          // positive length.
          std::snprintf(buf, sizeof buf, "%.1f", secs > 0 ? info.seconds / secs : 0.0);
          ratio = buf;
        }
      }
    }
    std::string needed;
    for (const MechanicCheck& c : m.checks)
      needed += (needed.empty() ? "" : ", ") + std::string(mechanicName(c.mechanic)) + (c.needed ? "" : " (not needed)");
    std::printf("| %d | %s | %s | %s | %d / %d | %s%s | %d | %d | %s | %d s | %d s | %s | %s |\n", n + 1,
                info.levelName.value_or("?").c_str(), m.par >= 0 ? std::to_string(m.par).c_str() : m.solution.message.c_str(),
                written.c_str(), m.winningFirstMoves, m.losingFirstMoves, percent(m.deadShare()).c_str(),
                m.status == SolveStatus::GaveUp ? "+" : "", m.runs, m.choices, needed.empty() ? "-" : needed.c_str(),
                info.seconds, m.suggestedSeconds(), recorded.c_str(), ratio.c_str());
    std::fflush(stdout);
    // Only levels the metrics could not solve make the report exit 1; a written line that loses
    // still shows in the table without failing it.
    if (m.par < 0) ++bad;
  }
  return bad ? 1 : 0;
}

// Replaces path by text whole, or leaves it as it was.
bool writeWhole(const std::string& path, const std::string& text) {
  // The text goes to a file beside path and is renamed over it only once fully written, so a
  // failed write never leaves path half written.
  const std::string tmp = path + ".par-tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Tested after the flush so that a failed write is caught before the rename.
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

int parCommand(int argc, char** argv) {
  std::vector<std::string> levels;
  std::vector<char*> rest{argv[0]};
  bool checkOnly = false;
  // --check takes no value; any other "--" option takes the next argument as its value and goes to
  // readLimits, and everything else is a level file.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") checkOnly = true;
    else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      rest.push_back(argv[i]);
      rest.push_back(argv[++i]);
    } else levels.push_back(a);
  }
  SolveLimits lim;
  // Only the length of the line is wanted, never its written form.
  lim.writeSolution = false;
  if (levels.empty() || !readLimits(static_cast<int>(rest.size()), rest.data(), 1, lim)) return usage();
  int bad = 0;
  for (const std::string& level : levels) {
    std::ifstream in(level, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The text is read once, both to learn the par already written and to be rewritten with the
    // new one.
    LevelInfoPtr info(levelInfoFromText(text.str(), level));
    // One unreadable level stops the command with 2, leaving levels after it unvisited.
    if (!in || !info) {
      std::printf("%s: cannot be read as a level\n", level.c_str());
      return EXIT_BAD_INPUT;
    }
    // The solver loads the level from its file again; the text read above serves only for the
    // written par and the rewrite.
    SolveResult r = solveLevelFile(level, lim);
    if (r.status != SolveStatus::Solved) {
      std::printf("%s: no par (%s); the file is left as it was\n", level.c_str(), r.message.c_str());
      ++bad;
      continue;
    }
    const int par = static_cast<int>(r.pushes.size());
    // A par outside 1 to LEVEL_MAX_PAR is counted as a failure and the file is left untouched.
    if (par < 1 || par > LEVEL_MAX_PAR) {
      std::printf("%s: a par of %d cannot be written\n", level.c_str(), par);
      ++bad;
      continue;
    }
    if (checkOnly) {
      // A par of 0 in the file means none was written, as the message below shows.
      const bool same = info->par == par;
      std::printf("%s: par %d%s\n", level.c_str(), par,
                  same ? "" : (", the file says " + (info->par ? std::to_string(info->par) : std::string("none"))).c_str());
      bad += same ? 0 : 1;
      continue;
    }
    std::string out;
    if (!levelTextWithPar(text.str(), par, out)) return EXIT_BAD_INPUT;
    // A file whose text already carries this par is not rewritten at all.
    if (out != text.str() && !writeWhole(level, out)) {
      std::printf("%s: cannot be written\n", level.c_str());
      return EXIT_BAD_INPUT;
    }
    std::printf("%s: par %d%s\n", level.c_str(), par, info->par == par ? " (unchanged)" : "");
    std::fflush(stdout);
  }
  return bad ? 1 : 0;
}

// Each option reads its value through val, which gives an empty string when none follows, so atoi
// and atof see it as 0.
int draftCommand(const std::string& outDir, int argc, char** argv) {
  DraftOrder order;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    auto val = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--mechanics") order.mechanics = readMechanics(val());
    else if (a == "--kinds") order.kinds = std::atoi(val().c_str());
    else if (a == "--triples") order.triples = true;
    else if (a == "--par") {
      std::string v = val();
      // The par range must be two integers joined by a dash, as 4-10; anything else is a usage
      // error.
      if (std::sscanf(v.c_str(), "%d-%d", &order.minPar, &order.maxPar) != 2) return usage();
    } else if (a == "--dead") order.minDeadShare = std::atof(val().c_str());
    else if (a == "--count") order.count = std::atoi(val().c_str());
    else if (a == "--tries") order.tries = std::atoi(val().c_str());
    else if (a == "--seed") order.seed = static_cast<uint32_t>(std::atol(val().c_str()));
    else if (a == "--threads") order.limits.threads = std::atoi(val().c_str());
    else if (a == "--max-states") order.limits.maxStates = std::atol(val().c_str());
    else return usage();
  }
  // At most ten kinds, one brick type each, numbered 1 to kinds.
  if (order.kinds < 1 || order.kinds > 10) return usage();
  // The quick and full searches of each draft are capped at this many states anyway, so no larger
  // bound is passed on.
  if (order.limits.maxStates > 300000) order.limits.maxStates = 300000;
  // Progress lines go to stdout, mixed in with the file names printed below.
  std::vector<Draft> drafts = makeDrafts(order, stdout);
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    const std::string file = outDir + "/draft" + std::to_string(i + 1) + ".tvl";
    std::ofstream out(file);
    out << drafts[i].text;
    out.close();
    // Tested after close, so a write that failed while flushing is caught too.
    if (!out) {
      // A missing or read-only OUTDIR must not pass for drafts kept.
      std::printf("%s: cannot be written\n", file.c_str());
      return EXIT_BAD_INPUT;
    }
    std::printf("%s\n%s", file.c_str(), writtenSolutionText(drafts[i].metrics.solution).c_str());
  }
  // 1 when not one board met the order within the tries.
  return drafts.empty() ? 1 : 0;
}

int similarCommand(int argc, char** argv) {
  std::vector<std::string> packs;
  std::string intendedFile;
  std::vector<char*> rest{argv[0]};
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--intended" && i + 1 < argc) intendedFile = argv[++i];
    else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      rest.push_back(argv[i]);
      rest.push_back(argv[++i]);
    } else packs.push_back(a);
  }
  SolveLimits lim;
  // Each level's line is only a witness here: a level too hard to solve
  // quickly still takes part in the board and name checks.
  lim.maxSeconds = 20;
  if (packs.empty() || !readLimits(static_cast<int>(rest.size()), rest.data(), 1, lim)) return usage();
  std::vector<std::pair<std::string, std::string>> intended;
  std::string err;
  if (!intendedFile.empty()) {
    std::ifstream in(intendedFile);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be read and a file that cannot be parsed both exit 2; err is empty only
    // in the first case.
    if (!in || !readIntendedPairs(text.str(), intended, err)) {
      std::printf("%s: %s\n", intendedFile.c_str(), err.empty() ? "cannot be read" : err.c_str());
      return EXIT_BAD_INPUT;
    }
  }
  std::vector<SimilarPair> pairs;
  if (!findSimilar(packs, lim, pairs, err, stderr)) {
    std::printf("%s\n", err.c_str());
    return EXIT_BAD_INPUT;
  }
  // A pair matches in either order, so "a b" in the file covers a found pair "b a".
  auto listed = [&](const SimilarPair& p) {
    for (const auto& [a, b] : intended)
      if ((a == p.a && b == p.b) || (a == p.b && b == p.a)) return true;
    return false;
  };
  int unlisted = 0;
  for (const SimilarPair& p : pairs) {
    const bool ok = listed(p);
    unlisted += ok ? 0 : 1;
    std::printf("%s %s: %s%s\n", p.a.c_str(), p.b.c_str(), p.why.c_str(), ok ? " (intended)" : "");
  }
  // Pairs listed but no longer found are only reported; they do not change the exit status.
  for (const auto& [a, b] : intended) {
    bool found = false;
    for (const SimilarPair& p : pairs) found = found || (a == p.a && b == p.b) || (a == p.b && b == p.a);
    if (!found) std::printf("%s %s: listed as intended, no longer alike\n", a.c_str(), b.c_str());
  }
  std::printf("%zu pairs alike, %d of them not listed as intended\n", pairs.size(), unlisted);
  return unlisted ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every command takes at least one argument after its name.
  if (argc < 3) return usage();
  std::string mode = argv[1];
  // check takes exactly the level and solution, or those two plus --slack and its value; any other
  // count falls to usage.
  if (mode == "check" && argc == 4) return check(argv[2], argv[3], 0);
  if (mode == "check" && argc == 6 && std::string(argv[4]) == "--slack") return check(argv[2], argv[3], std::atoi(argv[5]));
  if (mode == "solve") return solveCommand(argv[2], argc, argv);
  if (mode == "metrics") return metricsCommand(argv[2], argc, argv);
  if (mode == "verify" && argc >= 4) return verifyCommand(argv[2], argv[3], argc, argv);
  if (mode == "report") return reportCommand(argv[2], argc, argv);
  if (mode == "draft") return draftCommand(argv[2], argc, argv);
  if (mode == "similar") return similarCommand(argc, argv);
  if (mode == "par") return parCommand(argc, argv);
  return usage();
}
