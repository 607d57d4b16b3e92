// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/solution.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"

namespace {

// A whole-token integer in [lo, hi]; false for anything else.
bool readInt(const std::string& tok, int lo, int hi, int& out) {
  if (tok.empty() || tok.size() > 9) return false;
  for (char c : tok)
    if (c < '0' || c > '9') return false;
  out = std::stoi(tok);
  return out >= lo && out <= hi;
}

bool parseLine(const std::vector<std::string>& t, Move& m) {
  constexpr int MAXCELL = BOARD_SIZE - 1;
  if (t[0] == "wait") {
    m.kind = Move::WAIT;
    return t.size() == 2 && readInt(t[1], 0, 1000000, m.n);
  }
  if (t[0] == "await") {
    m.kind = Move::AWAIT;
    return t.size() == 4 && readInt(t[1], 0, MAXCELL, m.x) && readInt(t[2], 0, MAXCELL, m.y) &&
           readInt(t[3], 1, RESERVED - 1, m.type);
  }
  m.kind = Move::PUSH;
  if (t.size() != 3 || !readInt(t[0], 0, MAXCELL, m.x) || !readInt(t[1], 0, MAXCELL, m.y)) return false;
  if (t[2] == "L") m.dir = -1;
  else if (t[2] == "R") m.dir = 1;
  else return false;
  return true;
}

bool atRest(const brickType* b) { return b->moveXspeed == 0 && b->moveYspeed == 0; }

bool restsThere(const playField* pf, int x, int y, int type) {
  const brickType* o = pf->board[x][y];
  return o && o != pf->blocker && o->type == type && atRest(o);
}

// Lets frames pass until done() holds before a frame; ENDED or STUCK when
// the level ended or patience ran out first.
template <typename Pred>
MoveOutcome waitFor(Sim& sim, Pred done) {
  for (int i = 0; i < MOVE_PATIENCE; ++i) {
    if (done()) return MoveOutcome::DONE;
    sim.step();
    if (sim.ended()) return MoveOutcome::ENDED;
  }
  return done() ? MoveOutcome::DONE : MoveOutcome::STUCK;
}

// No brick moves or vanishes, and nothing else can set one off: there are
// no movers (a blocked one turns round after a while).
bool stuck(const Sim& sim) {
  if (!sim.settled() || sim.lastResult() != 0) return false;
  const playField* pf = sim.field();
  if (pf->movingList->next) return false;
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y)
      if (isMover(pf->board[x][y])) return false;
  return true;
}

// No brick is on its way or vanishing (movers may be moving).
bool bricksStill(const playField& pf) {
  if (pf.removeList && pf.removeList->next) return false;
  if (pf.movingList)
    for (listItem* it = pf.movingList->next; it; it = it->next)
      if (isBrick(listData<brickType>(it))) return false;
  return true;
}

// In this frame no brick moved or vanished (movers may have moved).
bool calm(const Sim& sim) { return sim.lastResult() <= 0 && bricksStill(*sim.field()); }

}  // namespace

bool parseMoves(std::istream& in, std::vector<Move>& moves, std::string& err) {
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream words(text);
    std::vector<std::string> t;
    for (std::string w; words >> w;) t.push_back(w);
    if (t.empty()) continue;
    Move m;
    m.line = lineNo;
    if (!parseLine(t, m)) {
      err = "line " + std::to_string(lineNo) + ": not a move: '" + line + "'";
      return false;
    }
    moves.push_back(m);
  }
  return true;
}

bool readMovesFile(const std::string& file, std::vector<Move>& moves, std::string& err) {
  std::ifstream in(file);
  if (!in) {
    err = "cannot read '" + file + "'";
    return false;
  }
  if (!parseMoves(in, moves, err)) {
    err = file + ": " + err;
    return false;
  }
  return true;
}

std::string formatMove(const Move& m) {
  switch (m.kind) {
    case Move::WAIT: return "wait " + std::to_string(m.n);
    case Move::AWAIT:
      return "await " + std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.type);
    case Move::PUSH: break;
  }
  return std::to_string(m.x) + " " + std::to_string(m.y) + (m.dir < 0 ? " L" : " R");
}

Sim::Sim() = default;
Sim::~Sim() = default;
Sim::Sim(Sim&&) noexcept = default;
Sim& Sim::operator=(Sim&&) noexcept = default;

bool Sim::load(const std::string& levelFile, std::string& err) {
  info_.reset(mkLevelInfo(levelFile), LevelInfoDeleter());
  pf_ = std::make_unique<playField>();
  if (!info_ || !loadField(pf_.get(), levelFile)) {
    err = "cannot load level '" + levelFile + "'";
    return false;
  }
  pf_->levelInfo = info_.get();
  frame_ = 0;
  result_ = 0;
  // Nothing has been looked at yet, so the first step's scan sees it all.
  calm_ = 1;
  return true;
}

std::shared_ptr<levelInfo_t> copyLevelInfo(const levelInfo_t& from) {
  auto to = std::shared_ptr<levelInfo_t>(new levelInfo_t(), LevelInfoDeleter());
  to->file = from.file;
  to->imgFile = from.imgFile;
  to->author = from.author;
  to->levelName = from.levelName;
  to->seconds = from.seconds;
  if (from.teleList)
    for (listItem* it = from.teleList->next; it; it = it->next) {
      const telePort_t* t = listData<telePort_t>(it);
      teleAddToList(to->teleList, t->sx, t->sy, t->dx, t->dy);
    }
  return to;
}

Sim Sim::fromField(const playField& pf, const levelInfo_t& info) {
  Sim s;
  s.info_ = copyLevelInfo(info);
  s.pf_ = std::make_unique<playField>(pf);
  s.pf_->listener = nullptr;
  s.pf_->levelInfo = s.info_.get();
  // A board taken mid-play may have a brick on its way or a pair vanishing:
  // it has not been calm, so whoever waits for rest runs it on first. A board
  // standing still counts as looked at once, as one freshly loaded does.
  s.calm_ = bricksStill(pf) ? 1 : 0;
  return s;
}

Sim Sim::clone() const {
  Sim c;
  c.info_ = info_;
  c.frame_ = frame_;
  c.result_ = result_;
  c.calm_ = calm_;
  c.pf_ = std::make_unique<playField>(*pf_);
  return c;
}

int Sim::step() {
  ++frame_;
  simField(pf_.get(), nullptr);
  result_ = doRules(pf_.get());
  calm_ = calm(*this) ? calm_ + 1 : 0;
  return result_;
}

int Sim::frameLimit() const { return info_->seconds > 0 ? info_->seconds * TICS_PER_SECOND : 0; }

bool pushNow(playField* pf, int x, int y, int dir) {
  // What the player can grab in that cell, and only while it rests there.
  brickType* b = brickUnderCursor(pf, x, y);
  return b && pushAllowed(*pf, x, y, dir) && curMoveBrick(pf, b, dir);
}

MoveOutcome applyMove(Sim& sim, const Move& m) {
  if (sim.ended()) return MoveOutcome::ENDED;
  playField* pf = sim.field();
  switch (m.kind) {
    case Move::WAIT:
      for (int i = 0; i < m.n; ++i) {
        sim.step();
        if (sim.ended()) return MoveOutcome::ENDED;
      }
      return MoveOutcome::DONE;
    case Move::AWAIT: {
      // An arrival: one resting there now may be about to leave.
      MoveOutcome gone = waitFor(sim, [&] { return !restsThere(pf, m.x, m.y, m.type); });
      if (gone != MoveOutcome::DONE) return gone;
      return waitFor(sim, [&] { return restsThere(pf, m.x, m.y, m.type); });
    }
    case Move::PUSH: break;
  }
  MoveOutcome pushed = waitFor(sim, [&] { return pushNow(pf, m.x, m.y, m.dir); });
  // The game pushes in the frame it runs the step in.
  if (pushed == MoveOutcome::DONE) sim.step();
  return pushed;
}

CheckReport checkMoves(Sim& sim, const std::vector<Move>& moves, int slack) {
  CheckReport r;
  auto finish = [&](bool won, const std::string& msg) {
    r.won = won;
    r.frames = sim.frame();
    r.result = sim.lastResult();
    r.message = msg;
    if (!won) r.board = boardText(sim.field());
    return r;
  };
  auto where = [](const Move& m) {
    return m.line ? "line " + std::to_string(m.line) + " (" + formatMove(m) + ")" : formatMove(m);
  };
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    bool timed = i > 0 && moves[i - 1].kind != Move::PUSH;
    if (m.kind == Move::PUSH && slack > 0 && !timed) {
      Move pause;
      pause.kind = Move::WAIT;
      pause.n = slack;
      if (applyMove(sim, pause) != MoveOutcome::DONE)
        return finish(false, std::string(sim.lastResult() == -1 ? "won" : "unsolvable") + " before " + where(m));
    }
    MoveOutcome o = applyMove(sim, m);
    if (o == MoveOutcome::ENDED)
      return finish(false, std::string(sim.lastResult() == -1 ? "won" : "unsolvable") + " before " + where(m));
    if (o == MoveOutcome::STUCK)
      return finish(false, (m.kind == Move::PUSH ? "no brick could be pushed at " : "nothing arrived at ") + where(m));
    if (m.kind == Move::PUSH) {
      ++r.pushes;
      r.lastPushFrame = sim.frame();
    }
  }
  const int limit = sim.frameLimit();
  const int patience = sim.frame() + MOVE_PATIENCE;
  while (!sim.ended() && sim.frame() < (limit ? limit : patience) && !stuck(sim)) sim.step();
  if (sim.lastResult() == -2) return finish(false, "unsolvable after the last move");
  // The game ends the level when its clock reaches 0 in a frame not won.
  if (sim.lastResult() == -1 && (!limit || sim.frame() <= limit)) return finish(true, "won");
  if (limit && sim.frame() >= limit) return finish(false, "the time ran out");
  return finish(false, stuck(sim) ? "the board came to rest with bricks left" : "not won after the last move");
}

std::string stateText(const playField* pf) {
  std::string out;
  auto add = [&](const brickType* b) {
    if (b == pf->blocker) {
      out += "*;";
      return;
    }
    for (int v : {b->type, b->dx, b->dy, b->sx, b->sy, b->dmx, b->moveXspeed, b->moveYspeed, b->pxx, b->pxy,
                  b->curLock, b->dir, b->tl, b->checked})
      out += std::to_string(v) + ",";
    out += ";";
  };
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      if (pf->board[x][y]) add(pf->board[x][y]);
      else out += ".";
    }
  for (listItem* l : {pf->movingList, pf->removeList}) {
    out += "|";
    for (listItem* it = l->next; it; it = it->next) add(listData<brickType>(it));
  }
  return out;
}

std::string boardText(const playField* pf) {
  static const char sym[] = ".123456789AVH<>G#*";
  std::string out;
  for (int y = 0; y < BOARD_SIZE; ++y) {
    out += "    ";
    for (int x = 0; x < BOARD_SIZE; ++x) {
      const brickType* b = pf->board[x][y];
      out += b && b->type >= 0 && b->type <= RESERVED ? sym[b->type] : '.';
    }
    out += '\n';
  }
  return out;
}
