// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules' timings and speeds, in one place. Time is counted in tics: the
// rules advance one tic per step, never by a frame's length, so a live game
// on a stuttering machine, a replay, the tools and the solver all run the
// same steps. Drawing reads these too (a vanishing brick's picture follows
// the time it has left).

constexpr int TIC_MS = 20;                        // one tic of the rules in real time
constexpr int TICS_PER_SECOND = 1000 / TIC_MS;

constexpr int VANISH_TICS = 500 / TIC_MS;          // a touching pair takes this long to go
constexpr int MOVER_PATIENCE_TICS = 500 / TIC_MS;  // a blocked mover waits this long, then turns

// Pixels per tic, on the board's own pixel grid.
constexpr int FALL_SPEED = 2;
constexpr int PUSH_SPEED = 5;
constexpr int ONEWAY_SPEED = 10;
constexpr int MOVER_SPEED = 1;
