// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A search for a level's winning line on a thread of its own, so that no
// frame waits for it. The board is copied when the job starts, on the
// caller's thread; the search only ever sees its copy, and the rules run
// silently there (no sound, no drawing, no game clock).

#include <memory>

#include "solve/metrics.h"
#include "platform/threads.h"
#include "solve/solver.h"

struct playField;

// On the fast clock (tests) the answer is taken exactly this many frames
// after the start, waiting for it if need be, so scripted runs stay the same
// every time; the paced fixed clock takes it then if it is ready (else as
// soon as it is), the real clock as soon as it is ready.
constexpr int SOLVE_JOB_FIXED_FRAMES = 25;

// Without threads the search runs inside the frames that poll it, for about
// this long each, a few positions at a time between looks at the clock.
constexpr double SOLVE_JOB_SLICE_MS = 5;
constexpr long SOLVE_JOB_SLICE_POSITIONS = 8;

class SolveJob {
 public:
  // threads false: the search runs in slices inside poll() (as it does
  // where the platform has no threads), with the same answers.
  explicit SolveJob(bool threads = PLATFORM_THREADS);
  ~SolveJob();  // cancels a running search and waits for it
  SolveJob(const SolveJob&) = delete;
  SolveJob& operator=(const SolveJob&) = delete;

  // Starts a search from a copy of pf: from a board in play (it is run to rest
  // first) or, with fromStart, from a level as loaded. A job already running
  // goes on and the call does nothing.
  void start(const playField& pf, bool fromStart, const SolveLimits& limits);
  // The same, measuring the level from its start (par, openings, dead ends,
  // mechanics): the answer is in metrics(), its line in result().
  void startMetrics(const playField& pf, const SolveLimits& limits);
  // Once per frame: true in the frame the answer is taken.
  bool poll();
  bool running() const;
  // Stops a running search; its answer is never taken.
  void cancel();

  // The last answer taken, the seconds its search ran and the frames that
  // passed meanwhile.
  const SolveResult& result() const { return result_; }
  const LevelMetrics& metrics() const { return metrics_; }
  double seconds() const { return seconds_; }
  // The processor time the search took on its own thread, or in the frames'
  // slices (a one-thread search's cost).
  double cpuSeconds() const { return cpuSeconds_; }
  int framesSearching() const { return framesSearching_; }

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  void launch(const playField& pf, int kind, const SolveLimits& limits);
  void slice(bool toTheEnd);
  bool threads_;
  SolveResult result_;
  LevelMetrics metrics_;
  double seconds_ = 0;
  double cpuSeconds_ = 0;
  int frames_ = 0;
  int framesSearching_ = 0;
};
