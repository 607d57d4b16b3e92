// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/level.h"

#include <algorithm>
#include <utility>

#include "core/levels.h"

namespace game {

namespace {

void deleteInfo(levelInfo_t* li) { freeLevelInfo(&li); }

Event boardEvent(const BoardEvent& e) {
  Event out{EventKind::Landed};
  switch (e.kind) {
    case BoardEventKind::Landed: out.kind = EventKind::Landed; break;
    case BoardEventKind::OneWayPush: out.kind = EventKind::OneWayPush; break;
    case BoardEventKind::PairVanishes: out.kind = EventKind::PairVanishes; break;
    case BoardEventKind::Teleported: out.kind = EventKind::Teleported; break;
  }
  out.type = e.brick ? e.brick->type : 0;
  out.x = e.px;
  out.y = e.py;
  out.fromX = e.fromPx;
  out.fromY = e.fromPy;
  return out;
}

// The board's step with its events collected; the listener lives only for
// the step, so a copy of the level never reports into a stale list.
int runBoard(Level& l, std::vector<Event>& out) {
  l.board.listener = [&out](playField*, const BoardEvent& e) { out.push_back(boardEvent(e)); };
  simField(&l.board, &l.cursor);
  const int r = doRules(&l.board);
  l.board.listener = nullptr;
  return r;
}

void countdownTic(Level& l, const Intent& in, std::vector<Event>& out) {
  l.countdownTics -= 1;
  if (in.menu) {
    l.countdownSeconds = 0;
    l.countdownTics = 0;
  }
  if (in.hold && l.countdownSeconds != 0) {
    l.countdownSeconds = 0;
    l.countdownTics = COUNTDOWN_GO_TICS;
  }
  // The number on screen is the one before this tic's turn: the next tic
  // shows the next number.
  l.countdownShown = l.countdownSeconds;
  updateCursor(&l.cursor);
  if (l.countdownTics > 0) return;
  l.countdownSeconds -= 1;
  l.countdownTics = COUNTDOWN_STEP_TICS;
  if (l.countdownSeconds == -1) {
    l.phase = Phase::Playing;
  } else if (l.countdownSeconds == 0) {
    l.countdownTics = COUNTDOWN_GO_TICS;
    out.push_back(Event{EventKind::CountdownGo});
  } else {
    Event e{EventKind::CountdownTick};
    e.count = l.countdownSeconds;
    out.push_back(e);
  }
}

// Takes back the last push: everything as it was just before it but the
// clock and the time played, which go on (less the cost).
void undoTic(Level& l, std::vector<Event>& out) {
  // Once the board is cleared the level is won: nothing is taken back from it.
  if (l.undo.empty() || l.cleared) return;
  const int clockMs = l.clockMs, playedMs = l.playedMs;
  const int cost = std::min(l.undoCostMs, std::max(0, clockMs - 1000));
  Level back = *l.undo.back();
  l = std::move(back);
  l.clockMs = clockMs - cost;
  l.playedMs = playedMs;
  Event e{EventKind::Undone};
  e.count = cost;
  out.push_back(e);
}

// Grab and push while B or X is held; the cursor moves only with empty hands.
void handsTic(Level& l, const Intent& in, std::vector<Event>& out) {
  cursorType& cur = l.cursor;
  // The level as it is before a push this tic may start, kept if one does.
  std::shared_ptr<const Level> before;
  if (in.hold && (in.left || in.right)) before = std::make_shared<const Level>(l);
  if (in.hold) {
    l.restartAsked = false;
    bool grabbed = false;
    brickType* b = cursorGrab(&l.board, &cur, &grabbed);
    if (grabbed) out.push_back(Event{EventKind::Grabbed, b->type, cur.px, cur.py});
    if (b && (in.left || in.right)) {
      if ((in.right && curMoveBrick(&l.board, b, 1)) || (in.left && curMoveBrick(&l.board, b, -1))) {
        ++l.moves;
        l.undo.push_back(std::move(before));
        Event e{EventKind::Pushed, b->type, cur.px, cur.py};
        e.fromX = b->pxx;
        e.fromY = b->pxy;
        out.push_back(e);
      } else if (in.pressedNow) {
        out.push_back(Event{EventKind::PushRefused, b->type, cur.px, cur.py});
      }
    }
  } else {
    cur.lock = 0;
  }
  if (cur.lock) return;
  const int lim = in.pressedNow ? 0 : 1;
  if (in.left) moveCursor(&cur, -1, 0, lim);
  if (in.right) moveCursor(&cur, 1, 0, lim);
  if (in.up) moveCursor(&cur, 0, -1, lim);
  if (in.down) moveCursor(&cur, 0, 1, lim);
}

// What the rules said about the board, for the score and the clock.
void scoreTic(Level& l, const Intent& in, int r, std::vector<Event>& out) {
  if (r == RULES_CLEARED) {
    l.cleared = true;
    if (l.relaxed) {
      // No clock, so no bonus to count.
      l.phase = Phase::Won;
      l.over = true;
      out.push_back(Event{EventKind::Won});
      return;
    }
    // Won: every second left is worth a point, counted one per tic.
    l.clockMs -= BONUS_MS_PER_TIC;
    l.score += 1;
    if (in.hold) {
      out.push_back(Event{EventKind::BonusCountedAll});
      while (l.clockMs > 0) {
        l.clockMs -= BONUS_MS_PER_TIC;
        l.score += 1;
      }
    }
    out.push_back(Event{EventKind::ScoreTick});
    if (l.clockMs <= 0) {
      l.clockMs = 0;
      l.phase = Phase::Won;
      l.over = true;
      out.push_back(Event{EventKind::Won});
    }
    return;
  }
  if (r >= RULES_PLAYING) {
    if (r > 0) {
      if (r > 2) {
        ++l.combos;
        Event e{EventKind::Combo};
        e.count = r;
        out.push_back(e);
      }
      l.score += r * r * 11 * (l.number + 1);
    }
    l.playedMs += TIC_MS;
    if (l.relaxed) return;
    l.clockMs -= TIC_MS;
    if (l.clockMs <= 0) {
      l.phase = Phase::OutOfTime;
      l.lostTics = LOST_TIMEOUT_TICS;
      out.push_back(Event{EventKind::OutOfTime});
    }
    return;
  }
  if (r == RULES_UNSOLVABLE) {
    l.phase = Phase::Unsolvable;
    l.lostTics = LOST_UNSOLVABLE_TICS;
    out.push_back(Event{EventKind::Unsolvable});
  }
}

void playTic(Level& l, const Intent& in, std::vector<Event>& out) {
  if (in.menu) {
    l.restartAsked = false;
    out.push_back(Event{EventKind::Left});
    return;
  }
  if (in.directionHeld) l.restartAsked = false;
  if (in.restart) {
    if (!l.restartAsked) {
      l.restartAsked = true;
      out.push_back(Event{EventKind::RestartAsked});
    } else {
      restartLevel(l);
      out.push_back(Event{EventKind::Restarted});
      return;
    }
  }
  if (in.undo) {
    l.restartAsked = false;
    undoTic(l, out);
  }
  if (in.hintArrived) {
    Event e{EventKind::HintCharged};
    e.count = l.relaxed ? 0 : std::min(HINT_COST_MS, std::max(0, l.clockMs - 1000));
    l.clockMs -= e.count;
    out.push_back(e);
  }
  handsTic(l, in, out);
  if (in.hint) {
    l.restartAsked = false;
    Event e{EventKind::HintRequested};
    e.board = std::make_shared<const playField>(l.board);
    out.push_back(std::move(e));
  }
  const int r = runBoard(l, out);
  updateCursor(&l.cursor);
  scoreTic(l, in, r, out);
}

void lostTic(Level& l, const Intent& in, std::vector<Event>& out) {
  if (l.relaxed && l.phase == Phase::Unsolvable) {
    // Nothing is lost in relaxed play: the player takes the push back or
    // starts again, and goes on with B only by choice.
    if (in.undo && !l.undo.empty()) {
      undoTic(l, out);
      return;
    }
    if (in.restart) {
      restartLevel(l);
      out.push_back(Event{EventKind::Restarted});
      return;
    }
    updateCursor(&l.cursor);
    l.lostTics = std::max(l.lostTics - 1, 0);
    if (l.lostTics == 0 && in.confirm) {
      l.over = true;
      out.push_back(Event{EventKind::LostAcknowledged});
    }
    return;
  }
  updateCursor(&l.cursor);
  l.lostTics -= 1;
  if (l.lostTics >= LOST_PROMPT_TICS || l.over) return;
  if (in.confirm || l.lostTics < LOST_GIVE_UP_TICS) {
    l.over = true;
    out.push_back(Event{EventKind::LostAcknowledged});
  }
}

}  // namespace

Level makeLevel(playField board, std::shared_ptr<levelInfo_t> info, int number) {
  Level l;
  l.info = std::move(info);
  l.board = std::move(board);
  l.board.levelInfo = l.info.get();
  l.board.listener = nullptr;
  l.start = std::make_shared<const playField>(l.board);
  l.number = number;
  initCursor(&l.cursor);
  l.clockMs = startClockMs(l.info.get());
  return l;
}

void makeRelaxed(Level& l) {
  l.relaxed = true;
  l.undoCostMs = 0;
  l.clockMs = 0;
}

int startClockMs(const levelInfo_t* info) {
  // The reader keeps the limit within what the millisecond clock can hold.
  return info ? std::clamp(info->seconds, -LEVEL_MAX_SECONDS, LEVEL_MAX_SECONDS) * 1000 : 0;
}

bool loadLevel(const std::string& file, int number, Level& out, std::string& err) {
  playField pf;
  if (!loadField(&pf, file)) {
    err = "cannot read the board of '" + file + "'";
    return false;
  }
  std::shared_ptr<levelInfo_t> info(mkLevelInfo(file), deleteInfo);
  if (!info) {
    // A file without a data block gives an empty board and no description:
    // there is nothing to play.
    err = "'" + file + "' has no level description";
    return false;
  }
  out = makeLevel(std::move(pf), std::move(info), number);
  return true;
}

void restartLevel(Level& l) {
  l.board = *l.start;
  l.board.levelInfo = l.info.get();
  l.cursor = cursorType{};
  initCursor(&l.cursor);
  l.phase = Phase::Countdown;
  l.countdownSeconds = 3;
  l.countdownShown = 3;
  l.countdownTics = COUNTDOWN_FIRST_TICS;
  l.lostTics = 0;
  l.score = 0;
  l.moves = 0;
  l.combos = 0;
  l.restartAsked = false;
  l.over = false;
  l.cleared = false;
  l.undo.clear();
  if (l.relaxed) return;
  if (!l.refilled) {
    l.clockMs = startClockMs(l.info.get());
    l.refilled = true;
  }
}

std::vector<Event> step(Level& level, const Intent& intent) {
  std::vector<Event> out;
  if (level.over) return out;
  switch (level.phase) {
    case Phase::Countdown: countdownTic(level, intent, out); break;
    case Phase::Playing: playTic(level, intent, out); break;
    case Phase::OutOfTime:
    case Phase::Unsolvable: lostTic(level, intent, out); break;
    case Phase::Won: break;
  }
  return out;
}

}  // namespace game
