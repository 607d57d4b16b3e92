// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of play on a board where much moves at once: simField + doRules.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "core/cursor.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "platform/ticks.h"

namespace {

int codeOf(char c) {
  switch (c) {
    case '0': return 10;
    case 'V': return MOVERVERT;
    case 'H': return MOVERHORIZ;
    case '<': return ONEWAYLEFT;
    case '>': return ONEWAYRIGHT;
    case 'G': return GLUE;
    case '#': return STDWALL;
    default: return c >= '1' && c <= '9' ? c - '0' : 0;
  }
}

// Falling columns, mover-borne stacks, bricks bouncing between one-ways,
// a lift, teleports and pairs about to vanish.
const std::vector<std::string> kBusy = {
    "12345678901",
    "34567890123",
    "...........",
    "5.6.7.8.9.1",
    "H.........H",
    "2.3.4.4.5.6",
    "><.><.><.><",
    "#.1.#...#.#",
    "V.2...3....",
    "..1.#.3.#..",
    "###########",
};

void fill(playField& pf, levelInfo_t& info, const std::vector<std::string>& rows) {
  freeField(&pf);
  pf.movingList = initList();
  pf.removeList = initList();
  pf.blocker = mkBrick(RESERVED, 0, 0);
  for (int y = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x)
      if (int v = codeOf(rows[y][x])) pf.board[x][y] = mkBrick(v, x, y);
  boardSetWalls(&pf);
  pf.levelInfo = &info;
}

void BM_SimFieldDoRules(benchmark::State& state) {
  const int framesPerBoard = static_cast<int>(state.range(0));
  ticksSetMode(CLOCK_FAST);
  playField pf;
  levelInfo_t info;
  teleAddToList(info.teleList, 5, 9, 5, 2);
  teleAddToList(info.teleList, 1, 9, 9, 2);
  teleAddToList(info.teleList, 9, 9, 1, 2);
  cursorType cur{};
  initCursor(&cur);
  int frame = framesPerBoard;
  long moving = 0;
  for (auto _ : state) {
    if (frame == framesPerBoard) {
      state.PauseTiming();
      fill(pf, info, kBusy);
      frame = 0;
      state.ResumeTiming();
    }
    ticksAdvance(FRAME_MS);
    frameStart();
    simField(&pf, &cur);
    benchmark::DoNotOptimize(doRules(&pf));
    moving += listSize(pf.movingList);
    ++frame;
  }
  state.counters["moving/frame"] =
      benchmark::Counter(static_cast<double>(moving) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
// Frames played on one board before it is laid out afresh: the first
// seconds of a level are the busiest.
BENCHMARK(BM_SimFieldDoRules)->Arg(50)->Arg(500);

}  // namespace
