// SPDX-License-Identifier: GPL-3.0-or-later
// Every test runs headless: SDL's dummy video and audio drivers, unless the
// caller chose others on purpose.
#include <cstdlib>

namespace {
const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The tests read the game's step-by-step traces; a player's run has none.
  setenv("TAVRICK_DEBUG", "1", 0);
  return true;
}();
}  // namespace
