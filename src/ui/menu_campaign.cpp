// SPDX-License-Identifier: GPL-3.0-or-later
// The screens around a campaign: choosing the level to start from, the
// screen before each level, a won level with its statistics, game over, the
// end of the pack and the pack's high-score table.
#include "gfx/draw.h"
#include "ui/game.h"
#include "platform/input.h"
#include "core/levels.h"
#include "ui/levelselector.h"
#include "ui/menu_internal.h"
#include "io/pack.h"
#include "io/player.h"
#include "io/records.h"
#include "io/settings.h"
#include "gfx/stars.h"
#include "io/stats.h"
#include "gfx/hstable.h"
#include "gfx/text.h"
#include "platform/notice.h"

#include <algorithm>
#include <cstdio>

namespace {
// The stats table of the level-done screen: rows and where the two columns
// of values are centred.
constexpr int YOURS_X = 128;
constexpr int BEST_X = 250;

// Seconds always in two digits: "1:05", never "1:5".
std::string clockText(int seconds) { return menuFormat("%i:%02i", seconds / 60, seconds % 60); }

void statRow(Surface* screen, const char* label, int y, const std::string& yours,
             const std::string& best) {
  txtWrite(screen, 0, label, 7, y);
  txtWriteCenter(screen, 0, yours, YOURS_X, y);
  if (!best.empty()) txtWriteCenter(screen, 0, best, BEST_X, y);
}

// Ends the campaign on the screen before a level: back to the level choice
// at level l, by way of the name entry when the campaign made the table.
void leaveToLevelChoice(int l) {
  menuGo(MENUNEWGAME);
  menuCore().menuPosX = l;
  if (menuHasHighScore()) menuAskName(MENUNEWGAME);
}

// A level that cannot be started says so for this long.
constexpr int LEVEL_FAILED_MS = 3000;

// Makes level l the one the player record plays next; false when the pack
// has no such level.
bool pointPlayerAt(int l) {
  const levelInfo_t* info = levelInfo(l);
  if (!info || l >= getNumLevels()) return false;
  player()->levelFile = info->file;
  player()->level = l;
  return true;
}
}  // namespace

long long menuLastPlayable() {
  const long long progress = stats()->progress;
  // A stuck player in relaxed play may skip ahead: up to three levels past
  // the last one solved in any mode.
  if (settingRelaxed(*setting())) return std::max<long long>(progress, recordsLastSolved()) + RELAXED_SKIP;
  return progress + 1;
}

int menuNewGame(Surface* screen) {
  menuCore_t& m = menuCore();
  const int n = getNumLevels();
  starField(screen, 1);
  // One step beyond the last level that may be played, never beyond the
  // completion entry. A stranger's progress file may hold any number: keep
  // it sane.
  const long long playable = menuLastPlayable();
  m.menuMaxX = static_cast<int>(std::max(0LL, std::min(playable + 1, static_cast<long long>(n))));
  m.menuPosX = std::clamp(m.menuPosX, 0, m.menuMaxX);

  if (m.menuPosX == m.menuMaxX) {
    levelSelector(screen, m.menuPosX, 0);
  } else {
    levelSelector(screen, m.menuPosX, 1);
    txtWriteCenter(screen, 1, "New Game!", 160, 20);
    txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B) + " to Play", 160, 228);
    if (m.menuPosX != n && getButton(CTRL_B)) {
      resetBtn(CTRL_B);
      initPlayer();
      if (pointPlayerAt(m.menuPosX)) menuGo(MENUSTARTLEVEL);
    }
  }
  if (menuTake(CTRL_HELP1)) {
    m.menuPosY = 0;
    setMenu(MENUMAIN);
  }
  if (m.menuPosX < playable && m.menuPosX != n) txtWrite(screen, 1, ">>", 280, 108);
  if (m.menuPosX > 0) txtWrite(screen, 1, "<<", 5, 108);
  return STATEMENU;
}

int menuStartLevel(Surface* screen) {
  // While the player looks at the level's preview, its theme's pictures and
  // effects are decoded on the side, so that its first frame does not wait
  // for them.
  menuPrepareLevel(player()->levelFile, true);
  starField(screen, 0);
  levelSelector(screen, player()->level, 1);
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B) + " to Play", 160, 228);
  if (menuTakeB()) {
    if (!initGame()) {
      // One broken level must not take the rest of the pack with it: back to
      // the level choice, on this level, as if the player had backed out.
      const int level = player()->level;
      std::printf("Couldn't init game: level %i can't be played ('%s').\n", level,
                  player()->levelFile.c_str());
      noticeShow(menuFormat("Level %i couldn't be loaded", levelDisplayNumber(level)), LEVEL_FAILED_MS);
      leaveToLevelChoice(level);
      return STATEMENU;
    }
    if (player()->level != 0) return STATEPLAY;
    setMenu(MENUHELP);
    return STATEMENU;
  }
  if (menuTake(CTRL_HELP1)) leaveToLevelChoice(menuCore().menuPosX);
  return STATEMENU;
}

int menuLevelDone(Surface* screen) {
  menuCore_t& m = menuCore();
  player_t* p = player();
  const int n = getNumLevels();
  starField(screen, 0);
  fireWorks(screen);
  txtWave(screen, 1, menuFormat("Level %i Done!", levelDisplayNumber(p->level)), 160, 25, &m.rot);
  const float done = n > 0 ? (100.0f / static_cast<float>(n)) * static_cast<float>(p->level + 1) : 100.0f;
  txtWriteCenter(screen, 0, menuFormat("Progress: %.1f%%", static_cast<double>(done)), 160, 60);
  txtWriteCenter(screen, 0, menuFormat("%i pts total", p->campStats.score), 160, 80);
  txtWriteCenter(screen, 0, menuFormat("Stats for level %i", levelDisplayNumber(p->level)), 160, 120);

  txtWrite(screen, 0, " Stat      Yours         Best     ", 7, 138);
  txtWrite(screen, 0, "+-----+-------------+------------+", 7, 150);
  const hsEntry_t& y = p->hsEntry;
  // A level never won against the clock (won only in relaxed play) has no
  // best of the timed game yet: its placeholders are not results.
  const hsEntry_t* b = stats()->cl && stats()->cl->moves < HS_NO_RESULT ? stats()->cl : nullptr;
  auto num = [](int v) { return menuFormat("%i", v); };
  const std::string none = stats()->cl ? "-" : "";
  statRow(screen, "Score :", 162, num(y.score), b ? num(b->score) : none);
  statRow(screen, "Time  :", 174, clockText(y.time), b ? clockText(b->time) : none);
  statRow(screen, "Moves :", 188, num(y.moves), b ? num(b->moves) : none);
  statRow(screen, "Combos:", 200, num(y.combos), b ? num(b->combos) : none);
  txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 228);

  if (menuTakeB() || menuTake(CTRL_HELP1)) {
    p->hsEntry.score = 0;
    if (p->level + 1 >= n || !pointPlayerAt(p->level + 1))
      setMenu(MENUPACKDONE);
    else
      menuGo(MENUSTARTLEVEL);
  }
  return STATEMENU;
}

int menuGameOver(Surface* screen) {
  menuCore_t& m = menuCore();
  starField(screen, 0);
  txtWriteCenter(screen, 1, "Game Over!", 160, 35);
  txtWriteCenter(screen, 0, menuFormat("Score %i", player()->campStats.score), 160, 108);
  // Otherwise the name entry just never comes, and nothing says why.
  if (player()->campStats.score < HS_MIN_SCORE)
    txtWriteCenter(screen, 0, menuFormat("Score %i to enter the table", HS_MIN_SCORE), 160, 128);
  // Arcade mode keeps nothing of a lost campaign. Written once per visit, not
  // in every frame the screen is up.
  if (settingArcade(*setting()) && (m.firstFrame || stats()->progress != -1)) {
    stats()->progress = -1;
    statsSave();
  }
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 180);
  if (menuTakeB() || menuTake(CTRL_HELP1)) {
    setMenu(MENUMAIN);
    if (menuHasHighScore()) menuAskName(MENUMAIN);
  }
  return STATEMENU;
}

int menuPackDone(Surface* screen) {
  menuCore_t& m = menuCore();
  packStateType* ps = packState();
  static bool noPicture = false;  // this visit shows the text: the picture failed
  starField(screen, 1);
  if (m.firstFrame) noPicture = false;
  if (ps->cp && ps->cp->hasFinishedImg && !noPicture && !ps->finishedImg) {
    const std::string fn = packGetFile("./", "finished.png");
    ps->finishedImg = loadImg(fn);
    if (!ps->finishedImg) {
      std::printf("Error: Can't load pack-finished file '%s'\n", fn.c_str());
      noPicture = true;
    }
  }
  if (ps->finishedImg) {
    blitSurface(ps->finishedImg.get(), nullptr, screen, nullptr);
  } else {
    fireWorks(screen);
    txtWave(screen, 1, "Good job!", 160, 15, &m.rot);
    txtWrite(screen, 0,
             "Congratulations!\nYou've beat this pack! Now go try\nout some of the other packs!\n\n"
             "or maybe you should try and make\na pack or some levels yourself??\n\n"
             "You could maybe make a donation?\nI'd love to have som funds for\n"
             "Advertisement.. and beer.. ;)\nBut mostly bee... Advertisements!\n"
             "                        - the team",
             5, 70);
  }
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 220);
  if (menuTakeB() || menuTake(CTRL_HELP1)) {
    ps->finishedImg.reset();
    if (menuHasHighScore()) {
      menuAskName(MENUPACKS);
    } else {
      setMenu(MENUPACKS);
    }
  }
  return STATEMENU;
}

int menuHighScores(Surface* screen) {
  starField(screen, 0);
  fireWorks(screen);
  menuCore().menuMaxY = 1;
  statsDrawHs(screen);
  txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 220);
  if (menuTakeB() || menuTake(CTRL_HELP1)) setMenu(MENUMAIN);
  return STATEMENU;
}
