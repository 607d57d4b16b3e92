// SPDX-License-Identifier: GPL-3.0-or-later
// runMenu driven in this process frame by frame, with real button events.
#pragma once

#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "platform/input.h"
#include "ui/menu.h"
#include "gfx/particle.h"
#include "gfx/stars.h"
#include "gfx/text.h"
#include "platform/ticks.h"

class MenuTest : public ::testing::Test {
 protected:
  SDL_Surface* scr = nullptr;
  void SetUp() override {
    scr = gfxtest::screen();
    ASSERT_NE(scr, nullptr);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    ticksSetMode(CLOCK_FAST);
    initControls();
    txtInit();
    initStars(scr);
    initParticles(scr);
    initMenu(scr);
    resetBtnAll();
  }
  // One frame as the main loop runs it; returns the menu's main state.
  int frame() {
    uint32_t begin = ticksNow();
    frameStart();
    runControls();
    int st = runMenu(scr);
    ticksWaitFrame(begin);
    return st;
  }
  static void joy(int hw, bool down) {
    inputPushAnalogEvent(hw, down);
  }
  // A press in one frame and its release in the next; returns the first
  // frame's main state.
  int press(int hw) {
    joy(hw, true);
    int st = frame();
    joy(hw, false);
    frame();
    return st;
  }
};
