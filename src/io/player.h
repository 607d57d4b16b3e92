// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

// One result: a level's best, or a whole campaign in the high-score table.
// The layout is also the 32-byte record of the .hig files, so it must not
// change: name is zero-padded text of at most 10 characters.
struct hsEntry_t {
  char name[12];
  int32_t levelNum;
  int32_t score;
  int32_t time;
  int32_t moves;
  int32_t combos;
};
static_assert(sizeof(hsEntry_t) == 32, "hsEntry_t is a 32-byte file record");

// The player's current run.
struct player_t {
  int gameStarted = 0;    // 1 while a level is being played
  int inEditor = 0;       // 1 when the level came from the editor's list
  int level = 0;          // level number within the pack, from 0
  int lives = 0;
  // Path of the level file being played; empty when none. Kept as a copy so
  // that rebuilding a level list cannot leave it dangling.
  std::string levelFile;
  hsEntry_t hsEntry{};    // result of the level being played; its time is
                          // in seconds, set when the level is booked
  int playedMs = 0;       // time spent in the level being played, in ms
  hsEntry_t campStats{};  // totals of the run
  // Some level of the run was played relaxed (no clock): the run's totals
  // never enter the high-score table.
  int relaxed = 0;
};

player_t* player();
// Clears the record and starts a run with 3 lives.
void initPlayer();
