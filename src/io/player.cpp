// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/player.h"

namespace {
player_t playerInfo;
}

player_t* player() { return &playerInfo; }

void initPlayer() {
  // Every field returns to its default before the run's lives are set.
  playerInfo = player_t{};
  playerInfo.lives = 3;
}
