// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hint.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/board.h"
#include "gfx/draw.h"
#include "gfx/pixel.h"
#include "gfx/text.h"
#include "platform/input.h"
#include "platform/ticks.h"
#include "ui/helpcard.h"
#include "ui/solvejob.h"

namespace {

SolveJob job;
SolveJob watchJob;
bool lostSaid = false;   // the watch proved the position lost and said so
int lostShownMs = -1;    // how long its notice has been up; -1 when it is not
int costSeconds = 10;
HintState state = HintState::Idle;
HintPush push;
int shownMs = 0;      // how long the arrow or message has been up
int lastFrames = 0;
double lastSeconds = 0;
float bob = 0;

// Hints must answer within a moment and leave the game its cores: one thread
// and a modest number of positions.
SolveLimits hintLimits() {
  SolveLimits l;
  l.threads = 1;
  l.maxStates = 1500000;
  l.maxPushes = 60;
  l.maxSeconds = 15;
  l.maxMegabytes = SOLVE_GAME_MEMORY_MB;
  l.writeSolution = false;
  return l;
}

// The watch runs after every push, so it keeps to a small search: it only
// has to prove positions lost that a small search can, and must never
// hold the game's cores for long.
SolveLimits watchLimits() {
  SolveLimits l = hintLimits();
  l.maxStates = 50000;
  l.maxSeconds = 5;
  return l;
}

void adopt() {
  const SolveResult& r = job.result();
  lastFrames = job.framesSearching();
  lastSeconds = job.seconds();
  switch (r.status) {
    case SolveStatus::Solved:
      if (r.pushes.empty()) {
        state = HintState::Idle;  // the board clears by itself
        break;
      }
      state = HintState::Shown;
      push.x = r.pushes[0].x;
      push.y = r.pushes[0].y;
      push.dir = r.pushes[0].dir;
      push.waitFirst = r.pushes[0].waits > 0;
      break;
    case SolveStatus::NoSolution: state = HintState::Lost; break;
    case SolveStatus::NeverAtRest:
    case SolveStatus::GaveUp: state = HintState::NotFound; break;
  }
  std::printf("Hint: %s; searched %.3f s (%.3f s of CPU), %d frames passed meanwhile.\n", r.message.c_str(),
              lastSeconds, job.cpuSeconds(), lastFrames);
  shownMs = 0;
}

// The strip's line holds this many glyphs of the small font.
constexpr size_t HINT_CHARS = BOARD_SIZE * CELL_SIZE / 9;

// What a player can do on a board that cannot be won, in the keys they play with.
std::string lostPrompt() {
  const std::string y = inputPromptName(CTRL_Y), a = inputPromptName(CTRL_A);
  return promptFitting({y + " undoes, " + a + " restarts", "Undo: " + y + ", restart: " + a}, HINT_CHARS);
}

// A dark strip across the board with a message: at the bottom, unless the
// hinted brick is down there.
void message(Surface* screen, const char* line1, const char* line2 = nullptr) {
  const bool low = !(state == HintState::Shown && push.y >= BOARD_SIZE / 2);
  const Uint16 h = line2 ? 26 : 15;
  const int y = boardScreenY(low ? cellPy(BOARD_SIZE) - h - 2 : cellPy(0) + 2);
  SDL_Rect r{static_cast<Sint16>(boardScreenX(cellPx(0))), static_cast<Sint16>(y), BOARD_SIZE * CELL_SIZE, h};
  fillRect(screen, &r, mapRGB(16, 20, 40));
  const int mid = boardScreenX(cellPx(0)) + BOARD_SIZE * CELL_SIZE / 2;
  txtWriteCenter(screen, 0, line1, mid, r.y + 2);
  if (line2) txtWriteCenter(screen, 0, line2, mid, r.y + 13);
}

// A fat arrow beside the brick, pointing the way it is to go.
void arrow(Surface* screen, int x, int y, int dir) {
  const uint16_t fill = static_cast<uint16_t>(mapRGB(255, 230, 40));
  const uint16_t edge = static_cast<uint16_t>(mapRGB(0, 0, 0));
  const int off = static_cast<int>(3 * std::sin(bob));
  // Tip at the brick's edge on the side it goes to, tail reaching into it.
  const int tipX = boardScreenX(cellPx(x)) + (dir > 0 ? CELL_SIZE + 7 : -7) + dir * off;
  const int midY = boardScreenY(cellPy(y)) + CELL_SIZE / 2;
  for (int i = 0; i <= 12; ++i) {
    const int px = tipX - dir * i;
    const int half = i < 7 ? i : 3;  // head, then shaft
    for (int j = -half - 1; j <= half + 1; ++j) {
      const bool rim = j < -half || j > half || i == 12 || (i == 7 && (j < -3 || j > 3));
      plotPixel(screen, px, midY + j, rim ? edge : fill);
    }
  }
}

}  // namespace

void hintRequest(const playField& pf) {
  if (job.running() || !pf.levelInfo) return;
  job.start(pf, false, hintLimits());
  state = HintState::Thinking;
  shownMs = 0;
}

bool hintFrame(int frameMs) {
  bob += 0.3f;
  if (lostShownMs >= 0) {
    lostShownMs += frameMs;
    if (lostShownMs >= HINT_SHOW_MS) lostShownMs = -1;
  }
  if (!lostSaid && watchJob.poll() && watchJob.result().status == SolveStatus::NoSolution) {
    lostSaid = true;
    lostShownMs = 0;
    std::printf("No way to win from here: %s\n", lostPrompt().c_str());
  }
  if (state == HintState::Thinking) {
    if (!job.poll()) return false;
    adopt();
    return state == HintState::Shown;
  }
  if (state != HintState::Idle) {
    shownMs += frameMs;
    if (shownMs >= HINT_SHOW_MS) state = HintState::Idle;
  }
  return false;
}

void hintDraw(Surface* screen) {
  switch (state) {
    case HintState::Idle:
      if (lostShownMs >= 0) message(screen, "No way to win from here:", lostPrompt().c_str());
      break;
    case HintState::Thinking: message(screen, "Thinking..."); break;
    case HintState::Shown:
      arrow(screen, push.x, push.y, push.dir);
      if (costSeconds <= 0) {
        message(screen, push.waitFirst ? "Wait for the mover, then" : "Hint: push this brick",
                push.waitFirst ? "push this brick" : nullptr);
        break;
      }
      message(screen, push.waitFirst ? "Wait for the mover, then" : "Hint: push this brick",
              push.waitFirst ? "push this brick (-10 s)" : "It cost you 10 seconds");
      break;
    case HintState::Lost: message(screen, "No way to win from here:", lostPrompt().c_str()); break;
    case HintState::NotFound: message(screen, "No hint found"); break;
  }
}

void hintPushed() {
  // A search still running answers for a board that is gone.
  if (state == HintState::Thinking) job.cancel();
  if (state == HintState::Shown || state == HintState::Thinking) state = HintState::Idle;
}

void hintCancel() {
  job.cancel();
  state = HintState::Idle;
  hintWatchAfresh();
}

void hintWatch(const playField& pf) {
  if (lostSaid) return;
  // The position it was looking at is gone.
  watchJob.cancel();
  watchJob.start(pf, false, watchLimits());
}

void hintWatchAfresh() {
  watchJob.cancel();
  lostSaid = false;
  lostShownMs = -1;
}

bool hintLostNoticeShown() { return lostShownMs >= 0; }

void hintSetCostSeconds(int seconds) { costSeconds = seconds; }

HintState hintState() { return state; }
const HintPush& hintPush() { return push; }
int hintSearchFrames() { return lastFrames; }
double hintSearchSeconds() { return lastSeconds; }
