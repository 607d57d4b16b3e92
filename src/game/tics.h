// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real time into whole tics of the rules. A frame of the screen may take
// more or less than a tic; the level runs as many whole tics as the time that
// passed holds, and keeps the rest for the next frame. After a stall the
// level runs a few tics and the schedule starts afresh, rather than racing
// through everything the stall held up.

#include "core/rules.h"

constexpr int MAX_TICS_PER_FRAME = 5;

class TicSchedule {
 public:
  // The tics due after a frame of frameMs milliseconds (0 to MAX_TICS_PER_FRAME).
  int advance(int frameMs) {
    if (frameMs >= MAX_TICS_PER_FRAME * TIC_MS) {
      carry_ = 0;
      return MAX_TICS_PER_FRAME;
    }
    carry_ += frameMs > 0 ? frameMs : 0;
    const int due = carry_ / TIC_MS;
    carry_ -= due * TIC_MS;
    return due;
  }
  void reset() { carry_ = 0; }

 private:
  int carry_ = 0;
};
