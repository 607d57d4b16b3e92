// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/credits.h"
#include "platform/trace.h"

#include "core/list.h"
#include "gfx/particle.h"
#include "gfx/rand.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Head of the message list; freeMessages starts its walk at msgList->next, so the messages hang
// after the head.
listItem* msgList = nullptr;
int currentMsgIndex = 0;
// The message runCredits plays, chosen by setCurrent from currentMsgIndex; null while no credits
// are built.
msg_t* cm = nullptr;
// Milliseconds since drawTitle last spawned a trailing particle system.
int ticksToNextPs = 0;
// Particle settings shared by all spawns; setCurrent resets them, and runBurst and drawTitle
// change fields before each spawn.
psysSet_t ps;
SDL_Rect r{};  // where the name shivers while it bursts

struct credit {
  const char* title;
  const char* name;
};
// The name line is in the large font: at most 17 characters fit the screen.
constexpr credit credits[] = {
    {"Game", "Tavrick"},
    {"Pictures", "own generator"},
    {"Sounds", "own generator"},
    {"Music", "own generator"},
    {"Levels", "own level tools"},
    {"Built with", "SDL 1.2"},
    {"Thx", "The SDL people"},
    {"Thx", "You, for playing"},
    {"Read more", "README.md"},
};

// A colour-keyed picture holding txt in one font.
SurfacePtr renderText(Surface* screen, int font, const std::string& txt) {
  // The picture is one character cell high and as wide as the text's characters; it is filled with
  // COLOR_KEY first, so unwritten pixels turn transparent once the key is set.
  int* size = getCharSize(font);
  int w = static_cast<int>(txt.size()) * size[0], h = size[1];
  if (!screen || w <= 0 || h <= 0) return nullptr;
  SurfacePtr out = makeSurface(w, h);
  if (!out) return nullptr;
  fillRect(out.get(), nullptr, COLOR_KEY);
  txtWrite(out.get(), font, txt, 0, 0);
  setColorKey(out.get(), true);
  return out;
}

int width(const SurfacePtr& s) { return s ? s->w : 0; }

void blit(Surface* screen, Surface* img, int x, int y) {
  if (!screen || !img) return;
  SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  blitSurface(img, nullptr, screen, &d);
}

// Each of the count systems takes its particles from the whole image, placed at (x, y).
void spawnFrom(Surface* img, int x, int y, int count) {
  if (!img) return;
  ps.srcImg = img;
  ps.srcRect = SDL_Rect{0, 0, static_cast<Uint16>(img->w), static_cast<Uint16>(img->h)};
  ps.x = x;
  ps.y = y;
  for (int i = 0; i < count; ++i) spawnParticleSystem(&ps);
}

// Frees each message before the list itself, then clears cm so runCredits does nothing until
// initCredits runs again.
void freeMessages() {
  if (msgList) {
    for (listItem* it = msgList->next; it; it = it->next) freeMsg(listData<msg_t>(it));
    freeList(msgList);
    msgList = nullptr;
  }
  cm = nullptr;
  currentMsgIndex = 0;
}

// For a non-negative gfxRand, range 6000 gives -3000..2999, which division truncates to -2..2;
// range 4000 gives -2..1.
int stepBetween(int range) { return (gfxRand() % range - range / 2) / 1000; }

void runBurst(Surface* screen, msg_t* m) {
  if (m->stateTicks <= 499) blit(screen, m->surfTitle.get(), m->rTitle.x, m->rTitle.y);

  // The name jitters around its resting place: a step is reversed when it would leave it by more
  // than 5 px across or 3 px down.
  int sx = stepBetween(6000), sy = stepBetween(4000);
  if (std::abs(m->nameWaving.x - (r.x + sx)) > 5) sx = -sx;
  if (std::abs(m->nameWaving.y - (r.y + sy)) > 3) sy = -sy;
  m->nWander.x = static_cast<Sint16>(sx);
  m->nWander.y = static_cast<Sint16>(sy);
  r.x = static_cast<Sint16>(r.x + sx);
  r.y = static_cast<Sint16>(r.y + sy);

  if (m->stateTicks <= 1499) blit(screen, m->surfName.get(), r.x, r.y);

  const int before = m->stateTicks;
  m->stateTicks += getTicks();
  // Each burst fires in the frame that crosses its mark: at 480 ms plus a 40 ms frame, stateTicks
  // becomes 520, so the title bursts into four systems.
  if (m->stateTicks > 499 && before <= 500) {
    ps.vel = 200;
    ps.life = 1000;
    ps.lifeVar = 500;
    spawnFrom(m->surfTitle.get(), m->rTitle.x, m->rTitle.y, 4);
  } else if (m->stateTicks > 1499 && before <= 1500) {
    ps.vel = 400;
    ps.life = 1500;
    ps.lifeVar = 500;
    spawnFrom(m->surfName.get(), m->nameWaving.x, m->nameWaving.y, 2);
  } else if (m->stateTicks > 3000) {
    m->state = 4;
  }
}
}  // namespace

// The title uses font 0 and the name font 1; nameWaving.img points into surfName, so it is valid
// only while the message lives.
msg_t* initMsg(const std::string& strTitle, const std::string& strName, Surface* screen) {
  msg_t* m = new msg_t;
  m->surfTitle = renderText(screen, 0, strTitle);
  m->surfName = renderText(screen, 1, strName);
  m->nameWaving.screen = screen;
  m->nameWaving.img = m->surfName.get();
  m->stateTicks = 0;
  return m;
}

void freeMsg(msg_t* msg) { delete msg; }

void initCredits(Surface* screen) {
  trace("initCredits();\n");
  freeMessages();
  msgList = initList();
  for (const credit& c : credits) listAddData(msgList, initMsg(c.title, c.name, screen));
  currentMsgIndex = 0;
  setCurrent();
  trace("credits initialized.\n");
}

// The title starts just off the right edge (x 321) and the name one name-width off the left; a 150
// px name gets 150/100+2 = 3 rotations.
void setCurrent() {
  cm = msgList ? listGet<msg_t>(msgList, currentMsgIndex) : nullptr;
  if (!cm) return;
  const int nw = width(cm->surfName);
  cm->state = 0;
  cm->stateTicks = 0;
  cm->nameWaving.x = -nw;
  cm->nameWaving.y = 155;
  cm->nameWaving.rotations = nw / 100 + 2;
  cm->nameWaving.amount = 35;
  cm->nameWaving.speed = 50;
  cm->rTitle = SDL_Rect{321, 135, 0, 0};
  ps = psysSet_t{};
  ps.vel = 100;
  ps.life = 200;
  ps.lifeVar = 100;
}

void drawTitle(Surface* screen, msg_t* m) {
  // Over 60 ms without a spawn, one more system trails the title.
  ticksToNextPs += getTicks();
  if (ticksToNextPs > 60) {
    ticksToNextPs = 0;
    ps.bounce = 0;
    spawnFrom(m->surfTitle.get(), m->rTitle.x, m->rTitle.y, 1);
  }
  blit(screen, m->surfTitle.get(), m->rTitle.x, m->rTitle.y);
}

void runCredits(Surface* screen) {
  msg_t* m = cm;
  if (!m) return;
  switch (m->state) {
    case 0: {
      // The title moves 10 px a frame until centred on x 160; the 250 ms wait counts only once it
      // rests there.
      const int rest = 160 - width(m->surfTitle) / 2;
      m->rTitle.x = static_cast<Sint16>(m->rTitle.x - 10);
      if (m->rTitle.x <= rest) {
        m->rTitle.x = static_cast<Sint16>(rest);
        m->stateTicks += getTicks();
      }
      drawTitle(screen, m);
      if (m->stateTicks >= 250) {
        m->stateTicks = 0;
        m->state = 1;
      }
      break;
    }
    case 1: {
      drawTitle(screen, m);
      const int rest = 160 - width(m->surfName) / 2;
      // The name moves 7 px a frame; in state 2 the wave's amount falls by one a frame, so 35
      // frames calm it.
      m->nameWaving.x += 7;
      if (m->nameWaving.x >= rest) {
        m->nameWaving.x = rest;
        m->state = 2;
      }
      waveImg(&m->nameWaving);
      break;
    }
    case 2:
      blit(screen, m->surfTitle.get(), m->rTitle.x, m->rTitle.y);
      m->nameWaving.amount -= 1;
      waveImg(&m->nameWaving);
      if (m->nameWaving.amount <= 0) {
        m->stateTicks = 0;
        r = SDL_Rect{static_cast<Sint16>(m->nameWaving.x), static_cast<Sint16>(m->nameWaving.y), 0, 0};
        m->state = 3;
      }
      break;
    case 3:
      runBurst(screen, m);
      break;
    default:
      // cm is non-null here, so the list has messages and the modulo wraps back to the first after
      // the last.
      currentMsgIndex = (currentMsgIndex + 1) % listSize(msgList);
      setCurrent();
      break;
  }
}

void clearCredits() {
  trace("clearCredits();\n");
  // Also clears every particle system, not only those the credits spawned.
  freeMessages();
  clearParticles();
}

int creditsCount() { return msgList ? listSize(msgList) : 0; }
int creditsCurrentIndex() { return currentMsgIndex; }
msg_t* creditsCurrent() { return cm; }
