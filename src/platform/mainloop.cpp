// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mainloop.h"

#include "platform/ticks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#endif

#ifdef __EMSCRIPTEN__
namespace {
mainFrameFn frameFn = nullptr;
mainEndFn endFn = nullptr;
void* frameArg = nullptr;
bool ended = false;
bool shown = false;

// The fast clock has no real time to keep: a browser frame runs several game
// frames, as many as fit in about 12 ms, so a replay is not held to the
// display's rate.
constexpr double FAST_BUDGET_MS = 12.0;

void (*afterFirstFrame)() = nullptr;

void browserFrame() {
  if (ended) return;
  if (shown && afterFirstFrame) {
    void (*fn)() = afterFirstFrame;
    afterFirstFrame = nullptr;
    fn();
  }
  const double start = emscripten_get_now();
  bool more = true;
  do {
    more = frameFn(frameArg);
  } while (more && ticksMode() == CLOCK_FAST && emscripten_get_now() - start < FAST_BUDGET_MS);
  // The page (and the browser test) can tell that frames are running.
  EM_ASM({ Module.tavrickFrames = (Module.tavrickFrames || 0) + 1; });
  if (!shown) {
    shown = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
  }
  if (more) return;
  ended = true;
  emscripten_cancel_main_loop();
  const int status = endFn(frameArg);
  std::fflush(stdout);
  // The page learns how the run ended (the browser test reads it).
  EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, status);
}
}  // namespace

void mainLoopAfterFirstFrame(void (*fn)()) { afterFirstFrame = fn; }

int mainLoopRun(mainFrameFn frame, mainEndFn end, void* arg) {
  frameFn = frame;
  endFn = end;
  frameArg = arg;
  // 0: once per display frame (requestAnimationFrame). The game's own tic
  // schedule turns the browser's frame lengths into whole 20 ms tics. The
  // last argument keeps main's stack from unwinding: the frames still use
  // what main set up.
  emscripten_set_main_loop(browserFrame, 0, 1);
  return 0;
}
#else
void mainLoopAfterFirstFrame(void (*fn)()) { fn(); }

int mainLoopRun(mainFrameFn frame, mainEndFn end, void* arg) {
  while (frame(arg)) {
  }
  return end(arg);
}
#endif
