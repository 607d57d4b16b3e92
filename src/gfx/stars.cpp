// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/stars.h"

#include "core/list.h"
#include "gfx/pixel.h"
#include "gfx/rand.h"
#include "audio/sound.h"
#include "platform/ticks.h"

#include <cstdlib>

namespace {
// Both lists are made on first use by ensureLists.
listItem* stars = nullptr;
listItem* rockets = nullptr;
// Milliseconds until the next rocket, counted down by fireWorks.
int nextExpl = 0;

void ensureLists() {
  if (!stars) stars = initList();
  if (!rockets) rockets = initList();
}

void freeRocket(rocket_t* r) {
  // The sparks a rocket owns are deleted before their list nodes.
  for (listItem* it = r->p->next; it; it = it->next) delete listData<star_t>(it);
  freeList(r->p);
  delete r;
}

// Each channel is cut to 0-255: 300 becomes 44.
uint16_t mapColor(int r, int g, int b) { return mapRGB(r & 0xFF, g & 0xFF, b & 0xFF); }

void launchRocket() {
  // The next rocket follows 0 to 1999 ms later.
  nextExpl = gfxRand() % 2000;
  rocket_t* r = new rocket_t;
  // Rockets count in tenths of a pixel: 2400 is the bottom row, x runs 0-3199.
  r->y = 2400;
  r->x = gfxRand() % 3200;
  r->sx = gfxRand() % 5;
  if (r->x > 1600) r->sx = -r->sx;  // rockets on the right half drift left
  // From 20 to 49 tenths a frame, upward.
  r->sy = -20 - (gfxRand() % 30);
  r->life = (gfxRand() % 1000) + 250;
  r->p = initList();
  // 0 to 99 sparks; a rocket with none is dropped the frame after it bursts.
  int n = gfxRand() % 100;
  for (int i = 0; i < n; ++i) {
    star_t* s = new star_t;
    // Velocity from -250 to 249; a tenth of it is added each frame to a position in hundredths.
    s->sx = (gfxRand() % 500) - 250;
    s->sy = (gfxRand() % 500) - 250;
    int r1 = gfxRand(), r2 = gfxRand(), r3 = gfxRand();
    // Red 128-255 and blue 0-127: warm colours.
    s->color = mapColor(128 + r1 % 128, r2 % 256, r3 % 128);
    s->life = (gfxRand() % 3000) + 500;
    listAddData(r->p, s);
  }
  listAddData(rockets, r);
  // Panned by the screen column, x / 10.
  sndPlay(SND_ROCKETLAUNCH, r->x / 10);
}
}  // namespace

void initStars(Surface*) {
  ensureLists();
  for (int i = 0; i < NUM_STARS; ++i) {
    star_t* s = new star_t;
    // Tenths of a pixel; each star moves left 0 to 9 tenths a frame, so one with speed 0 stands
    // still.
    s->x = gfxRand() % 3200;
    s->y = gfxRand() % 2400;
    s->sx = gfxRand() % 10;
    s->sy = 0;
    int grey = (gfxRand() % 230) + 25;
    s->color = mapColor(grey, grey, grey);
    listAddData(stars, s);
  }
}

void starField(Surface* screen, int move) {
  ensureLists();
  fillRect(screen, nullptr, 0);
  for (listItem* it = stars->next; it; it = it->next) {
    star_t* s = listData<star_t>(it);
    if (move) {
      s->x -= s->sx;
      if (s->x < 0) {
        // Wrapped to the right edge on a new row from -1 to 2396 tenths; -1 / 10 is 0, so it still
        // shows on row 0.
        s->y = (gfxRand() % 2398) - 1;
        s->x = 3199;
      }
    }
    plotPixel(screen, s->x / 10, s->y / 10, static_cast<uint16_t>(s->color));
  }
}

void fireWorks(Surface* screen) {
  ensureLists();
  const uint16_t white = mapColor(255, 255, 255);
  const uint16_t yellow = mapColor(255, 255, 0);
  const int ms = getTicks();

  nextExpl -= ms;
  if (nextExpl <= 0) launchRocket();

  for (listItem* it = rockets->next; it;) {
    rocket_t* r = listData<rocket_t>(it);
    listItem* next = it->next;
    if (r->life > 0) {
      r->life -= ms;
      // At the burst every spark starts at the rocket's place, turned from tenths into hundredths.
      if (r->life <= 0) {
        for (listItem* sp = r->p->next; sp; sp = sp->next) {
          star_t* s = listData<star_t>(sp);
          s->x = r->x * 10;
          s->y = r->y * 10;
        }
        sndPlay(SND_ROCKETBOOM, r->x / 10);
      }
      // The rocket still moves and is drawn in the frame it bursts.
      r->x += r->sx;
      r->y += r->sy;
      plotPixel(screen, r->x / 10, r->y / 10, white);
      plotPixel(screen, r->x / 10, r->y / 10 + 1, yellow);
    } else {
      bool anyAlive = false;
      for (listItem* sp = r->p->next; sp; sp = sp->next) {
        star_t* s = listData<star_t>(sp);
        if (s->life <= 0) continue;
        anyAlive = true;
        s->x += s->sx / 10;
        s->y += s->sy / 10;
        // A spark within a tenth of a pixel of the top is pushed down by 20 hundredths.
        if (s->y < 10) s->y += 20;
        // Above 1000 ms a spark always shows its colour; after that it flickers: an even life
        // shows the colour, an odd multiple of 3 white, the rest nothing.
        if (s->life > 1000 || s->life % 2 == 0)
          plotPixel(screen, s->x / 100, s->y / 100, static_cast<uint16_t>(s->color));
        else if (s->life % 3 == 0)
          plotPixel(screen, s->x / 100, s->y / 100, white);
        s->life -= ms;
      }
      if (!anyAlive) {
        // The rocket goes once none of its sparks is alive.
        freeRocket(r);
        listRemoveItem(rockets, it);
        delete it;
      }
    }
    it = next;
  }
}

void fireWorksClear() {
  if (!rockets) return;
  for (listItem* it = rockets->next; it; it = it->next) freeRocket(listData<rocket_t>(it));
  freeList(rockets);
  // A fresh head, so rockets can be launched again.
  rockets = initList();
}

listItem* starList() {
  ensureLists();
  return stars;
}

listItem* rocketList() {
  ensureLists();
  return rockets;
}

// A pointer, so the countdown can be read or set directly.
int* fireWorksNextLaunch() { return &nextExpl; }
