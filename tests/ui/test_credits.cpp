// SPDX-License-Identifier: GPL-3.0-or-later
// The credits scroller frame by frame on the fixed 20 ms clock: where the
// title stops, how long each phase lasts, the bursts, and the wrap to the
// first message.
#include "ui/credits.h"
#include "support/gfx_fixture.h"
#include "core/list.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <gtest/gtest.h>

namespace {
class Credits : public ::testing::Test {
 protected:
  SDL_Surface* scr = nullptr;
  void SetUp() override {
    scr = gfxtest::screen();
    ASSERT_NE(scr, nullptr);
    ticksSetMode(CLOCK_FAST);
    txtInit();
    initParticles(scr);
    initCredits(scr);
    frameStart();
  }
  void TearDown() override { clearCredits(); }
  void frame() {
    uint32_t begin = ticksNow();
    ticksWaitFrame(begin);
    frameStart();
    runCredits(scr);
  }
};
}  // namespace

TEST_F(Credits, OneMessageRunsThroughItsPhasesInTime) {
  ASSERT_EQ(creditsCount(), 9);
  msg_t* m = creditsCurrent();
  ASSERT_NE(m, nullptr);
  const int titleRest = 160 - m->surfTitle->w / 2;
  const int nameRest = 160 - m->surfName->w / 2;
  EXPECT_EQ(m->surfTitle->h, getCharSize(0)[1]);
  EXPECT_EQ(m->nameWaving.rotations, m->surfName->w / 100 + 2);
  EXPECT_EQ(m->nameWaving.x, -m->surfName->w);

  // Frames spent in each state until the message hands over.
  int frames[5] = {0, 0, 0, 0, 0};
  int firstAtRest = 0, n = 0;
  while (creditsCurrentIndex() == 0 && n < 1000) {
    const int state = m->state;
    frame();
    ++n;
    ++frames[state];
    if (!firstAtRest && m->rTitle.x == titleRest) firstAtRest = n;
  }
  ASSERT_LT(n, 1000) << "the message never ended";
  EXPECT_EQ(firstAtRest, (321 - titleRest + 9) / 10) << "10 pixels a frame from x 321";
  // 250 ms of rest, counted from the frame the title arrives.
  EXPECT_EQ(frames[0], firstAtRest - 1 + 13);
  EXPECT_EQ(frames[1], (nameRest + m->surfName->w + 6) / 7) << "7 pixels a frame from off-screen";
  EXPECT_EQ(frames[2], 35) << "the wave calms by one a frame";
  EXPECT_EQ(frames[3], 151) << "a burst of a little over 3 s";
  EXPECT_EQ(frames[4], 1);
}

TEST_F(Credits, BurstsMakeParticlesOnlyWhenTheyAreOn) {
  for (int particles : {1, 0}) {
    setting()->particles = particles;
    clearCredits();
    initCredits(scr);
    int most = 0;
    while (creditsCurrentIndex() == 0) {
      frame();
      runParticles(scr);
      most = std::max(most, listSize(particleSystems()));
    }
    if (particles)
      EXPECT_GT(most, 4) << "title trail and bursts";
    else
      EXPECT_EQ(most, 0);
  }
}

TEST_F(Credits, AfterTheNinthMessageTheFirstComesAgain) {
  std::vector<int> order;
  for (int i = 0; i < 20000 && order.size() < 11; ++i) {
    frame();
    if (order.empty() || order.back() != creditsCurrentIndex()) order.push_back(creditsCurrentIndex());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
  clearCredits();
  EXPECT_EQ(creditsCount(), 0);
  frame();  // nothing left to run
}
