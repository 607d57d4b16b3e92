// SPDX-License-Identifier: GPL-3.0-or-later
// Every level with a recorded solution must be winnable. For each pack
// directory PACK under tests/fixtures/replays/, the written solution of
// packs/PACK/levels/levelN.tvl (PACK/levelN.moves: cells and directions) is
// turned into a button script a player could have pressed, recorded beside
// it in PACK/levelN.txt, and that script is played through the real binary
// on every run.
//
// The script is worked out by playing the level with the game's own rules,
// frame by frame in the game's order (push, simulation step, rules), while
// the cursor is steered to each brick with one tap every other frame. To
// write fresh scripts after a level or its solution changed, run this test
// with TAVRICK_REPLAY_OUT=<directory> and copy the files from there
// (<directory>/PACK/levelN.txt).

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"
#include "core/levels.h"
#include "support/test_game_run.h"
#include "platform/ticks.h"

namespace {

const std::string PACKS = std::string(TAVRICK_SOURCE_DIR) + "/packs/";
const std::string REPLAYS = std::string(TAVRICK_FIXTURES) + "/replays/";

// One level with a recorded solution.
struct Recorded {
  std::string pack;  // directory name, under packs/ and under the replays
  int n = 0;
  std::string level() const { return PACKS + pack + "/levels/level" + std::to_string(n) + ".tvl"; }
  std::string written() const { return REPLAYS + pack + "/level" + std::to_string(n) + ".moves"; }
  std::string script() const { return REPLAYS + pack + "/level" + std::to_string(n) + ".txt"; }
};
void PrintTo(const Recorded& r, std::ostream* os) { *os << r.pack << "/level" << r.n; }

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Every pack directory under the replays and each of its levels that has a
// written solution, in level order.
std::vector<Recorded> recordedLevels() {
  std::vector<std::string> packs;
  if (DIR* d = opendir(REPLAYS.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name[0] != '.' && exists(PACKS + name + "/levels")) packs.push_back(name);
    }
    closedir(d);
  }
  std::sort(packs.begin(), packs.end());
  std::vector<Recorded> out;
  for (const std::string& p : packs)
    for (int n = 0; exists(Recorded{p, n}.level()); n++)
      if (exists(Recorded{p, n}.written())) out.push_back({p, n});
  return out;
}

// Plays a level by the rules alone, in the game's frame order.
class Sim {
 public:
  explicit Sim(const std::string& level) : info_(mkLevelInfo(level)) {
    ticksSetMode(CLOCK_FAST);
    ok_ = info_ && loadField(&pf_, level);
    pf_.levelInfo = info_.get();
    initCursor(&cur_);
  }
  ~Sim() { pf_.levelInfo = nullptr; }
  bool ok() const { return ok_; }
  playField& pf() { return pf_; }
  int seconds() const { return info_->seconds; }
  bool hasStartImage() const { return info_->startImg.has_value(); }

  // One frame of play; push (if any) comes first, as the game's buttons do.
  int step(brickType* push = nullptr, int dir = 0, bool* pushed = nullptr) {
    // As the main loop: the frame starts, and ends 20 ms of game time later.
    frameStart();
    cur_.lock = push != nullptr;
    if (push) *pushed = curMoveBrick(&pf_, push, dir) == 1;
    simField(&pf_, &cur_);
    frames_++;
    int r = doRules(&pf_);
    ticksAdvance(FRAME_MS);
    return r;
  }
  int frames() const { return frames_; }

 private:
  LevelInfoPtr info_;
  playField pf_;
  cursorType cur_{};
  bool ok_ = false;
  int frames_ = 0;
};

// Whether the player's push of the brick resting at (x, y) would start now;
// asks the same questions as the push itself without changing anything.
brickType* pushable(playField& pf, int x, int y, int dir) {
  brickType* b = pf.board[x][y];
  if (!b || !isBrick(b) || b->moveXspeed || b->moveYspeed || b->sx != x || b->sy != y) return nullptr;
  if (isBrickFalling(&pf, b)) return nullptr;
  const int nx = x + dir;
  if (nx < 0 || nx > 10 || pf.board[nx][y]) return nullptr;
  if (y < 10 && pf.board[x][y + 1]) {
    const int under = pf.board[x][y + 1]->type;
    if (under == GLUE || (under == ONEWAYLEFT && dir > 0) || (under == ONEWAYRIGHT && dir < 0))
      return nullptr;
  }
  return b;
}

// Turns a written solution into a button script, or explains why it cannot.
struct Made {
  std::string script;
  std::string error;
};

Made makeReplay(const Recorded& rec) {
  const std::string levelFile = rec.level();
  const std::string solutionFile = rec.written();
  const std::string n = rec.pack + "/level" + std::to_string(rec.n);
  Made made;
  std::optional<std::string> solution = slurp(solutionFile);
  if (!solution) return {"", "no solution " + solutionFile};
  Sim sim(levelFile);
  if (!sim.ok()) return {"", "cannot load " + levelFile};

  std::ostringstream out;
  out << "# The solution of packs/" << rec.pack << "/levels/level" << rec.n
      << ".tvl, made from tests/fixtures/replays/" << n << ".moves.\n";
  // The start picture wants B after half a second; then the whole countdown.
  int frame = 1;
  if (sim.hasStartImage()) {
    out << "26 B down\n27 B up\n";
    frame = 27;
  }
  frame += 150;  // the first frame of play
  int curX = 5, curY = 5;
  int cursorFree = frame;  // the first frame in which the cursor may be steered
  int r = 0;
  auto fail = [&](const std::string& why) {
    return Made{"", n + ": " + why};
  };
  auto advance = [&](brickType* push = nullptr, int dir = 0) {
    bool pushed = false;
    r = sim.step(push, dir, &pushed);
    frame++;
    return pushed;
  };

  std::istringstream lines(*solution);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    lineNo++;
    std::istringstream in(line);
    std::string word;
    if (line.empty() || line[0] == '#' || !(in >> word)) continue;
    const std::string where = " (line " + std::to_string(lineNo) + ")";
    if (word == "wait") {
      int count = 0;
      in >> count;
      for (int i = 0; i < count && r >= 0; i++) advance();
    } else if (word == "await") {
      int x = -1, y = -1, type = 0;
      in >> x >> y >> type;
      if (!onBoard(x, y)) return fail("bad await" + where);
      auto there = [&] {
        brickType* o = sim.pf().board[x][y];
        return o && o->type == type && o->moveXspeed == 0 && o->moveYspeed == 0;
      };
      // One that is there already may be about to leave: wait for it to come back.
      bool gone = !there();
      int limit = 3000;
      while (r >= 0 && !(gone && there())) {
        if (--limit == 0) return fail("nothing arrives" + where);
        advance();
        if (!there()) gone = true;
      }
    } else {
      int x = std::atoi(word.c_str()), y = -1;
      std::string d;
      in >> y >> d;
      const int dir = d == "L" ? -1 : d == "R" ? 1 : 0;
      if (!dir || !onBoard(x, y)) return fail("bad move" + where);
      // Steer the cursor there, one tap every other frame.
      const char* h = x > curX ? "RIGHT" : "LEFT";
      const char* v = y > curY ? "DOWN" : "UP";
      int tap = cursorFree;
      for (int i = 0; i < std::abs(x - curX); i++, tap += 2)
        out << tap << " " << h << " down\n" << tap + 1 << " " << h << " up\n";
      for (int i = 0; i < std::abs(y - curY); i++, tap += 2)
        out << tap << " " << v << " down\n" << tap + 1 << " " << v << " up\n";
      curX = x;
      curY = y;
      while (r >= 0 && frame < tap) advance();
      // Then push as soon as the brick rests there and can go.
      int limit = 3000;
      while (r >= 0) {
        brickType* b = pushable(sim.pf(), x, y, dir);
        if (b) {
          const int pushFrame = frame;
          if (!advance(b, dir)) return fail("push refused" + where);
          const char* button = dir < 0 ? "LEFT" : "RIGHT";
          out << pushFrame << " B down\n" << pushFrame << " " << button << " down\n"
              << pushFrame + 1 << " " << button << " up\n" << pushFrame + 1 << " B up\n";
          cursorFree = pushFrame + 2;
          break;
        }
        if (--limit == 0) return fail("no brick to push at " + std::to_string(x) + "," +
                                      std::to_string(y) + where);
        advance();
      }
    }
    if (r == -1) return fail("won before the end of the solution" + where);
    if (r == -2) return fail("unsolvable" + where);
  }
  for (int limit = 5000; r == 0 || r > 0; limit--) {
    if (limit == 0) return fail("not won at the end of the solution");
    advance();
  }
  if (r == -2) return fail("unsolvable at the end of the solution");
  if (sim.frames() * FRAME_MS >= sim.seconds() * 1000) return fail("out of time");
  made.script = out.str();
  return made;
}

class GameSolutions : public ::testing::TestWithParam<Recorded> {};

TEST_P(GameSolutions, TheRecordedScriptComesFromTheWrittenSolution) {
  const Recorded& rec = GetParam();
  Made made = makeReplay(rec);
  ASSERT_EQ(made.error, "");
  if (const char* outDir = std::getenv("TAVRICK_REPLAY_OUT")) {
    const std::string dir = std::string(outDir) + "/" + rec.pack;
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/level" + std::to_string(rec.n) + ".txt") << made.script;
  }
  std::optional<std::string> recorded = slurp(rec.script());
  ASSERT_TRUE(recorded) << "no recorded script " << rec.script() << "; make one with TAVRICK_REPLAY_OUT";
  EXPECT_EQ(*recorded, made.script) << "the recorded script is stale; make a fresh one with "
                                       "TAVRICK_REPLAY_OUT";
}

TEST_P(GameSolutions, TheRecordedScriptWinsTheLevel) {
  const Recorded& rec = GetParam();
  GameDir dir;
  gameplay::PlayResult r = gameplay::parseResult(
      dir.run({"--headless", "--fast", "--play", rec.level(), "--replay", rec.script()}));
  EXPECT_EQ(r.status, 0) << r;
  EXPECT_EQ(r.outcome, "won") << r;
  EXPECT_GT(r.score, 0) << r;
  // The watch looks at the board after every push of a line that wins: it
  // must never call one of those positions lost.
  EXPECT_EQ(r.out.find("No way to win from here"), std::string::npos) << r;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GameSolutions);
INSTANTIATE_TEST_SUITE_P(RecordedLevels, GameSolutions, ::testing::ValuesIn(recordedLevels()),
                         [](const auto& info) {
                           std::string name = info.param.pack + "_level" + std::to_string(info.param.n);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace

// A shipped level without its recorded solution would go unchecked.
TEST(GameSolutions, EveryShippedLevelHasItsRecordedSolution) {
  std::vector<std::string> packs;
  if (DIR* d = opendir(PACKS.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') packs.push_back(e->d_name);
    closedir(d);
  }
  ASSERT_FALSE(packs.empty());
  for (const std::string& p : packs)
    for (int n = 0; exists(Recorded{p, n}.level()); n++) {
      EXPECT_TRUE(exists(Recorded{p, n}.written())) << p << " level" << n;
      EXPECT_TRUE(exists(Recorded{p, n}.script())) << p << " level" << n;
    }
}

// A pack's clock grows with its levels: a later level never gets less time
// than the one before it, and none gets less than 30 s. A level added with
// a limit copied from an easy one would break the curve unseen.
TEST(GameSolutions, TimeLimitsNeverFallThroughAPack) {
  std::vector<std::string> packs;
  if (DIR* d = opendir(PACKS.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') packs.push_back(e->d_name);
    closedir(d);
  }
  ASSERT_FALSE(packs.empty());
  for (const std::string& p : packs) {
    int before = 30;
    for (int n = 0; exists(Recorded{p, n}.level()); n++) {
      LevelInfoPtr info(mkLevelInfo(Recorded{p, n}.level()));
      ASSERT_TRUE(info) << p << " level" << n;
      EXPECT_GE(info->seconds, before) << p << " level" << n << " has less time than the level before it";
      before = std::max(before, static_cast<int>(info->seconds));
    }
  }
}
