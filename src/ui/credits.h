// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The credits on the title screen: one message at a time, a small title
// sliding in from the right, a big name sliding in from the left on a wave,
// the wave calming, then both bursting into particles before the next one.

#include <SDL.h>

#include "gfx/sprite.h"
#include "gfx/waveimg.h"

#include <string>

struct msg_t {
  SurfacePtr surfTitle;      // the title in the small font
  SurfacePtr surfName;       // the name in the large font; nameWaving.img shows it
  wavingImage_t nameWaving;  // position and wave of the name
  int state = 0;             // 0 title in, 1 name in, 2 calming, 3 burst, 4 next
  int stateTicks = 0;        // ms spent in the current state
  SDL_Rect rTitle{};         // the title's position
  SDL_Rect nWander{};        // the name's jitter step while it bursts
};

void initCredits(SDL_Surface* screen);
// Builds one message; its texts are rendered once, here.
msg_t* initMsg(const std::string& strTitle, const std::string& strName, SDL_Surface* screen);
void setCurrent();
// One frame of the current message.
void runCredits(SDL_Surface* screen);
void drawTitle(SDL_Surface* screen, msg_t* m);
void freeMsg(msg_t* msg);
// Frees every message and clears the particle systems. Safe to call twice.
void clearCredits();

// For inspection: the number of messages, the index shown and its record
// (null while there are no credits).
int creditsCount();
int creditsCurrentIndex();
msg_t* creditsCurrent();
