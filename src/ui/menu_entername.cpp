// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score name entry: an on-screen keyboard driven by the direction
// pad, with a [Caps] key left of the rows and a [Save] key under them.
#include "platform/input.h"
#include "ui/menu_internal.h"
#include "io/pack.h"
#include "io/player.h"
#include "io/settings.h"
#include "gfx/stars.h"
#include "io/stats.h"
#include "gfx/text.h"

namespace {
constexpr int kbRows = 4;
constexpr int kbCols = 10;
// Rows 0-3 of the cursor are keyboard rows, row 4 is [Save]; columns 0-9
// are keys, column 10 is [Caps].
constexpr int SAVE_ROW = kbRows;
constexpr int CAPS_COL = kbCols;

const char* const kbl[kbRows] = {"1234567890", "qwertyuiop", "asdfghjkl;", "zxcvbnm ,."};
const char* const kbh[kbRows] = {"!\"#$%&/()=", "QWERTYUIOP", "ASDFGHJKL:", "ZXCVBNM_,."};
const char* const* kb = kbl;
int kbCase = 0;  // kept between visits

}  // namespace

// Every printable character a keyboard types is kept: a player who types
// "Zoe Q-42!" expects to see just that in the table.
bool nameCharAccepted(char c) { return c >= 32 && c <= 126; }

namespace {

void saveName() {
  menuCore_t& m = menuCore();
  saveSettings();
  hsSetName(player()->campStats, setting()->playerName);
  statsSaveHighScore();
  menuGo(m.menuReturnHack);
  // The level choice after the name entry opens where "New Game" opens it,
  // the pack choice on the current pack.
  if (m.menuReturnHack == MENUNEWGAME) m.menuPosX = stats()->progress + 1;
  if (m.menuReturnHack == MENUPACKS) m.menuPosY = packState()->selected;
}
}  // namespace

int menuEnterName(Surface* screen) {
  menuCore_t& m = menuCore();
  std::string& name = setting()->playerName;
  starField(screen, 0);
  m.menuMaxY = SAVE_ROW;
  m.menuMaxX = CAPS_COL;

  txtWriteCenter(screen, 1, "High score!", 160, 25);
  txtWriteCenter(screen, 0, "Enter your name for highscore.", 160, 50);
  txtWrite(screen, 0, "Name: " + name, 50, 75);
  txtWriteCenter(screen, 0, inputPromptName(CTRL_B) + ":Type  " + inputPromptName(CTRL_A) + ":Delete ", 160, 228);

  for (int i = 0; i < kbRows; ++i)
    for (int j = 0; j < kbCols; ++j) {
      txtWrite(screen, 0, std::string(1, kb[i][j]), 90 + 16 * j, 110 + 15 * i);
      if (m.menuPosY == i && m.menuPosX == j && !menuBlinkOn())
        txtWrite(screen, 0, "[_]", 81 + 16 * j, 111 + 15 * i);
    }

  // [Save] and [Caps] have no column or row of their own: the cursor is
  // pulled onto the button's place once the underline shows.
  txtWriteCenter(screen, 0, "[Save]", 160, 170);
  if (m.menuPosY == SAVE_ROW && menuBlinkOn()) {
    if (m.menuPosX > kbCols - 1) m.menuPosX = 0;
    txtWriteCenter(screen, 0, " ____ ", 160, 170);
  }
  txtWrite(screen, 0, "[Caps]", 30, 130);
  if (m.menuPosX == CAPS_COL && menuBlinkOn()) {
    if (m.menuPosY > kbRows - 1) m.menuPosY = 1;
    txtWrite(screen, 0, " ____", 30, 130);
  }

  // The keyboard types beside the on-screen keys; Enter saves.
  for (char c : inputTakeText()) {
    if (c == '\b') {
      if (!name.empty()) name.pop_back();
    } else if (c == '\n') {
      saveName();
      return STATEMENU;
    } else if (nameCharAccepted(c) && name.size() < SETTINGS_NAME_MAX) {
      name += c;
    }
  }
  // Leaving with Help1 keeps the high score under the name as it stands.
  if (menuTake(CTRL_HELP1)) {
    saveName();
    return STATEMENU;
  }

  if (m.menuPosX == CAPS_COL && menuTakeB()) {
    kbCase = !kbCase;
    kb = kbCase ? kbh : kbl;
  } else if (m.menuPosY == SAVE_ROW && menuTakeB()) {
    saveName();
  } else if (menuTakeB()) {
    // A stranger's settings file may hold a longer name: it only shrinks.
    const bool onKey = m.menuPosY >= 0 && m.menuPosY < kbRows && m.menuPosX >= 0 && m.menuPosX < kbCols;
    if (onKey && name.size() < SETTINGS_NAME_MAX) name += kb[m.menuPosY][m.menuPosX];
  } else if (menuTake(CTRL_A)) {
    if (!name.empty()) name.pop_back();
  }
  return STATEMENU;
}
