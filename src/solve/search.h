// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state-space search behind the solver and the level metrics. A state is
// a board at a moment the player decides (no brick moves or vanishes), held
// in a compact canonical byte form: resting bricks by cell, resting movers
// with their direction and patience, everything in flight with its exact
// position, and the reserved cells. Equal bytes play alike.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solve/solver.h"

struct playField;
struct levelInfo_t;

namespace solve {

// What a transition from a state did.
enum class EdgeKind : uint8_t { Push, Wait };

constexpr uint32_t NO_NODE = UINT32_MAX;
constexpr uint32_t WIN_NODE = UINT32_MAX - 1;   // the transition won the level
constexpr uint32_t DEAD_NODE = UINT32_MAX - 2;  // the transition lost it (pruned)

struct Edge {
  uint32_t from = 0, to = 0;  // to may be WIN_NODE or DEAD_NODE
  EdgeKind kind = EdgeKind::Push;
  int8_t x = 0, y = 0, dir = 0;
};

struct Node {
  uint32_t parent = NO_NODE;
  uint32_t offset = 0;  // of its bytes in the arena
  uint16_t length = 0;
  uint16_t depth = 0;   // pushes from the start
  EdgeKind kind = EdgeKind::Push;  // how it was reached from parent
  int8_t x = 0, y = 0, dir = 0;
  bool dead = false;    // a dead end known without search (kept only when all states are kept)
};

struct SearchConfig {
  SolveLimits limits;
  bool stopAtWin = true;   // false: search every reachable state (metrics)
  bool keepEdges = false;  // record every transition (metrics)
  bool prune = true;       // drop boards that cannot be won (odd single, kinds that never meet)
  // Frames in which things are only carried along are taken in one go; the
  // positions come out the same as frame by frame (false: frame by frame).
  bool skipQuiet = true;
  // A mover walled in where it stands (a lift with no shaft, a platform with
  // no room) turns back and forth for ever without touching anything else:
  // positions that differ only in its turning are one (false: kept apart).
  bool calmStuck = true;
};

class Search {
 public:
  // start may be in motion; it is run to rest first.
  Search(const playField& start, const levelInfo_t& info, const SearchConfig& cfg);
  ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // Runs the search; the status tells how it ended.
  SolveStatus run(const std::atomic<bool>* cancel);
  // Searches on for about slice units of work (a position expanded, or a
  // chunk of a layer merged; one thread's worth, or a whole batch when the
  // limits ask for more threads) and returns, keeping its place: true once
  // the search has ended, when status() tells how. Where no thread can be
  // spared, a frame calls it with a small slice; called until it ends, it
  // reaches the same positions, answer and bounds as run() does in one go.
  bool advance(const std::atomic<bool>* cancel, long slice);
  bool finished() const;
  SolveStatus status() const;  // once finished

  const std::vector<Node>& nodes() const { return nodes_; }
  // The canonical bytes of a stored position.
  std::vector<uint8_t> bytesOf(uint32_t node) const;
  const std::vector<Edge>& edges() const { return edges_; }
  // The winning transition found first at the fewest pushes (Solved only):
  // the state it leaves from and the edge itself.
  const Edge& win() const { return win_; }
  bool startWon() const { return startWon_; }
  bool startLost() const { return startLost_; }
  bool startUnsettled() const { return startUnsettled_; }
  const SolveStats& stats() const { return stats_; }
  // The line of edges from the start to the winning transition.
  std::vector<Edge> winningLine() const;
  // The number of bricks of each kind that can never meet a partner: a
  // board with one is a dead end (exposed for the tests and metrics).
  bool hopeless(const playField& pf) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  Edge win_;
  bool startWon_ = false, startLost_ = false, startUnsettled_ = false;
  SolveStats stats_;
};

// The canonical bytes of a board at rest (false while bricks vanish).
bool encodeBoard(const playField& pf, std::vector<uint8_t>& out);

// A new field from canonical bytes, with the static objects (walls, glue,
// one-way blocks) of layoutFrom.
std::unique_ptr<playField> decodeBoard(const std::vector<uint8_t>& bytes, const playField& layoutFrom,
                                       levelInfo_t* info);

// True when the board has movers (which go on while the bricks rest).
bool hasMovers(const playField& pf);

// Runs a Sim until its bricks are at rest as the search means it; false when
// the level ended on the way or limit frames passed first.
bool settleSim(Sim& s, int limit, bool movers);

}  // namespace solve
