// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/gfx_fixture.h"
#include "core/list.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "platform/ticks.h"

using namespace gfxtest;

namespace {
// Counts every non-zero pixel, so on a screen cleared to 0 it gives how many pixels were written;
// a particle drawn in colour 0 would not be counted.
int drawn(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) n += at(s, x, y) != 0;
  return n;
}

class Particles : public testing::Test {
 protected:
  SurfacePtr scr = makeSurface(320, 240);
  // Particles are switched on before initParticles, and anything left from an earlier test is
  // cleared before the screen is. The frame length of 20 is why every life below drops by 20 for
  // each update or run.
  void SetUp() override {
    setting()->particles = 1;
    initParticles(scr.get());
    clearParticles();
    clear(scr.get());
    frameLength(20);
  }
  void TearDown() override { clearParticles(); }
  int systems() { return listSize(particleSystems()); }
  pSystem_t* system(int i) { return listGet<pSystem_t>(particleSystems(), i); }
  // Builds a point system at (100, 50) with speed 10 and a life of 100; the fields it does not set
  // keep the values psysSet_t gives them.
  psysSet_t point(int n) {
    psysSet_t s;
    s.x = 100;
    s.y = 50;
    s.vel = 10;
    s.life = 100;
    s.lifeVar = 1;
    s.numParticles = n;
    s.color = 0xF800;
    return s;
  }
};
}  // namespace

// Positions are in hundredths of a pixel, so the 320x240 screen ends at 32000 and 24000. Each case
// runs one update: the particle moves by its old velocity and ages by 20, so life goes from 500 to
// 480. For example, 31950 + 100 = 32050 is past 32000, so x is set to 32000 and a velx of 100
// comes back as -75, while 101 comes back as -76. Without bounce, the particle keeps moving past
// the edge with its life set to 0. Exactly 32000 counts as inside.
TEST_F(Particles, EdgesBounceOrKill) {
  struct Case {
    const char* what;
    int x, y, velx, vely, gravity, bounce;
    int wantX, wantY, wantVelx, wantVely, wantLife;
  } cases[] = {
      {"right, 100", 31950, 1000, 100, 0, 0, 1, 32000, 1000, -75, 0, 480},
      {"right, 101", 31950, 1000, 101, 0, 0, 1, 32000, 1000, -76, 0, 480},
      {"bottom, 300", 1000, 23900, 0, 300, 0, 1, 1000, 24000, 0, -200, 480},
      {"bottom with gravity", 1000, 23900, 0, 300, 1, 1, 1000, 24000, 0, -202, 480},
      {"gravity uses the old speed", 1000, 1000, 0, 10, 1, 0, 1000, 1010, 0, 12, 480},
      {"right without bounce dies", 31950, 1000, 100, 0, 0, 0, 32050, 1000, 100, 0, 0},
      {"bottom without bounce dies", 1000, 23950, 0, 100, 0, 0, 1000, 24050, 0, 100, 0},
      {"left edge has no test", 50, 1000, -100, 0, 0, 1, -50, 1000, -100, 0, 480},
      {"on the edge stays", 31900, 1000, 100, 0, 0, 1, 32000, 1000, 100, 0, 480},
  };
  for (const Case& c : cases) {
    psysSet_t s;
    s.gravity = static_cast<uint8_t>(c.gravity);
    s.bounce = static_cast<uint8_t>(c.bounce);
    particle_t p;
    p.x = c.x;
    p.y = c.y;
    p.velx = c.velx;
    p.vely = c.vely;
    p.life = 500;
    updateParticle(&p, scr.get(), &s);
    EXPECT_EQ(p.x, c.wantX) << c.what;
    EXPECT_EQ(p.y, c.wantY) << c.what;
    EXPECT_EQ(p.velx, c.wantVelx) << c.what;
    EXPECT_EQ(p.vely, c.wantVely) << c.what;
    EXPECT_EQ(p.life, c.wantLife) << c.what;
  }
  // A default particle and default settings: a life of 15 minus 20 is clamped to 0.
  particle_t p;
  p.life = 15;
  psysSet_t s;
  updateParticle(&p, scr.get(), &s);
  EXPECT_EQ(p.life, 0);  // never below 0
}

// The second spawn happens with particles off and adds nothing. While particles are off, a run
// neither draws nor ages the system.
TEST_F(Particles, SwitchedOffNothingSpawnsOrDraws) {
  psysSet_t s = point(50);
  spawnParticleSystem(&s);
  setting()->particles = 0;
  spawnParticleSystem(&s);
  EXPECT_EQ(systems(), 1);
  runParticles(scr.get());
  EXPECT_EQ(drawn(scr.get()), 0);
  EXPECT_EQ(system(0)->settings.life, 100);  // frozen, not aged
  setting()->particles = 1;
  runParticles(scr.get());
  EXPECT_GT(drawn(scr.get()), 0);
}

// The 3x2 source rectangle gives one particle per pixel, row by row. Index 5 is picture pixel (3,
// 2), which is offset (2, 1) from the rectangle, so it starts at (200 + 2, 30 + 1) pixels, shown
// as 202 * 100 and 31 * 100. With no speed set, particles are drawn where they start. Only the
// three non-cyan pixels show up.
TEST_F(Particles, PictureBecomesOneParticlePerVisiblePixel) {
  SurfacePtr img = makeSurface(5, 4);
  fill(img.get(), 0, 0, 5, 4, CYAN);
  put(img.get(), 1, 1, 0xF800);
  put(img.get(), 2, 1, 0x001F);
  put(img.get(), 3, 2, 0x07E0);
  psysSet_t s;
  s.srcImg = img.get();
  s.srcRect = SDL_Rect{1, 1, 3, 2};  // cyan at (3, 1) and (1, 2) of the picture
  s.x = 200;
  s.y = 30;
  s.life = 1000;
  s.lifeVar = 10;
  spawnParticleSystem(&s);
  ASSERT_EQ(systems(), 1);
  pSystem_t* sys = system(0);
  EXPECT_EQ(sys->settings.numParticles, 6);
  ASSERT_EQ(sys->particles.size(), 6u);
  EXPECT_EQ(sys->particles[2].life, 0);  // cyan: dead from the start
  EXPECT_EQ(sys->particles[3].life, 0);
  EXPECT_EQ(sys->particles[5].x, 202 * 100);
  EXPECT_EQ(sys->particles[5].y, 31 * 100);
  runParticles(scr.get());
  EXPECT_EQ(at(scr.get(), 200, 30), 0xF800);
  EXPECT_EQ(at(scr.get(), 201, 30), 0x001F);
  EXPECT_EQ(at(scr.get(), 202, 31), 0x07E0);
  EXPECT_EQ(drawn(scr.get()), 3);
}

// A life of 40 goes to 20 and then to 0, and the system is gone on the third run. No cyan pixel is
// ever drawn.
TEST_F(Particles, TransparentPictureDrawsNothingAndEnds) {
  SurfacePtr img = makeSurface(4, 4);
  fill(img.get(), 0, 0, 4, 4, CYAN);
  psysSet_t s;
  s.srcImg = img.get();
  s.srcRect = SDL_Rect{0, 0, 4, 4};
  s.vel = 30;
  s.life = 40;
  s.lifeVar = 5;
  spawnParticleSystem(&s);
  for (int i = 0; i < 3; ++i) runParticles(scr.get());
  EXPECT_EQ(drawn(scr.get()), 0);
  EXPECT_EQ(systems(), 0);
}

// The rectangle starts above the picture and reaches far beyond it; only its overlap with the 4x4
// picture is turned into particles.
TEST_F(Particles, RectangleOutsideThePictureReadsNothingOutside) {
  SurfacePtr img = makeSurface(4, 4);
  fill(img.get(), 0, 0, 4, 4, 0xFFFF);
  psysSet_t s;
  s.srcImg = img.get();
  s.srcRect = SDL_Rect{2, -1, 28, 28};
  s.x = 10;
  s.y = 10;
  s.life = 100;
  s.lifeVar = 1;
  spawnParticleSystem(&s);
  runParticles(scr.get());
  EXPECT_EQ(drawn(scr.get()), 2 * 4);  // columns 2-3, rows 0-3 of the picture
}

// A particle whose life is already below zero is still drawn on the next run, and is then clamped
// to 0. After that it is not drawn again.
TEST_F(Particles, NegativeStartingLifeIsDrawnOnce) {
  psysSet_t s = point(1);
  s.vel = 1;  // the particle stays at (100, 50) or one hundredth beside it
  spawnParticleSystem(&s);
  system(0)->particles[0].life = -30;
  runParticles(scr.get());
  EXPECT_EQ(drawn(scr.get()), 1);
  EXPECT_EQ(system(0)->particles[0].life, 0);
  clear(scr.get());
  runParticles(scr.get());
  EXPECT_EQ(drawn(scr.get()), 0);
}

// A system whose life has reached 0 is still listed after that run, and is removed on the
// following one.
TEST_F(Particles, SystemEndsOnTheSixthRun) {
  psysSet_t s = point(3);
  spawnParticleSystem(&s);
  int want[] = {80, 60, 40, 20, 0};
  for (int w : want) {
    runParticles(scr.get());
    ASSERT_EQ(systems(), 1);
    EXPECT_EQ(system(0)->settings.life, w);
  }
  runParticles(scr.get());
  EXPECT_EQ(systems(), 0);
}

// b has a life of 20, so it reaches 0 on the first run and is removed on the second. The two
// copies of a remain in their order, each with 2 particles and a life of 100 - 2 * 20 = 60.
TEST_F(Particles, SystemsRunInOrderAndClearAtOnce) {
  psysSet_t a = point(2), b = point(3);
  b.life = 20;
  spawnParticleSystem(&a);
  spawnParticleSystem(&b);
  spawnParticleSystem(&a);
  runParticles(scr.get());
  runParticles(scr.get());  // the middle one ends, the walk goes on
  ASSERT_EQ(systems(), 2);
  EXPECT_EQ(system(0)->particles.size(), 2u);
  EXPECT_EQ(system(1)->particles.size(), 2u);
  EXPECT_EQ(system(1)->settings.life, 60);
  clearParticles();
  EXPECT_EQ(systems(), 0);
}

// With a random colour, more than half of the 200 particles differ in colour from the first one.
// With a fixed colour, every particle has that colour, a velx within [-10, 10) for speed 10, and x
// still at 100 * 100, since no run has happened yet.
TEST_F(Particles, PointSystemColours) {
  psysSet_t s = point(200);
  s.color = PSYS_RANDOM_COLOR;
  spawnParticleSystem(&s);
  s.color = 0x1234;
  spawnParticleSystem(&s);
  int distinct = 0;
  for (const particle_t& p : system(0)->particles) distinct += p.color != system(0)->particles[0].color;
  EXPECT_GT(distinct, 100);
  for (const particle_t& p : system(1)->particles) {
    EXPECT_EQ(p.color, 0x1234);
    EXPECT_GE(p.velx, -10);
    EXPECT_LT(p.velx, 10);
    EXPECT_EQ(p.x, 10000);
  }
}
