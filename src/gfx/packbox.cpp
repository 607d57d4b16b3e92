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

// A text cut to at most chars characters, ending in ".." when cut.
std::string fitBox(const std::string& text, std::size_t chars) {
  if (text.size() <= chars) return text;
  return chars < 2 ? std::string() : text.substr(0, chars - 2) + "..";
}

SpritePtr boxSpr[2];  // 0 the selected box, 1 the others
}  // namespace

void showPackBox(Surface* screen, int posx, int posy, int packNum) {
  const packStateType* ps = packState();
  if (!boxImg) {
    boxImg = loadImg("data/pack-box-small.png");
    boxSpr[0] = cutSprite(boxImg.get(), 0, 0, PACKBOX_W, PACKBOX_H);
    boxSpr[1] = cutSprite(boxImg.get(), 0, PACKBOX_H, PACKBOX_W, PACKBOX_H);
  }
  drawSprite(screen, boxSpr[packNum == ps->selected ? 0 : 1], posx, posy);
  packInfoType* p = ps->packs ? listGet<packInfoType>(ps->packs, packNum) : nullptr;
  if (!p) return;
  if (p->icon) {
    SDL_Rect src{0, 0, static_cast<Uint16>(std::min(p->icon->w, PACK_ICON_SIZE)),
                 static_cast<Uint16>(std::min(p->icon->h, PACK_ICON_SIZE))};
    SDL_Rect dst{static_cast<Sint16>(posx + PACKBOX_ICON_X), static_cast<Sint16>(posy + PACKBOX_ICON_Y), 0, 0};
    blitSurface(p->icon.get(), &src, screen, &dst);
  }
  // Font 0 is 9 pixels wide. The name shares its line with the level
  // count; a stranger's long name, comment or author is cut to its room.
  constexpr int glyphW = 9;
  constexpr std::size_t lineChars = (PACKBOX_TEXT_RIGHT - PACKBOX_TEXT_X) / glyphW;
  auto rightAt = [posx](const std::string& s) { return posx + PACKBOX_TEXT_RIGHT - glyphW * static_cast<int>(s.size()); };
  const std::string levels = std::to_string(p->numLevels) + " levels";
  const std::size_t nameChars = levels.size() + 1 < lineChars ? lineChars - levels.size() - 1 : 0;
  txtWrite(screen, 0, fitBox(p->name, nameChars), posx + PACKBOX_TEXT_X, posy + PACKBOX_LINE_Y[0]);
  txtWrite(screen, 0, levels, rightAt(levels), posy + PACKBOX_LINE_Y[0]);
  txtWrite(screen, 0, fitBox(p->comment, lineChars), posx + PACKBOX_TEXT_X, posy + PACKBOX_LINE_Y[1]);
  const std::string author = fitBox(p->author, lineChars);
  txtWrite(screen, 0, author, rightAt(author), posy + PACKBOX_LINE_Y[2]);
}

void packFreeGfx() {
  boxSpr[0].reset();
  boxSpr[1].reset();
  boxImg.reset();
}

bool packBoxLoaded() { return boxImg != nullptr; }
