/*
 * Finds levels that repeat one another across packs. findSimilar reads each pack's level files in
 * number order and keeps, per level, an id, its name folded to lower case with single spaces, a
 * board key that is the same for a board and its mirror image, and the solver's push line when it
 * solved the level. It then compares every pair once and can record up to three reasons for the
 * same pair. The key comes from keyOf via boardKey, and line containment from insideOneWay via
 * lineInside.
 */
#include "similar.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <sys/stat.h>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "solve/metrics.h"
#include "solve/solution.h"

namespace {

// Lines shorter than this, or walking one brick along in a single run, are
// too common to say anything.
constexpr std::size_t MIN_LINE = 4;
constexpr int MIN_RUNS = 2;

// True only for a regular file, so a directory named like a level ends the scan too.
bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Trailing slashes go first, so "packs/a/" gives "a".
std::string baseName(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::size_t slash = dir.rfind('/');
  return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

// Lowercases and turns each run of whitespace into one space, dropping it at both ends: "  Big
// Drop " becomes "big drop".
std::string folded(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c)) || (!out.empty() && out.back() != ' '))
      out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The board read left to right or mirrored, with the brick kinds numbered
// in the order they are met, and the teleports sorted.
std::string keyOf(const playField& pf, const levelInfo_t& info, bool mirror) {
  // Mirroring flips only the column; rows keep their order.
  auto col = [&](int x) { return mirror ? BOARD_SIZE - 1 - x : x; };
  // Kinds 1 to 10 are renumbered in the order the scan first meets them, so boards using kinds 3
  // then 7 and kinds 5 then 2 get the same letters.
  int rename[32] = {};
  int nextKind = 1;
  std::string key;
  for (int y = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x) {
      const brickType* o = pf.board[col(x)][y];
      // An empty cell and the blocker both read as 0.
      int t = o && o != pf.blocker ? o->type : 0;
      if (t >= 1 && t <= 10) {
        if (!rename[t]) rename[t] = nextKind++;
        t = rename[t];
      } else if (mirror && t == ONEWAYLEFT) {
        t = ONEWAYRIGHT;
      } else if (mirror && t == ONEWAYRIGHT) {
        t = ONEWAYLEFT;
      }
      key += static_cast<char>('A' + t);
    }
  std::vector<std::string> teles;
  // The scan starts after the list's head item; sorting makes the key independent of list order.
  for (listItem* it = info.teleList->next; it; it = it->next) {
    const telePort_t* t = listData<telePort_t>(it);
    teles.push_back(std::to_string(col(t->sx)) + "," + std::to_string(t->sy) + ":" + std::to_string(col(t->dx)) + "," +
                    std::to_string(t->dy));
  }
  std::sort(teles.begin(), teles.end());
  for (const std::string& t : teles) key += ";" + t;
  return key;
}

std::string boardKey(const playField& pf, const levelInfo_t& info) {
  // Taking the smaller key gives a board and its mirror image the same key.
  return std::min(keyOf(pf, info, false), keyOf(pf, info, true));
}

bool insideOneWay(const std::vector<SolvePush>& a, const std::vector<SolvePush>& b, bool mirror) {
  // Short lines, lines longer than b, and lines with fewer than MIN_RUNS runs never count as
  // inside.
  if (a.size() < MIN_LINE || a.size() > b.size() || countRuns(a) < MIN_RUNS) return false;
  // a must match a contiguous stretch of b, tried at every start.
  for (std::size_t at = 0; at + a.size() <= b.size(); ++at) {
    // The first push fixes the sideways shift; the rest must keep it.
    const int shift = b[at].x - (mirror ? -a[0].x : a[0].x);
    bool same = true;
    for (std::size_t i = 0; i < a.size() && same; ++i) {
      const SolvePush& p = a[i];
      const SolvePush& q = b[at + i];
      same = q.y == p.y && q.dir == (mirror ? -p.dir : p.dir) && q.x == (mirror ? -p.x : p.x) + shift;
    }
    if (same) return true;
  }
  return false;
}

struct Entry {
  std::string id, name, key;
  std::vector<SolvePush> line;
  bool solved = false;
};

}  // namespace

bool lineInside(const std::vector<SolvePush>& a, const std::vector<SolvePush>& b) {
  return insideOneWay(a, b, false) || insideOneWay(a, b, true);
}

std::string boardKeyOfFile(const std::string& file, std::string& err) {
  Sim sim;
  // A file that fails to load gives an empty key with err set.
  if (!sim.load(file, err)) return "";
  return boardKey(*sim.field(), *sim.field()->levelInfo);
}

bool readIntendedPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& out,
                       std::string& err) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts every line, blank or comment-only ones included, so the error names the true line;
    // words after the second are ignored.
    ++n;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string a, b;
    if (!(words >> a)) continue;
    if (!(words >> b)) {
      err = "line " + std::to_string(n) + ": two levels wanted";
      return false;
    }
    out.push_back({a, b});
  }
  return true;
}

bool findSimilar(const std::vector<std::string>& packs, const SolveLimits& limits, std::vector<SimilarPair>& out,
                 std::string& err, std::FILE* log) {
  std::vector<Entry> levels;
  SolveLimits lim = limits;
  // The search runs without writing solutions.
  lim.writeSolution = false;
  for (const std::string& pack : packs) {
    const std::size_t before = levels.size();
    for (int n = 0;; ++n) {
      const std::string file = pack + "/levels/level" + std::to_string(n) + ".tvl";
      if (!exists(file)) break;
      Sim sim;
      // One unreadable level aborts the whole run.
      if (!sim.load(file, err)) return false;
      Entry e;
      e.id = baseName(pack) + "/level" + std::to_string(n);
      e.name = folded(sim.field()->levelInfo->levelName.value_or(""));
      e.key = boardKey(*sim.field(), *sim.field()->levelInfo);
      SolveResult r = solveLevel(*sim.field(), *sim.field()->levelInfo, lim);
      // Only levels solved within the limits take part in the line check.
      e.solved = r.status == SolveStatus::Solved;
      e.line = r.pushes;
      if (log) {
        std::fprintf(log, "%s: %s\n", e.id.c_str(), r.message.c_str());
        std::fflush(log);
      }
      levels.push_back(std::move(e));
    }
    // A pack whose level0 is missing counts as empty.
    if (levels.size() == before) {
      err = "no levels in '" + pack + "'";
      return false;
    }
  }
  // Each pair is seen once, with a read before b.
  for (std::size_t i = 0; i < levels.size(); ++i)
    for (std::size_t j = i + 1; j < levels.size(); ++j) {
      const Entry& a = levels[i];
      const Entry& b = levels[j];
      if (a.key == b.key) out.push_back({a.id, b.id, "same board"});
      if (a.solved && b.solved) {
        // At most one line reason per pair, and a inside b is checked first.
        if (lineInside(a.line, b.line)) out.push_back({a.id, b.id, "line of " + a.id + " inside " + b.id + "'s"});
        else if (lineInside(b.line, a.line)) out.push_back({a.id, b.id, "line of " + b.id + " inside " + a.id + "'s"});
      }
      // Empty names never match.
      if (!a.name.empty() && a.name == b.name) out.push_back({a.id, b.id, "same name"});
    }
  return true;
}
