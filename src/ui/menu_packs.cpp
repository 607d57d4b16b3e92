// SPDX-License-Identifier: GPL-3.0-or-later
// Two list screens: the pack choice, with the installed packs as picture
// boxes four at a time, and the list of the player's own levels that leads
// into the level editor or plays one of them as a test.
#include "ui/game.h"
#include "platform/input.h"
#include "ui/leveleditor.h"
#include "core/levels.h"
#include "io/levels_list.h"
#include "ui/levelselector.h"
#include "ui/helpcard.h"
#include "ui/menu_internal.h"
#include "io/pack.h"
#include "gfx/packbox.h"
#include "io/player.h"
#include "io/settings.h"
#include "gfx/stars.h"
#include "gfx/text.h"
#include "io/userfiles.h"
#include "gfx/waveimg.h"
#include "platform/notice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int ROW_CREATE = 0;
// What "Create" opens.
constexpr const char* EMPTY_LEVEL = "data/empty.tvl";
constexpr int ROW_EXIT = 1;
constexpr int FIRST_LEVEL_ROW = 2;
// The list under "Create" and "Exit": lines a glyph and the bar's rim apart,
// with room for "[More]" and the prompt below them.
constexpr int LEVEL_LINES = 9;
constexpr int ROW_PITCH = 14;
constexpr int CREATE_Y = 48;
constexpr int LIST_Y = CREATE_Y + 2 * ROW_PITCH + 4;

// Names of the player's levels, read once per file as long as the file
// stays as it was (the editor saves over it while this screen waits).
struct userLevelName_t {
  time_t mtime = 0;
  off_t size = -1;
  std::string name;
};
std::map<std::string, userLevelName_t> userLevelNames;

std::string userLevelName(const std::string& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return std::string();
  userLevelName_t& n = userLevelNames[file];
  if (n.size != st.st_size || n.mtime != st.st_mtime) {
    LevelInfoPtr info(mkLevelInfo(file));
    n.size = st.st_size;
    n.mtime = st.st_mtime;
    n.name = info && info->levelName ? *info->levelName : std::string();
  }
  return n.name;
}

// "3 Conveyor": the number a player counts (from 1) and the level's name.
std::string userLevelLine(int level) {
  const std::optional<std::string> file = userLevelFile(level);
  std::string name = file ? userLevelName(*file) : std::string();
  std::string line = menuFormat("%i %s", level + 1, name.empty() ? "(no name)" : name.c_str());
  return menuFit(line);
}

// A level played from the list: its outcome is told when the list is back.
bool testPlayed = false;

void choosePack(int packNum) {
  packFreeGfx();
  if (packNum != packState()->selected) {
    if (player()->gameStarted) cleanUpGame();
    resetLevelSelector();
    packSet(packNum);
    std::printf("Selected pack number: %i\n", packNum);
    if (const packInfoType* cp = packState()->cp) setting()->packDir = cp->path;
    saveSettings();
  }
  setMenu(MENUMAIN);
}

// A new or cloned level never takes the number of a file that exists.
std::string nextUserLevelFile() { return nextFreeUserLevelFile(); }

// Hands a level file to the editor; saveAs names the file it will be saved
// to when that is not the file it came from.
int openEditor(const std::string& file, const std::string& saveAs) {
  editorLoad(file);
  if (saveAs != file) editorFileName(saveAs);
  return STATEEDIT;
}

int playUserLevel(const std::string& file) {
  initPlayer();
  player_t* p = player();
  p->levelFile = file;
  p->level = 0;
  p->inEditor = 1;
  testPlayed = true;
  if (!initGame()) {
    testPlayed = false;
    // The list and every other level stay: say so and stay here.
    std::printf("Editor couldn't init game.\n");
    noticeShow("This level couldn't be loaded", 3000);
    return STATEMENU;
  }
  return STATEPLAY;
}
}  // namespace

int menuPacks(Surface* screen) {
  menuCore_t& m = menuCore();
  const packStateType* ps = packState();
  starField(screen, 1);
  fireWorks(screen);
  txtWriteCenter(screen, 1, "Select pack", 160, 14);
  m.menuMaxY = ps->numPacks - 1;

  Surface* box = menuPackBoxSurface();
  if (box) fillRect(box, nullptr, mapRGB(0, 255, 255));

  // The chosen box second from the top where it can be, so the next one shows.
  const int first = std::clamp(m.menuPosY - 1, 0, std::max(0, ps->numPacks - PACKS_BOXES_SHOWN));
  for (int i = 0; i < PACKS_BOXES_SHOWN && first + i < ps->numPacks; ++i) {
    const int pack = first + i;
    const int y = PACKS_BOX_Y0 + PACKS_BOX_STEP * i;
    if (pack == m.menuPosY && box) {
      showPackBox(box, 0, 0, pack);
      wavingImage_t* w = menuWaving();
      setWaving(w, screen, box, PACKS_BOX_X, y, 2, 4, 150);
      waveImg(w);
    } else {
      showPackBox(screen, PACKS_BOX_X, y, pack);
    }
  }
  if (first + PACKS_BOXES_SHOWN < ps->numPacks && menuBlinkOn()) txtWrite(screen, 0, "[More]", 260, 228);

  if (menuTakeB()) {
    choosePack(m.menuPosY);
  } else if (menuTake(CTRL_HELP1)) {
    // Back to the main menu on its pack row, the pack unchanged.
    setMenu(MENUMAIN);
    m.menuPosY = 8;
  }
  return STATEMENU;
}

int menuEditorList(Surface* screen) {
  menuCore_t& m = menuCore();
  const int levels = getNumUserLevels();
  starField(screen, 1);
  fireWorks(screen);
  txtWave(screen, 1, "Level Editor!", 160, 15, &m.rot);
  m.menuMaxY = levels + 1;
  // Back from a test play: the level may still be loaded.
  if (player()->gameStarted) cleanUpGame();
  if (testPlayed) {
    testPlayed = false;
    if (gameOutcome() == GAME_WON) noticeShow("Solved!");
  }

  menuRow(screen, ROW_CREATE, "Create", CREATE_Y);
  menuRow(screen, ROW_EXIT, "Exit", CREATE_Y + ROW_PITCH);
  const std::string b = inputPromptName(CTRL_B), a = inputPromptName(CTRL_A), y = inputPromptName(CTRL_Y);
  txtWriteCenter(screen, 0,
                 promptFitting({"Edit: " + b + ". Play: " + a + ". Clone: " + y, "Edit:" + b + " Play:" + a + " Clone:" + y},
                               MENU_LINE_CHARS),
                 160, 228);

  // Once the cursor passes the last line the list scrolls under it.
  const int chosen = m.menuPosY - FIRST_LEVEL_ROW;
  const int scroll = chosen >= LEVEL_LINES ? chosen - LEVEL_LINES + 1 : 0;
  for (int l = scroll; l < levels && l < scroll + LEVEL_LINES; ++l)
    menuRow(screen, l + FIRST_LEVEL_ROW, userLevelLine(l), LIST_Y + ROW_PITCH * (l - scroll));
  if (levels > scroll + LEVEL_LINES) txtWriteCenter(screen, 0, "[More]", 160, LIST_Y + ROW_PITCH * LEVEL_LINES);

  const int level = m.menuPosY - FIRST_LEVEL_ROW;
  const std::optional<std::string> file = level >= 0 ? userLevelFile(level) : std::nullopt;
  // The level under the bar is made ready for the editor or a test play
  // while the player looks at the list.
  if (m.menuPosY == ROW_CREATE) menuPrepareLevel(EMPTY_LEVEL, false);
  if (file) menuPrepareLevel(*file, true);
  const bool back = menuTake(CTRL_HELP1);
  if (back || menuTakeB()) {
    if (!back && m.menuPosY == ROW_CREATE) return openEditor(EMPTY_LEVEL, nextUserLevelFile());
    if (back || m.menuPosY == ROW_EXIT) {
      player()->inEditor = 0;
      menuGo(MENUMAIN);
      m.menuPosY = 0;
      return STATEMENU;
    }
    if (file) return openEditor(*file, *file);
  }
  if (file && menuTake(CTRL_Y)) return openEditor(*file, nextUserLevelFile());
  if (file && menuTake(CTRL_A)) return playUserLevel(*file);
  return STATEMENU;
}
