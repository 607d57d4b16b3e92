// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/stars.h"

#include "core/list.h"
#include "gfx/pixel.h"
#include "audio/sound.h"
#include "platform/ticks.h"

#include <cstdlib>

namespace {
listItem* stars = nullptr;
listItem* rockets = nullptr;
int nextExpl = 0;

void ensureLists() {
  if (!stars) stars = initList();
  if (!rockets) rockets = initList();
}

void freeRocket(rocket_t* r) {
  for (listItem* it = r->p->next; it; it = it->next) delete listData<star_t>(it);
  freeList(r->p);
  delete r;
}

uint16_t mapColor(SDL_Surface* screen, int r, int g, int b) {
  return static_cast<uint16_t>(SDL_MapRGB(screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                          static_cast<Uint8>(b)));
}

void launchRocket(SDL_Surface* screen) {
  nextExpl = std::rand() % 2000;
  rocket_t* r = new rocket_t;
  r->y = 2400;
  r->x = std::rand() % 3200;
  r->sx = std::rand() % 5;
  if (r->x > 1600) r->sx = -r->sx;  // rockets on the right half drift left
  r->sy = -20 - (std::rand() % 30);
  r->life = (std::rand() % 1000) + 250;
  r->p = initList();
  int n = std::rand() % 100;
  for (int i = 0; i < n; ++i) {
    star_t* s = new star_t;
    s->sx = (std::rand() % 500) - 250;
    s->sy = (std::rand() % 500) - 250;
    int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
    s->color = mapColor(screen, 128 + r1 % 128, r2 % 256, r3 % 128);
    s->life = (std::rand() % 3000) + 500;
    listAddData(r->p, s);
  }
  listAddData(rockets, r);
  sndPlay(SND_ROCKETLAUNCH, r->x / 10);
}
}  // namespace

void initStars(SDL_Surface* screen) {
  ensureLists();
  for (int i = 0; i < NUM_STARS; ++i) {
    star_t* s = new star_t;
    s->x = std::rand() % 3200;
    s->y = std::rand() % 2400;
    s->sx = std::rand() % 10;
    s->sy = 0;
    int grey = (std::rand() % 230) + 25;
    s->color = mapColor(screen, grey, grey, grey);
    listAddData(stars, s);
  }
}

void starField(SDL_Surface* screen, int move) {
  ensureLists();
  SDL_FillRect(screen, nullptr, 0);
  for (listItem* it = stars->next; it; it = it->next) {
    star_t* s = listData<star_t>(it);
    if (move) {
      s->x -= s->sx;
      if (s->x < 0) {
        s->y = (std::rand() % 2398) - 1;
        s->x = 3199;
      }
    }
    plotPixel(screen, s->x / 10, s->y / 10, static_cast<uint16_t>(s->color));
  }
}

void fireWorks(SDL_Surface* screen) {
  ensureLists();
  const uint16_t white = mapColor(screen, 255, 255, 255);
  const uint16_t yellow = mapColor(screen, 255, 255, 0);
  const int ms = getTicks();

  nextExpl -= ms;
  if (nextExpl <= 0) launchRocket(screen);

  for (listItem* it = rockets->next; it;) {
    rocket_t* r = listData<rocket_t>(it);
    listItem* next = it->next;
    if (r->life > 0) {
      r->life -= ms;
      if (r->life <= 0) {
        for (listItem* sp = r->p->next; sp; sp = sp->next) {
          star_t* s = listData<star_t>(sp);
          s->x = r->x * 10;
          s->y = r->y * 10;
        }
        sndPlay(SND_ROCKETBOOM, r->x / 10);
      }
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
        if (s->y < 10) s->y += 20;
        if (s->life > 1000 || s->life % 2 == 0)
          plotPixel(screen, s->x / 100, s->y / 100, static_cast<uint16_t>(s->color));
        else if (s->life % 3 == 0)
          plotPixel(screen, s->x / 100, s->y / 100, white);
        s->life -= ms;
      }
      if (!anyAlive) {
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

int* fireWorksNextLaunch() { return &nextExpl; }
