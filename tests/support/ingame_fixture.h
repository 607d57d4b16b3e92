// SPDX-License-Identifier: GPL-3.0-or-later
// The game's modules started in this process the way the program starts
// them, in a scratch directory that links the repository's data and packs,
// for tests that run a screen frame by frame. Each test runs as its own
// process, so the module state starts fresh every time.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "io/stats.h"
#include "support/tavrick_run.h"
#include "gfx/text.h"
#include "platform/ticks.h"
#include "io/userfiles.h"

class InGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char* cwd = getcwd(nullptr, 0);
    old_ = cwd;
    std::free(cwd);
    ASSERT_EQ(chdir(dir_.dir().c_str()), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    screen_ = SDL_SetVideoMode(320, 240, 16, 0);
    ASSERT_NE(screen_, nullptr);
    ticksSetMode(CLOCK_FAST);
    initUserPaths();
    txtInit();
    initControls();
    statsInit();
    packInit();
    packSetByPath(DEFAULT_PACK_DIR);
    initParticles(screen_);
  }
  void TearDown() override {
    clearParticles();
    SDL_Quit();
    if (chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_;
  }

  // A press or release of a hardware button, as the pad sends it.
  static void pushButton(int hw, bool down) {
    inputPushAnalogEvent(hw, down);
  }

  GameDir dir_;
  std::string old_;
  SDL_Surface* screen_ = nullptr;
};
