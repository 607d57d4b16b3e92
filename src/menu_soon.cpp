// Stand-ins for the menu screens that are still being built, so that every
// row of the main menu and every end of a campaign leads somewhere sensible.
// Each goes when its real screen arrives: replace the call in runMenu.
#include "input.h"
#include "menu_internal.h"
#include "pack.h"
#include "player.h"
#include "settings.h"
#include "stars.h"
#include "stats.h"
#include "text.h"

int menuComingSoon(SDL_Surface* screen, const std::string& what) {
  starField(screen, 1);
  fireWorks(screen);
  txtWave(screen, 1, what, 160, 60, &menuCore().rot);
  txtWriteCenter(screen, 0, "is on its way.", 160, 100);
  txtWriteCenter(screen, 0, "Check back in the next version!", 160, 118);
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press B", 160, 200);
  if (menuTakeB() || menuTake(CTRL_A) || menuTake(CTRL_HELP1)) setMenu(MENUMAIN);
  return STATEMENU;
}

// Until the on-screen keyboard exists the result is saved under the name in
// the settings, so no campaign's place in the table is lost.
int menuEnterName(SDL_Surface* screen) {
  menuCore_t& m = menuCore();
  starField(screen, 0);
  txtWriteCenter(screen, 1, "High score!", 160, 25);
  txtWriteCenter(screen, 0, "Your result makes the table.", 160, 60);
  txtWriteCenter(screen, 0, "Name: " + setting()->playerName, 160, 90);
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press B to save", 160, 180);
  if (menuTakeB()) {
    hsSetName(player()->campStats, setting()->playerName);
    statsSaveHighScore();
    menuGo(m.menuReturnHack);
    // The level choice after the name entry opens where "New Game" opens it.
    // The level choice after it opens where "New Game" opens it, the pack
    // choice on the current pack.
    if (m.menuReturnHack == MENUNEWGAME) m.menuPosX = stats()->progress + 1;
    if (m.menuReturnHack == MENUPACKS) m.menuPosY = packState()->selected;
  }
  return STATEMENU;
}
