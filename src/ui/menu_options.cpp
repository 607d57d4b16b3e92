// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen, one row per setting with left and right changing the
// value, and the music selection reached from its music row: a small
// directory browser choosing between the game's tunes and the player's own.
#include "platform/input.h"
#include "core/list.h"
#include "io/mbrowse.h"
#include "ui/menu_internal.h"
#include "io/settings.h"
#include "audio/sound.h"
#include "gfx/stars.h"
#include "io/userfiles.h"
#include "platform/paths.h"
#include "platform/display.h"
#include "gfx/text.h"

#include <algorithm>

namespace {
constexpr int ROW_EXIT = 0;
constexpr int ROW_SOUNDVOL = 1;
constexpr int ROW_MUSICVOL = 2;
constexpr int ROW_MUSIC = 3;
constexpr int ROW_GAMEMODE = 4;
constexpr int ROW_DISABLEMUSIC = 7;
constexpr int ROW_BRICKS = 8;
// On a desktop: the window's size and full screen.
constexpr int ROW_SCALE = 9;
constexpr int ROW_FULLSCREEN = 10;
int lastRow() { return displayOnDesktop() ? ROW_FULLSCREEN : ROW_BRICKS; }

// Rows one glyph height and a bar's rim apart, so neither the texts nor the
// bar under the chosen one touch a neighbour.
constexpr int ROW_Y0 = 50;
constexpr int ROW_PITCH = 16;
int rowY(int row) { return ROW_Y0 + ROW_PITCH * row; }

constexpr int VOL_STEP = 8;
constexpr int VOL_STEPS = 16;  // 0..128

// The on/off rows: their two texts and their setting. The game has nowhere
// to send statistics to, so settings.ini keeps its upload key but the
// screen offers no row that would promise it.
struct switchRow_t {
  int row;
  const char* on;
  const char* off;
  int settings_t::*field;
};
const switchRow_t switchRows[] = {
    {5, "Show FPS: < On >", "Show FPS: < Off >", &settings_t::showFps},
    {6, "Particles: < On >", "Particles: < Off >", &settings_t::particles},
    {ROW_DISABLEMUSIC, "Load Music: < Disabled >", "Load Music: < Enabled >", &settings_t::disableMusic},
    {ROW_BRICKS, "Bricks: < High contrast >", "Bricks: < Normal >", &settings_t::highContrast},
};

// The game modes in the order of their settings values.
const char* const gameModeTexts[] = {"Game mode: < Career >", "Game mode: < Arcade >", "Game mode: < Relaxed >"};
constexpr int GAMEMODES = sizeof gameModeTexts / sizeof gameModeTexts[0];
static_assert(GAMEMODES == GAMEMODE_RELAXED + 1, "a text for every game mode");

int* volumeOf(int row) {
  settings_t* s = setting();
  return row == ROW_SOUNDVOL ? &s->soundVol : row == ROW_MUSICVOL ? &s->musicVol : nullptr;
}

const switchRow_t* switchOf(int row) {
  for (const switchRow_t& r : switchRows)
    if (r.row == row) return &r;
  return nullptr;
}

// The browser's list: lines of a glyph and a bar's rim apart, below the two
// fixed rows, down to the bottom of the screen.
constexpr int MUSIC_LINES = 11;
int musicLineY(int line) { return 78 + 14 * line; }

std::string musicDirBefore;  // what Help1 on the music screen goes back to

void openMusicSelection() {
  settings_t* s = setting();
  musicDirBefore = s->musicDir;
  // "." is the game's own directory: on the handheld the player's music
  // sits there too, an installed game's data directory holds none of it.
  if (s->musicDir == "." && !getUserPackDir().empty()) {
    const std::string music = xdgMusicDir();
    if (!music.empty()) s->musicDir = music;
  }
  menuCore().menuPosY = 0;
  fileListMake(s->musicDir);
  setMenu(MENUMUSIC);
}

void leaveOptions() {
  resetBtn(CTRL_HELP1);
  resetBtn(CTRL_B);
  saveSettings();
  setMenu(MENUMAIN);
}

// What the selected row does with this frame's presses; false when the
// screen was left.
bool selectedRow() {
  menuCore_t& m = menuCore();
  settings_t* s = setting();
  const int row = m.menuPosY;
  if (int* vol = volumeOf(row)) {
    // A file written by hand may hold any number: the cursor keeps to the
    // steps the row offers, and the volume follows it.
    if (m.movedY) {
      m.menuMaxX = VOL_STEPS;
      m.menuPosX = std::clamp(*vol / VOL_STEP, 0, VOL_STEPS);
    }
    *vol = m.menuPosX * VOL_STEP;
    if (m.movedX) applySettings();
  } else if (row == ROW_MUSIC) {
    if (m.movedX || menuTakeB()) {
      openMusicSelection();
      return false;
    }
  } else if (row == ROW_SCALE && displayOnDesktop()) {
    if (m.movedY) {
      m.menuMaxX = displayMaxScale() - 1;
      m.menuPosX = displayScale() - 1;
    }
    if (m.movedX) displaySetScale(m.menuPosX + 1);
  } else if (row == ROW_FULLSCREEN && displayOnDesktop()) {
    if (m.movedY) {
      m.menuMaxX = 1;
      m.menuPosX = displayFullscreen();
    }
    if (m.movedX && (m.menuPosX != 0) != displayFullscreen()) displayToggleFullscreen();
  } else if (row == ROW_GAMEMODE) {
    if (m.movedY) {
      m.menuMaxX = GAMEMODES - 1;
      m.menuPosX = std::clamp(s->arcadeMode, 0, GAMEMODES - 1);
    }
    s->arcadeMode = m.menuPosX;
  } else if (const switchRow_t* sw = switchOf(row)) {
    int& value = s->*(sw->field);
    if (m.movedY) {
      m.menuMaxX = 1;
      m.menuPosX = value != 0;
    }
    value = m.menuPosX;
  }
  if (getButton(CTRL_HELP1) || (row == ROW_EXIT && getButton(CTRL_B))) {
    leaveOptions();
    return false;
  }
  return true;
}

void drawRow(Surface* screen, int row, const std::string& text) { menuRow(screen, row, text, rowY(row)); }
}  // namespace

int menuOptions(Surface* screen) {
  menuCore_t& m = menuCore();
  static const int startScale = displayScale();
  const settings_t* s = setting();
  starField(screen, 1);
  fireWorks(screen);
  txtWave(screen, 1, "Options!", 160, 15, &m.rot);
  m.menuMaxY = lastRow();

  // The row acts first, so that the frame shows the value just chosen.
  if (!selectedRow()) return STATEMENU;

  drawRow(screen, ROW_EXIT, "Exit Options");
  drawRow(screen, ROW_SOUNDVOL, menuFormat("Effects Volume: < %i >", s->soundVol));
  drawRow(screen, ROW_MUSICVOL, menuFormat("Music Volume: < %i >", s->musicVol));
  drawRow(screen, ROW_MUSIC, s->userMusic ? "Music: <User selected>" : "Music: <Game Music>");
  drawRow(screen, ROW_GAMEMODE, gameModeTexts[std::clamp(s->arcadeMode, 0, GAMEMODES - 1)]);
  for (const switchRow_t& r : switchRows) drawRow(screen, r.row, s->*(r.field) ? r.on : r.off);
  if (displayOnDesktop()) {
    drawRow(screen, ROW_SCALE, menuFormat("Window: < %ix >", displayScale()));
    drawRow(screen, ROW_FULLSCREEN, displayFullscreen() ? "Full screen: < On >" : "Full screen: < Off >");
  }
  // The window keeps its size until the game starts again.
  if (m.menuPosY == ROW_DISABLEMUSIC || (m.menuPosY == ROW_SCALE && displayOnDesktop() && displayScale() != startScale))
    txtWriteCenter(screen, 0, "(Restart required)", 160, 220);
  return STATEMENU;
}

int menuMusic(Surface* screen) {
  menuCore_t& m = menuCore();
  settings_t* s = setting();
  starField(screen, 0);
  txtWave(screen, 1, "Select Music", 160, 15, &m.rot);
  menuRow(screen, 0, "Play Game Music", 46);
  menuRow(screen, 1, "Play From Directory", 60);

  // Past the last line the list scrolls under a cursor that stays on it.
  const int scroll = m.menuPosY > MUSIC_LINES + 1 ? m.menuPosY - MUSIC_LINES - 1 : 0;
  int dirs = 0;
  listItem* list = fileList();
  if (list) {
    for (listItem* it = list->next; it; it = it->next) {
      const fileListItem_t* e = listData<fileListItem_t>(it);
      if (!e->dir) continue;
      const int k = dirs++;
      if (k < scroll) continue;
      const int row = k + 2;
      if (k - scroll < MUSIC_LINES) menuRow(screen, row, menuFit(e->name), musicLineY(k - scroll));
      if (m.menuPosY == row && menuTakeB()) {
        // Copied first: the list, and the entry with it, is about to go.
        const std::string into = e->fullName;
        s->musicDir = into;
        fileListMake(into);
        m.menuPosY = 2;
        return STATEMENU;
      }
    }
  }
  // The files are only listed, under the directories, while there is room.
  int line = dirs - scroll;
  if (line < MUSIC_LINES) txtWriteCenter(screen, 0, "----- Files -----", 160, musicLineY(line));
  ++line;
  m.menuMaxY = dirs + 1;
  if (list) {
    for (listItem* it = list->next; it && line < MUSIC_LINES; it = it->next) {
      const fileListItem_t* e = listData<fileListItem_t>(it);
      if (e->dir) continue;
      txtWriteCenter(screen, 0, menuFit(e->name), 160, musicLineY(line++));
    }
  }

  if (menuTake(CTRL_HELP1)) {
    // Back without a choice: the directories walked through are forgotten.
    s->musicDir = musicDirBefore;
    fileListFree();
    setMenu(MENUOPTIONS);
    m.menuPosY = ROW_MUSIC;
    return STATEMENU;
  }
  if ((m.menuPosY == 0 || m.menuPosY == 1) && menuTakeB()) {
    if (m.menuPosY == 0) {
      s->musicDir = ".";
      s->userMusic = 0;
    } else {
      s->userMusic = 1;
    }
    saveSettings();
    fileListFree();
    soundSetMusic();
    setMenu(MENUOPTIONS);
    m.menuPosY = ROW_MUSIC;
  }
  return STATEMENU;
}
