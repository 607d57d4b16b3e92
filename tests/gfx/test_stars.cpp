// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "core/list.h"
#include "audio/sound.h"
#include "gfx/rand.h"
#include "gfx/stars.h"
#include "platform/ticks.h"

#include <cstdlib>
#include <vector>

using namespace gfxtest;

namespace {
// Reads the surface row by row into one vector, so two whole frames can be compared with a single
// equality.
std::vector<uint16_t> pixels(Surface* s) {
  std::vector<uint16_t> v;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) v.push_back(at(s, x, y));
  return v;
}

// Stars and rockets live in process-wide lists, so every test in this fixture sees what earlier
// tests left behind, and each test sets up only the entries it checks.
class Sky : public testing::Test {
 protected:
  SurfacePtr scr = makeSurface(320, 240);
  void SetUp() override {
    ASSERT_NE(screen(), nullptr);
    // The star list is filled only by the first test that finds it empty; later tests reuse those
    // stars, including any that earlier tests overwrote.
    if (listSize(starList()) == 0) initStars(screen());
    // Every test runs with a frame length of 20, and the expectations below rely on it: a spark's
    // life of 2000 becomes 1980 after one frame, and a rocket's life of 20 runs out in one frame.
    frameLength(20);
  }
  // Returns the star at index i of the shared list; tests overwrite its fields in place.
  star_t* star(int i) { return listGet<star_t>(starList(), i); }
  // A rocket that has already burst, carrying the given sparks.
  rocket_t* burstRocket(const std::vector<star_t>& sparks) {
    // A life of 0 makes fireWorks treat the rocket as already burst, so only its spark list is
    // moved and drawn.
    rocket_t* r = new rocket_t;
    r->life = 0;
    r->p = initList();
    // Each spark is copied onto the heap and appended in order, so index i in r->p is sparks[i].
    for (const star_t& s : sparks) listAddData(r->p, new star_t(s));
    // Appending to the shared rocket list is what lets the next fireWorks call find this rocket.
    listAddData(rocketList(), r);
    return r;
  }
};
}  // namespace

// Checks the state left by initStars: positions are in tenths of a pixel, so 3200 by 2400 spans
// the 320 by 240 screen.
TEST_F(Sky, FiveHundredGreyStars) {
  ASSERT_EQ(listSize(starList()), NUM_STARS);
  for (listItem* it = starList()->next; it; it = it->next) {
    star_t* s = listData<star_t>(it);
    ASSERT_TRUE(s->x >= 0 && s->x < 3200 && s->y >= 0 && s->y < 2400 && s->sx >= 0 && s->sx < 10);
    Uint8 r, g, b;
    unmapRGB(s->color, r, g, b);
    // A star counts as grey when its red channel is at least 16 and both red and blue are within 8
    // of green.
    ASSERT_GE(r, 16);
    ASSERT_LE(std::abs(r - g), 8);
    ASSERT_LE(std::abs(b - g), 8);
    ASSERT_NE(s->color, 0u);
  }
}

TEST_F(Sky, StillSkyIsStableAndUsesNoRandomNumbers) {
  fill(scr.get(), 0, 0, 320, 240, 0xFFFF);
  // The random sequence is reset before each draw, so gfxRand's next value shows whether drawing
  // took any numbers from it.
  gfxRandReset();
  starField(scr.get(), 0);
  int next = gfxRand();
  std::vector<uint16_t> first = pixels(scr.get());
  gfxRandReset();
  starField(scr.get(), 0);
  EXPECT_EQ(gfxRand(), next);
  EXPECT_EQ(pixels(scr.get()), first);
  // A star is drawn at its position divided by 10, in its own colour.
  EXPECT_EQ(at(scr.get(), star(0)->x / 10, star(0)->y / 10), star(0)->color);
  int lit = 0;
  for (uint16_t p : first) lit += p != 0;
  EXPECT_GT(lit, 400);  // a few stars share a pixel
  // Each star lights at most one pixel, so no more than NUM_STARS pixels can be lit.
  EXPECT_LE(lit, NUM_STARS);
}

TEST_F(Sky, StarsDriftAndReEnterOnTheRight) {
  *star(0) = star_t{3, 500, 5, 0, 0xFFFF, 0, 0};
  *star(1) = star_t{1234, 700, 0, 0, 0xF800, 0, 0};
  *star(2) = star_t{100, 900, 7, 0, 0x001F, 0, 0};
  // Unlike the still-sky test, the second argument here is 1, so each star moves left by its
  // speed.
  starField(scr.get(), 1);
  // The x of 3 minus speed 5 would be -2, so the star re-enters at the right edge, 3199 (column
  // 319), with a new y.
  EXPECT_EQ(star(0)->x, 3199);
  EXPECT_GE(star(0)->y, -1);
  EXPECT_LT(star(0)->y, 2397);
  EXPECT_EQ(at(scr.get(), 319, star(0)->y / 10), 0xFFFF);
  // A star with speed 0 keeps its place.
  EXPECT_EQ(star(1)->x, 1234);
  EXPECT_EQ(star(1)->y, 700);
  // The x of 100 minus speed 7 gives 93, which is drawn at column 9, row 900 / 10 = 90.
  EXPECT_EQ(star(2)->x, 93);
  EXPECT_EQ(at(scr.get(), 9, 90), 0x001F);
}

// Setting the launch countdown to 0 makes this fireWorks call launch a rocket and start a new
// countdown.
TEST_F(Sky, FirstCallLaunchesARocket) {
  *fireWorksNextLaunch() = 0;
  int before = listSize(rocketList());
  int sounds = sndPlayedCount(SND_ROCKETLAUNCH);
  fireWorks(scr.get());
  ASSERT_EQ(listSize(rocketList()), before + 1);
  EXPECT_EQ(sndPlayedCount(SND_ROCKETLAUNCH), sounds + 1);
  rocket_t* r = listGet<rocket_t>(rocketList(), before);
  // The new countdown falls between 0 and 1999.
  EXPECT_GE(*fireWorksNextLaunch(), 0);
  EXPECT_LT(*fireWorksNextLaunch(), 2000);
  EXPECT_LT(listSize(r->p), 100);
  EXPECT_TRUE(r->sy <= -20 && r->sy >= -49);
  EXPECT_TRUE(r->life >= 250 - 20 && r->life < 1250);
  // It rose one step from the bottom edge and shows a white head over a yellow tail.
  EXPECT_EQ(r->y, 2400 + r->sy);
  EXPECT_EQ(at(scr.get(), r->x / 10, r->y / 10), rgb(255, 255, 255));
  EXPECT_EQ(at(scr.get(), r->x / 10, r->y / 10 + 1), rgb(255, 255, 0));
}

// The countdown is pushed far ahead so that no new rocket appears while the old ones are drained.
TEST_F(Sky, RocketWithoutSparksBurstsAndIsRemoved) {
  *fireWorksNextLaunch() = 100000;
  while (listSize(rocketList()) > 0) fireWorks(scr.get());  // let earlier rockets burn out
  // The fields are x 1600, y 1000, a zero, sy -20, life 20 and an empty spark list; a life of 20
  // equals one frame, so the rocket bursts on this call.
  rocket_t* r = new rocket_t{1600, 1000, 0, -20, 20, initList()};
  listAddData(rocketList(), r);
  int booms = sndPlayedCount(SND_ROCKETBOOM);
  fireWorks(scr.get());
  EXPECT_EQ(sndPlayedCount(SND_ROCKETBOOM), booms + 1);
  // The burst rocket stays listed for one more frame even with no sparks, after moving 1000 - 20 =
  // 980; the next call removes it.
  EXPECT_EQ(listSize(rocketList()), 1);
  EXPECT_EQ(r->y, 980);
  fireWorks(scr.get());
  EXPECT_EQ(listSize(rocketList()), 0);
}

TEST_F(Sky, SparksTwinkleInTheirLastSecond) {
  *fireWorksNextLaunch() = 100000;
  while (listSize(rocketList()) > 0) fireWorks(scr.get());
  const uint16_t own = 0xF800, white = rgb(255, 255, 255);
  // Each life value sets the spark's colour for this frame; above 1000 a spark always shows its
  // own colour.
  struct Case { int life; int want; } cases[] = {
      {999, 1}, {998, 0}, {997, -1}, {1001, 0}, {1002, 0}, {3, 1}, {1, -1}};  // 1 white, 0 own, -1 none
  std::vector<star_t> sparks;
  // Sparks sit at pixel columns 20 to 80 in steps of 10, all on row 5000 / 10 = 50, with zero
  // speed.
  for (int i = 0; i < 7; ++i) sparks.push_back(star_t{(20 + i * 10) * 100, 5000, 0, 0, own, cases[i].life, 0});
  sparks.push_back(star_t{30000, 5, 0, 0, own, 2000, 0});  // above y 10: pushed down by 20
  sparks.push_back(star_t{1000, 1000, 255, -99, own, 2000, 0});
  rocket_t* r = burstRocket(sparks);
  clear(scr.get());
  fireWorks(scr.get());
  for (int i = 0; i < 7; ++i) {
    uint16_t px = at(scr.get(), 20 + i * 10, 50);
    uint16_t want = cases[i].want == 1 ? white : cases[i].want == 0 ? own : 0;
    EXPECT_EQ(px, want) << "life " << cases[i].life;
  }
  star_t* pushed = listGet<star_t>(r->p, 7);
  // The spark at y 5 is pushed down to 5 + 20 = 25.
  EXPECT_EQ(pushed->y, 25);
  star_t* moving = listGet<star_t>(r->p, 8);
  // Speed 255 moves x from 1000 to 1025 and speed -99 moves y from 1000 to 991, while life drops
  // by one frame, from 2000 to 1980.
  EXPECT_EQ(moving->x, 1025);
  EXPECT_EQ(moving->y, 991);
  EXPECT_EQ(moving->life, 1980);
  // The spark with life 1 is not drawn and ends at 1 - 20 = -19, yet it is still in the list after
  // this frame.
  EXPECT_EQ(listGet<star_t>(r->p, 6)->life, -19);
}
