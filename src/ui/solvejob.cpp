// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/solvejob.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "core/board.h"
#include "core/levels.h"
#include "platform/threads.h"
#include "platform/ticks.h"
#include "solve/solution.h"

namespace {
// The processor time this thread has taken.
double threadCpuSeconds() {
  timespec cpu{};
  return clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0 ? cpu.tv_sec + cpu.tv_nsec / 1e9 : 0.0;
}
}  // namespace

struct SolveJob::Worker {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  SolveResult result;
  LevelMetrics metrics;
  double seconds = 0;
  double cpuSeconds = 0;
  std::thread thread;
  // Without a thread: the search done a slice at a time, and when it began.
  std::unique_ptr<SolveTask> task;
  std::unique_ptr<MeasureTask> measure;
  std::chrono::steady_clock::time_point started;

  ~Worker() {
    const bool running = !done;
    const auto asked = std::chrono::steady_clock::now();
    cancel = true;
    if (thread.joinable()) thread.join();
    // How long a player leaving or quitting waited for the search to stop.
    if (running)
      std::printf("Solver: a running search stopped %.0f ms after it was cancelled.\n",
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
  }
};

SolveJob::SolveJob(bool threads) : threads_(threads) {}
SolveJob::~SolveJob() = default;

namespace {
enum JobKind { FROM_BOARD, FROM_START, METRICS };
}

void SolveJob::start(const playField& pf, bool fromStart, const SolveLimits& limits) {
  launch(pf, fromStart ? FROM_START : FROM_BOARD, limits);
}

void SolveJob::startMetrics(const playField& pf, const SolveLimits& limits) { launch(pf, METRICS, limits); }

void SolveJob::launch(const playField& pf, int kind, const SolveLimits& limits) {
  if (worker_ || !pf.levelInfo) return;
  worker_ = std::make_unique<Worker>();
  Worker* w = worker_.get();
  frames_ = 0;
  framesSearching_ = 0;
  // The copy is made here, while the game stands still.
  auto sim = std::make_shared<Sim>(Sim::fromField(pf, *pf.levelInfo));
  const auto started = std::chrono::steady_clock::now();
  auto job = [w, sim, kind, limits, started] {
    playField& board = *sim->field();
    if (kind == METRICS) {
      w->metrics = measureLevel(board, *board.levelInfo, limits, &w->cancel);
      w->result = w->metrics.solution;
    } else {
      w->result = kind == FROM_START ? solveLevel(board, *board.levelInfo, limits, &w->cancel)
                                     : solveFromBoard(board, limits, &w->cancel);
    }
    w->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // What the search cost its thread, apart from what a busy machine added.
    w->cpuSeconds = threadCpuSeconds();
    w->done = true;
  };
  if (threads_) {
    w->thread = std::thread(job);
    return;
  }
  // Without threads the frames that poll run it a slice at a time, all on
  // their own thread.
  w->started = started;
  SolveLimits alone = limits;
  alone.threads = 1;
  if (kind == METRICS)
    w->measure = std::make_unique<MeasureTask>(pf, *pf.levelInfo, alone);
  else
    w->task = std::make_unique<SolveTask>(pf, *pf.levelInfo, alone);
}

void SolveJob::slice(bool toTheEnd) {
  Worker& w = *worker_;
  if (w.done) return;
  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  const double cpu = threadCpuSeconds();
  bool ended = false;
  do {
    ended = w.measure ? w.measure->advance(&w.cancel, SOLVE_JOB_SLICE_POSITIONS)
                      : w.task->advance(&w.cancel, SOLVE_JOB_SLICE_POSITIONS);
  } while (!ended &&
           (toTheEnd || std::chrono::duration<double, std::milli>(Clock::now() - begin).count() < SOLVE_JOB_SLICE_MS));
  w.cpuSeconds += threadCpuSeconds() - cpu;
  if (!ended) return;
  if (w.measure) {
    w.metrics = w.measure->metrics();
    w.result = w.metrics.solution;
  } else {
    w.result = w.task->result();
  }
  w.measure.reset();
  w.task.reset();
  w.seconds = std::chrono::duration<double>(Clock::now() - w.started).count();
  w.done = true;
}

bool SolveJob::poll() {
  if (!worker_) return false;
  ++frames_;
  if (!threads_) slice(ticksMode() == CLOCK_FAST && frames_ >= SOLVE_JOB_FIXED_FRAMES);
  if (!worker_->done) ++framesSearching_;
  // The fast clock has no real time to keep: it waits for the answer in its
  // frame. The paced fixed clock takes it in that frame too when it is
  // ready, else as soon as it is; the real clock as soon as it is ready.
  switch (ticksMode()) {
    case CLOCK_FAST:
      if (frames_ < SOLVE_JOB_FIXED_FRAMES) return false;
      break;
    case CLOCK_FIXED:
      if (frames_ < SOLVE_JOB_FIXED_FRAMES || !worker_->done) return false;
      break;
    case CLOCK_REAL:
      if (!worker_->done) return false;
      break;
  }
  if (worker_->thread.joinable()) worker_->thread.join();
  result_ = std::move(worker_->result);
  metrics_ = std::move(worker_->metrics);
  seconds_ = worker_->seconds;
  cpuSeconds_ = worker_->cpuSeconds;
  worker_.reset();
  return true;
}

bool SolveJob::running() const { return worker_ != nullptr; }

void SolveJob::cancel() { worker_.reset(); }
