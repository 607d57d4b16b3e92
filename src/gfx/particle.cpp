// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/particle.h"

#include "core/list.h"
#include "gfx/pixel.h"
#include "io/settings.h"
#include "platform/ticks.h"

#include <cstdlib>

namespace {
// The head of the live systems, made on first use by systems().
listItem* pSystems = nullptr;
// Used only for the pixel format of random colours; null until initParticles.
SDL_Surface* screen = nullptr;

// With the setting off, spawning and running do nothing at all.
bool enabled() { return setting()->particles != 0; }

listItem* systems() {
  if (!pSystems) pSystems = initList();
  return pSystems;
}

// A random value from 0 to range-1; a range below 1 gives 0 rather than a
// division by zero.
int randBelow(int range) { return range > 0 ? std::rand() % range : 0; }

// One frame of one particle; inline so the per-particle loop carries no call.
inline void stepParticle(particle_t* p, const psysSet_t& s, int ms) {
  // The position moves by the velocity of the frame before; gravity only changes it for the next
  // frame.
  const int oldVely = p->vely;
  p->x += p->velx;
  p->y += p->vely;
  if (s.gravity) p->vely = oldVely + 2;
  // 32000 hundredths is the right edge at pixel 320. Reversing loses a quarter: velx 100 becomes
  // -100 - (-25) = -75. Only the right and bottom edges are checked.
  if (p->x > 32000) {
    if (s.bounce) {
      p->x = 32000;
      p->velx = -p->velx - (-p->velx / 4);  // reversed, a quarter lost
    } else {
      p->life = 0;
    }
  }
  if (p->y > 24000) {
    if (s.bounce) {
      p->y = 24000;
      // With vely 90 this gives -90 - (-30) = -60.
      p->vely = -p->vely - (-p->vely / 3);  // reversed, a third lost
    } else {
      p->life = 0;
    }
  }
  // Life stops at 0 because 0 is what marks a particle dead.
  p->life -= ms;
  if (p->life < 0) p->life = 0;
}

void spawnFromPicture(pSystem_t* sys) {
  psysSet_t& s = sys->settings;
  SDL_Surface* img = s.srcImg;
  const int w = s.srcRect.w, h = s.srcRect.h;
  // One particle per pixel of the rectangle: a 16x16 rectangle gives 256.
  s.numParticles = w * h;
  sys->particles.resize(static_cast<size_t>(s.numParticles));
  const ColorKey key = colorKeyOf(img->format);
  particle_t* p = sys->particles.data();
  for (int row = 0; row < h; ++row) {
    const int iy = s.srcRect.y + row;
    for (int col = 0; col < w; ++col, ++p) {
      const int ix = s.srcRect.x + col;
      p->life = s.life - randBelow(s.lifeVar);
      // A rectangle reaching past the picture (a theme's picture smaller than
      // its layout) gives dead particles there instead of reading outside it.
      if (ix < 0 || iy < 0 || ix >= img->w || iy >= img->h) {
        p->life = 0;
        p->color = 0;
      } else {
        p->color = freadPixel(img, ix, iy);
        // Pixels in the transparent colour are born dead, so the see-through part of a picture
        // does not burst.
        if (key.matches(p->color)) p->life = 0;
      }
      if (s.vel != 0) {
        // Each component is drawn from -vel to vel-1: vel 3 gives -3 to 2.
        p->velx = randBelow(2 * s.vel) - s.vel;
        p->vely = randBelow(2 * s.vel) - s.vel;
      } else {
        p->velx = p->vely = 0;
      }
      // Positions are kept in hundredths of a pixel.
      p->x = (s.x + col) * 100;
      p->y = (s.y + row) * 100;
    }
  }
}

void spawnPoints(pSystem_t* sys) {
  psysSet_t& s = sys->settings;
  // A negative count gives an empty system rather than a huge resize.
  sys->particles.resize(static_cast<size_t>(s.numParticles > 0 ? s.numParticles : 0));
  for (particle_t& p : sys->particles) {
    p.life = s.life - randBelow(s.lifeVar);
    p.velx = randBelow(2 * s.vel) - s.vel;
    p.vely = randBelow(2 * s.vel) - s.vel;
    p.x = s.x * 100;
    p.y = s.y * 100;
    if (s.color == PSYS_RANDOM_COLOR) {
      Uint8 r = static_cast<Uint8>(std::rand() & 0xFF);
      Uint8 g = static_cast<Uint8>(std::rand() & 0xFF);
      Uint8 b = static_cast<Uint8>(std::rand() & 0xFF);
      SDL_PixelFormat* f = screen ? screen->format : nullptr;
      // Without a screen the colour is packed by hand as 5-6-5 bits.
      p.color = f ? static_cast<uint16_t>(SDL_MapRGB(f, r, g, b))
                  : static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    } else {
      p.color = s.color;
    }
  }
}
}  // namespace

void initParticles(SDL_Surface* scr) {
  systems();
  screen = scr;
}

void spawnParticleSystem(psysSet_t* settings) {
  if (!enabled() || !settings) return;
  pSystem_t* sys = new pSystem_t;
  // The settings are copied, so the caller's struct may be reused at once.
  sys->settings = *settings;
  // A picture that is not 2 bytes per pixel still adds a system, with no particles, that lasts its
  // lifetime.
  if (sys->settings.srcImg && sys->settings.srcImg->format->BytesPerPixel == 2)
    spawnFromPicture(sys);
  else if (sys->settings.srcImg)
    sys->settings.numParticles = 0;  // only 16-bit pictures can be read
  else
    spawnPoints(sys);
  listAddData(systems(), sys);
}

void updateParticle(particle_t* p, SDL_Surface* /*screen*/, psysSet_t* s) {
  // Uses the same getTicks() value that runParticles takes as the frame's milliseconds.
  stepParticle(p, *s, getTicks());
}

void runParticles(SDL_Surface* scr) {
  if (!enabled()) return;
  // Read once, so every system ages by the same amount this frame.
  const int ms = getTicks();
  listItem* head = systems();
  for (listItem* it = head->next; it;) {
    pSystem_t* sys = listData<pSystem_t>(it);
    psysSet_t* set = &sys->settings;
    for (particle_t& p : sys->particles) {
      // Dead particles stay in the vector; a system lives out its own lifetime even when all of
      // them are dead.
      if (p.life == 0) continue;
      // The particle is drawn where it is, then moved; plotPixel drops what lies off the screen.
      plotPixel(scr, p.x / 100, p.y / 100, p.color);
      stepParticle(&p, *set, ms);
    }
    set->life -= ms;
    // Taken before the node is deleted, so the walk can go on.
    listItem* next = it->next;
    // A system goes only below zero: a life of exactly 0 gets one more frame.
    if (set->life < 0) {
      clearSystem(sys);
      listRemoveItem(head, it);
      delete it;
    }
    it = next;
  }
}

void clearSystem(pSystem_t* s) { delete s; }

void clearParticles() {
  listItem* head = systems();
  // Each system is deleted, then the nodes; the head stays so the list is ready for use again.
  for (listItem* it = head->next; it; it = it->next) clearSystem(listData<pSystem_t>(it));
  freeList(head->next);
  head->next = nullptr;
}

listItem* particleSystems() { return systems(); }
