// SPDX-License-Identifier: GPL-3.0-or-later
// The heaviest frames the board drawing meets: a countdown number bursting
// into 8,400 particles while the cursor glides (each frame of its glide bursts
// the 28x28 cursor into a trail) over a full board with walls, teleports and
// vanishing bricks.

#include <benchmark/benchmark.h>

#include "support/gfx_fixture.h"
#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "core/levels.h"
#include "core/list.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "core/teleport.h"
#include "platform/ticks.h"

#include <cstdio>
#include <memory>

using namespace gfxtest;

namespace {

// A theme written to a scratch pack: every picture fully opaque where it
// matters, so that every pixel becomes a live particle.
void writeTheme(const TempDir& dir) {
  const std::string pack = "packs/000_tavrick/";
  dir.mkdirs(pack + "themes/cursors");
  SurfacePtr bg = makeSurface(320, 240);
  for (int y = 0; y < 240; ++y) fill(bg.get(), 0, y, 320, 1, static_cast<uint16_t>(0x1000 + y));
  savePng(bg.get(), dir / (pack + "themes/board.png"));
  SurfacePtr strip = makeSurface(360, 20);
  for (int k = 0; k < 18; ++k) fill(strip.get(), 20 * k, 0, 20, 20, static_cast<uint16_t>(0xC000 | (k << 6) | 1));
  savePng(strip.get(), dir / (pack + "themes/tiles.png"));
  SurfacePtr walls = makeSurface(60, 100);
  fill(walls.get(), 0, 0, 60, 100, 0x4208);
  savePng(walls.get(), dir / (pack + "themes/tiles-walls.png"));
  SurfacePtr expl = makeSurface(480, 30);
  fill(expl.get(), 0, 0, 480, 30, CYAN);
  for (int j = 0; j < 16; ++j) fill(expl.get(), 30 * j + 5, 5, 20 - j, 20 - j, 0xFFE0);
  savePng(expl.get(), dir / (pack + "themes/tiles-expl0.png"));
  SurfacePtr cur = makeSurface(56, 28);
  fill(cur.get(), 0, 0, 56, 28, 0xFFFF);
  savePng(cur.get(), dir / (pack + "themes/cursors/cursor.png"));
  SurfacePtr cd = makeSurface(140, 240);
  for (int k = 0; k < 4; ++k) fill(cd.get(), 0, 60 * k, 140, 60, static_cast<uint16_t>(0x8010 + k));
  savePng(cd.get(), dir / (pack + "countdown.png"));
}

struct Scene {
  TempDir dir;
  levelInfo_t info;
  playField pf;
  cursorType cur{};
  bool ok = false;

  Scene() {
    if (!screen()) return;
    writeTheme(dir);
    info.bgFile = "board";
    info.tileFile = "tiles";
    {
      ChangeDir cd(dir.path);
      ok = initDraw(&info) == 1;
    }
    pf.levelInfo = &info;
    pf.blocker = mkBrick(RESERVED, 0, 0);
    pf.movingList = initList();
    pf.removeList = initList();
    // Walls round the edge, bricks of every kind inside, a few of them
    // vanishing, teleports from the top row.
    for (int x = 0; x < BOARD_SIZE; ++x)
      for (int y = 0; y < BOARD_SIZE; ++y) {
        bool edge = x == 0 || y == BOARD_SIZE - 1 || x == BOARD_SIZE - 1;
        pf.board[x][y] = mkBrick(edge ? STDWALL : 1 + (x + y) % 15, x, y);
      }
    boardSetWalls(&pf);
    for (int i = 0; i < 6; ++i) {
      brickType* b = mkBrick(1 + i, 2 + i, 3);
      b->tl = VANISH_TICS / 2 + 1 + 2 * i;  // tiles still showing, explosions under way
      listAddData(pf.removeList, b);
    }
    for (int x = 1; x < 10; x += 2) teleAddToList(info.teleList, x, 1, 10 - x, 8);
    setting()->particles = 1;
    initParticles(screen());
    ticksSetMode(CLOCK_FIXED);
    frameStart();
    ticksAdvance(FRAME_MS);
    frameStart();
  }
  ~Scene() { cleanUpDraw(); }

  // The cursor gliding from one cell to the next; it moves every frame.
  void glide(int frame) {
    cur.x = cur.dx = 1 + frame % 9;
    cur.y = cur.dy = 1;
    cur.px = cur.x * 20 + 86 - 15;
    cur.py = cur.y * 20 + 6;
    cur.dx = cur.x;
    cur.lock = 0;
  }
  void frame(int n) {
    glide(n);
    draw(&cur, &pf, screen());
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// A burst's own frame: the board, five trails alive, and the next countdown
// number shattering.
void BM_CountdownBurstFrame(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("theme did not load");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearParticles();
    for (int i = 0; i < 4; ++i) s.frame(n + i);  // the trail of the last frames
    state.ResumeTiming();
    s.frame(n + 4);
    drawShowCountDown(screen(), 1 + n % 3);
    ++n;
  }
  state.SetLabel("board + trail + 8,400-particle spawn");
}
BENCHMARK(BM_CountdownBurstFrame)->Unit(benchmark::kMicrosecond);

// The frame after: 8,400 fresh particles and five trails drawn and moved over
// the board.
void BM_FrameAfterBurst(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("theme did not load");
    return;
  }
  int n = 0;
  size_t particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clearParticles();
    for (int i = 0; i < 4; ++i) s.frame(n + i);
    drawShowCountDown(screen(), 1 + n % 3);
    particles = 0;
    for (listItem* it = particleSystems()->next; it; it = it->next)
      particles += listData<pSystem_t>(it)->particles.size();
    state.ResumeTiming();
    s.frame(n + 4);
    drawShowCountDown(screen(), 1 + n % 3);
    ++n;
  }
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_FrameAfterBurst)->Unit(benchmark::kMicrosecond);

// A whole countdown second, 50 frames, the cursor gliding all along: the
// average frame of the heaviest second of play.
void BM_CountdownSecond(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) {
    state.SkipWithError("theme did not load");
    return;
  }
  int number = 1;
  for (auto _ : state) {
    number = 1 + number % 3;
    for (int f = 0; f < 50; ++f) {
      s.frame(f);
      drawShowCountDown(screen(), number);
    }
  }
  state.SetItemsProcessed(state.iterations() * 50);
  state.SetLabel("items = frames");
  clearParticles();
}
BENCHMARK(BM_CountdownSecond)->Unit(benchmark::kMillisecond);

}  // namespace
