#include "menu.h"

#include "stars.h"
#include "text.h"

#include <SDL.h>

namespace {
int menuState = MENUINTRO;
int menuPosX = 0;
int menuPosY = 0;
int dir = 0;        // blink phase: 0 hidden, 1 shown
int countdown = 0;  // milliseconds spent in the current blink phase
}  // namespace

int initMenu(SDL_Surface*) { return 1; }

// Stand-in until the real screens arrive: a dark frame with the star field
// and the name; the menus stay up.
int runMenu(SDL_Surface* screen) {
  if (!screen) return STATEMENU;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 8, 8, 24));
  starField(screen, 1);
  txtWriteCenter(screen, 1, "Tavrick", 160, 100);
  txtWrite(screen, 0, TAVRICK_VERSION, 10, 220);
  return STATEMENU;
}

void setMenu(int mstate) {
  menuState = mstate;
  menuPosX = 0;
  menuPosY = 0;
  dir = 0;
  countdown = 0;
}

int getMenuState() { return menuState; }
void setMenuPosX(int x) { menuPosX = x; }
void setMenuPosY(int y) { menuPosY = y; }
