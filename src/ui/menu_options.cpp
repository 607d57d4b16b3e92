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
#include "io/stats.h"
#include "gfx/text.h"

#include <algorithm>

namespace {
constexpr int ROW_EXIT = 0;
constexpr int ROW_SOUNDVOL = 1;
constexpr int ROW_MUSICVOL = 2;
constexpr int ROW_MUSIC = 3;
constexpr int ROW_DISABLEMUSIC = 7;
constexpr int ROW_UPLOAD = 8;
constexpr int ROW_BRICKS = 9;

constexpr int VOL_STEP = 8;
constexpr int VOL_STEPS = 16;  // 0..128

// The on/off rows: where each is drawn, its two texts and its setting.
struct switchRow_t {
  int row;
  int y;
  const char* on;
  const char* off;
  int settings_t::*field;
};
const switchRow_t switchRows[] = {
    {4, 110, "Game mode: < Arcade >", "Game mode: < Career >", &settings_t::arcadeMode},
    {5, 130, "Show FPS: < On >", "Show FPS: < Off >", &settings_t::showFps},
    {6, 140, "Particles: < On >", "Particles: < Off >", &settings_t::particles},
    {ROW_DISABLEMUSIC, 150, "Load Music: < Disabled >", "Load Music: < Enabled >",
     &settings_t::disableMusic},
    {ROW_UPLOAD, 170, "Upload Stats: <Enabled>", "Upload Stats: <Disabled>", &settings_t::uploadStats},
    {ROW_BRICKS, 180, "Bricks: < High contrast >", "Bricks: < Normal >", &settings_t::highContrast},
};

int* volumeOf(int row) {
  settings_t* s = setting();
  return row == ROW_SOUNDVOL ? &s->soundVol : row == ROW_MUSICVOL ? &s->musicVol : nullptr;
}

const switchRow_t* switchOf(int row) {
  for (const switchRow_t& r : switchRows)
    if (r.row == row) return &r;
  return nullptr;
}

std::string musicDirBefore;  // what Help1 on the music screen goes back to

void openMusicSelection() {
  musicDirBefore = setting()->musicDir;
  menuCore().menuPosY = 0;
  fileListMake(setting()->musicDir);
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
  } else if (const switchRow_t* sw = switchOf(row)) {
    int& value = s->*(sw->field);
    if (m.movedY) {
      m.menuMaxX = 1;
      m.menuPosX = value != 0;
    }
    value = m.menuPosX;
    if (row == ROW_UPLOAD && m.movedX) {
      if (s->uploadStats && !s->online)
        statsUpload(0, 0, 0, 0, 0, "check", 1);
      else if (!s->uploadStats)
        s->online = 0;
    }
  }
  if (getButton(CTRL_HELP1) || (row == ROW_EXIT && getButton(CTRL_B))) {
    leaveOptions();
    return false;
  }
  return true;
}

void drawRow(Surface* screen, int row, const std::string& text, int y) {
  if (menuShowRow(row)) txtWriteCenter(screen, 0, text, 160, y);
}
}  // namespace

int menuOptions(Surface* screen) {
  menuCore_t& m = menuCore();
  const settings_t* s = setting();
  starField(screen, 1);
  fireWorks(screen);
  txtWave(screen, 1, "Options!", 160, 15, &m.rot);
  m.menuMaxY = ROW_BRICKS;

  // The row acts first, so that the frame shows the value just chosen.
  if (!selectedRow()) return STATEMENU;

  drawRow(screen, ROW_EXIT, "Exit Options", 50);
  drawRow(screen, ROW_SOUNDVOL, menuFormat("Effects Volume: < %i >", s->soundVol), 70);
  drawRow(screen, ROW_MUSICVOL, menuFormat("Music Volume: < %i >", s->musicVol), 80);
  drawRow(screen, ROW_MUSIC, s->userMusic ? "Music: <User selected>" : "Music: <Game Music>", 90);
  for (const switchRow_t& r : switchRows) drawRow(screen, r.row, s->*(r.field) ? r.on : r.off, r.y);
  if (m.menuPosY == ROW_DISABLEMUSIC) txtWriteCenter(screen, 0, "(Restart required)", 160, 220);
  return STATEMENU;
}

int menuMusic(Surface* screen) {
  menuCore_t& m = menuCore();
  settings_t* s = setting();
  starField(screen, 0);
  txtWave(screen, 1, "Select Music", 160, 15, &m.rot);
  if (menuShowRow(0)) txtWriteCenter(screen, 0, "Play Game Music", 160, 50);
  if (menuShowRow(1)) txtWriteCenter(screen, 0, "Play From Directory", 160, 60);

  // Past row 10 the list scrolls under a cursor that stays on one line.
  const int scroll = m.menuPosY > 10 ? m.menuPosY - 10 : 0;
  int dirs = 0;
  listItem* list = fileList();
  if (list) {
    for (listItem* it = list->next; it; it = it->next) {
      const fileListItem_t* e = listData<fileListItem_t>(it);
      if (!e->dir) continue;
      const int k = dirs++;
      if (k < scroll) continue;
      const int row = k + 2;
      if (menuShowRow(row)) txtWriteCenter(screen, 0, e->name, 160, 80 + 10 * (k - scroll));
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
  txtWriteCenter(screen, 0, "----- Files -----", 160, 80 + 10 * (dirs - scroll));
  m.menuMaxY = dirs + 1;
  if (list) {
    int line = dirs + 1;
    for (listItem* it = list->next; it; it = it->next) {
      const fileListItem_t* e = listData<fileListItem_t>(it);
      if (e->dir) continue;
      txtWriteCenter(screen, 0, e->name, 160, 80 + 10 * (line++ - scroll));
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
