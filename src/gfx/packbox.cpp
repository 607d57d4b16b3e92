// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/packbox.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "gfx/sprite.h"
#include "gfx/text.h"
#include "io/pack.h"

namespace {
SurfacePtr boxImg;
SpritePtr boxSpr[2];  // 0 the selected box, 1 the others
}  // namespace

void showPackBox(SDL_Surface* screen, int posx, int posy, int packNum) {
  const packStateType* ps = packState();
  if (!boxImg) {
    boxImg = loadImg("data/pack-box-small.png");
    boxSpr[0] = cutSprite(boxImg.get(), 0, 0, 260, 42);
    boxSpr[1] = cutSprite(boxImg.get(), 0, 42, 260, 42);
  }
  drawSprite(screen, boxSpr[packNum == ps->selected ? 0 : 1], posx, posy);
  packInfoType* p = ps->packs ? listGet<packInfoType>(ps->packs, packNum) : nullptr;
  if (!p) return;
  if (p->icon) {
    SDL_Rect src{0, 0, static_cast<Uint16>(std::min(p->icon->w, PACK_ICON_SIZE)),
                 static_cast<Uint16>(std::min(p->icon->h, PACK_ICON_SIZE))};
    SDL_Rect dst{static_cast<Sint16>(posx + 5), static_cast<Sint16>(posy + 5), 0, 0};
    SDL_BlitSurface(p->icon.get(), &src, screen, &dst);
  }
  // Font 0 is 9 pixels wide; author and level count end at posx + 258.
  auto rightAt = [posx](const std::string& s) { return posx + 258 - 9 * static_cast<int>(s.size()); };
  std::string levels = std::to_string(p->numLevels) + " levels";
  txtWrite(screen, 0, p->name, posx + 40, posy + 4);
  txtWrite(screen, 0, p->author, rightAt(p->author), posy + 4);
  txtWrite(screen, 0, p->comment, posx + 40, posy + 16);
  txtWrite(screen, 0, levels, rightAt(levels), posy + 28);
}

void packFreeGfx() {
  boxSpr[0].reset();
  boxSpr[1].reset();
  boxImg.reset();
}

bool packBoxLoaded() { return boxImg != nullptr; }
