// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Single-pixel particle effects: a cloud of dots at one point, or one particle
// per pixel of a picture rectangle (a brick shattering, the cursor trail, a
// countdown number bursting). Motion is per frame in hundredths of a pixel;
// only lifetimes count real milliseconds. The whole effect obeys the
// "particles" setting.

#include <SDL.h>

#include <cstdint>
#include <vector>

// A point system's colour value asking for a random colour per particle.
constexpr uint16_t PSYS_RANDOM_COLOR = 7727;

struct psysSet_t {
  int x = 0, y = 0;        // screen pixels; a picture system's top-left pixel
  int vel = 0;             // each velocity component is drawn from -vel to vel-1
  int life = 0;            // ms: the system's lifetime, a particle's upper bound
  int lifeVar = 1;         // ms: a particle lives life minus 0..lifeVar-1
  int numParticles = 0;    // a picture system uses the rectangle's area instead
  uint8_t fade = 0;        // carried, not used
  uint8_t gravity = 0;     // vertical velocity grows by 2 a frame
  uint8_t bounce = 0;      // bounce off the right and bottom edges, else die there
  uint16_t fadeColor = 0;  // carried, not used
  uint16_t color = 0;      // point systems only; PSYS_RANDOM_COLOR for random
  SDL_Surface* srcImg = nullptr;  // set: a picture system made from this image
  SDL_Rect srcRect{};
};

struct particle_t {
  uint16_t color = 0;
  int life = 0;  // ms left; 0 is dead (a negative start still gets one frame)
  int velx = 0, vely = 0;
  int x = 0, y = 0;  // hundredths of a pixel
};

struct pSystem_t {
  std::vector<particle_t> particles;
  psysSet_t settings;  // its life counts the system's remaining lifetime down
};

void initParticles(SDL_Surface* scr);
void spawnParticleSystem(psysSet_t* settings);
// Draws and advances every live particle, ages the systems and drops the ones
// whose lifetime has run out.
void runParticles(SDL_Surface* screen);
void updateParticle(particle_t* p, SDL_Surface* screen, psysSet_t* s);
void clearSystem(pSystem_t* s);
void clearParticles();

// The live systems in spawn order (a list of pSystem_t*), for inspection.
struct listItem;
listItem* particleSystems();
