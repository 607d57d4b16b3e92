// SPDX-License-Identifier: GPL-3.0-or-later
// The menu state machine: the cursor and blink every screen shares, the
// start-up of the menu pictures, and the screens that are not part of a
// campaign (title, main/pause menu, help, about, goodbye).
#include "ui/menu.h"

#include "core/levels.h"
#include "gfx/draw.h"
#include "platform/picture.h"

#include "ui/credits.h"
#include "ui/game.h"
#include "ui/helpcard.h"
#include "platform/input.h"
#include "ui/menu_internal.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "io/player.h"
#include "io/settings.h"
#include "audio/sound.h"
#include "gfx/sprite.h"
#include "gfx/stars.h"
#include "io/stats.h"
#include "gfx/text.h"
#include "gfx/menubar.h"
#include "gfx/packbox.h"
#include "platform/ticks.h"
#include "gfx/waveimg.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Cursor, blink and screen state that every menu screen shares; the screens in other files reach
// it through menuCore().
menuCore_t core;

// Slot 2 is loaded on the goodbye screen's first frame, slot 0 is released when the title is left,
// and slot 3 is made only when initMenu gets a screen.
SurfacePtr menuBg[4];  // title, help, goodbye (loaded when first shown), pack box work surface
SpritePtr helpSpr;
wavingImage_t waving;

// The about screen's text: fourteen lines that fit the small font's 35
// columns (34 keep clear of the edge), and the address under it.
const char* const aboutText =
    "Tavrick is a falling-brick puzzle\n"
    "for small handheld screens: slide\n"
    "bricks, pair the twins, beat time.\n"
    "\n"
    "Free to share and change: the code\n"
    "under the GNU GPL 3 or later, the\n"
    "pictures, sounds, tunes and levels\n"
    "under CC BY-SA 4.0, the letters\n"
    "drawn from the DejaVu fonts under\n"
    "their own licence (see LICENSE).\n"
    "\n"
    "Players: build levels in the\n"
    "editor, make a pack of your own\n"
    "and share it for all to enjoy!";
const char* const aboutAddress = "Tavrick " TAVRICK_VERSION;

// The hidden sequence on the about screen: L arms it, then these four.
constexpr int CHEAT_ARM = CTRL_L;
// Once CHEAT_ARM has set the step to 0, these buttons must come in this order; aboutSequenceStep
// uses the step as the index into this array.
constexpr int cheatSeq[4] = {CTRL_R, CTRL_Y, CTRL_X, CTRL_A};

// The blink counts up by each frame's ticks with dir 0 until past 250, then sets dir 1 and counts
// back down to 0, so menuBlinkOn alternates phases of roughly 250 ticks. Vertical moves wrap: up
// from row 0 lands on menuMaxY. movedY and stepY let menuMain skip its hidden row in the direction
// the cursor was travelling.
void menuNavigate() {
  // Blink.
  if (core.dir == 0) {
    core.countdown += getTicks();
    if (core.countdown > 250) core.dir = 1;
  } else {
    core.countdown -= getTicks();
    if (core.countdown <= 0) core.dir = 0;
  }
  // B is only heard here, not taken, so the current screen still sees the press.
  if (getButton(CTRL_B)) sndPlayOnce(SND_MENUCLICK, 160);
  core.movedY = core.movedX = false;

  if (menuTake(CTRL_UP)) {
    sndPlay(SND_MENUMOVE, 160);
    // Each vertical move restarts the blink in its off phase; horizontal moves leave it running.
    core.dir = core.countdown = 0;
    if (--core.menuPosY < 0) core.menuPosY = core.menuMaxY;
    core.movedY = true;
    core.stepY = -1;
  }
  if (menuTake(CTRL_DOWN)) {
    sndPlay(SND_MENUMOVE, 160);
    core.dir = core.countdown = 0;
    if (++core.menuPosY > core.menuMaxY) core.menuPosY = 0;
    core.movedY = true;
    core.stepY = 1;
  }
  if (menuTake(CTRL_LEFT)) {
    sndPlay(SND_MENUMOVE, 160);
    if (--core.menuPosX < 0) core.menuPosX = core.menuMaxX;
    core.movedX = true;
  }
  if (menuTake(CTRL_RIGHT)) {
    sndPlay(SND_MENUMOVE, 160);
    if (++core.menuPosX > core.menuMaxX) core.menuPosX = 0;
    core.movedX = true;
  }
}

// Arcade play forgets progress first, so menuLastPlayable gives 0. setMenu must come before
// menuPosX is set, because it zeroes the cursor.
void newGame() {
  if (settingArcade(*setting())) stats()->progress = -1;
  setMenu(MENUNEWGAME);
  // The first level not yet won, in relaxed play the first after the last
  // one solved.
  const int skip = settingRelaxed(*setting()) ? RELAXED_SKIP - 1 : 0;
  // In relaxed play menuLastPlayable is max(progress, last solved) + RELAXED_SKIP; subtracting
  // RELAXED_SKIP - 1 leaves the last solved + 1. Otherwise it is progress + 1.
  core.menuPosX = static_cast<int>(menuLastPlayable() - skip);
  if (player()->gameStarted) cleanUpGame();
  if (menuHasHighScore()) menuAskName(MENUNEWGAME);
}

// The pack list opens with the cursor on the pack already chosen.
void leaveForPackChoice() {
  setMenu(MENUPACKS);
  core.menuPosY = packState()->selected;
}
}  // namespace

menuCore_t& menuCore() { return core; }
Surface* menuPackBoxSurface() { return menuBg[3].get(); }
wavingImage_t* menuWaving() { return &waving; }

// Two passes: the first measures with a null buffer, and the copied list feeds the second, because
// the first pass used up ap. A negative count from a bad format gives an empty string.
std::string menuFormat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

// The key holds the file, the pack path, the mode and the prefetch counter, so calling this every
// frame prefetches once per distinct key. The key is stored before mkLevelInfo runs, so a level
// that fails to load is not retried until the key changes.
void menuPrepareLevel(const std::string& levelFile, bool forPlay) {
  static std::string prepared;
  const packInfoType* cp = packState()->cp;
  std::string key = levelFile + '\n' + (cp ? cp->path : std::string()) + '\n' + (forPlay ? "play" : "edit") +
                    '\n' + std::to_string(picturePrefetchTaken());
  if (key == prepared) return;
  prepared = std::move(key);
  LevelInfoPtr li(mkLevelInfo(levelFile));
  if (!li) return;
  drawPrefetchTheme(li.get());
  // Sound samples are fetched only for play, not for the editor.
  if (forPlay) soundPrefetchSamples("themes/" + li->soundDir.value_or(""));
}

// Example: a 10-character text with maxChars 6 becomes its first 4 characters plus "..". Below 3
// characters there is no room for the dots, so the text is just cut.
std::string menuFit(const std::string& text, size_t maxChars) {
  if (text.size() <= maxChars) return text;
  if (maxChars < 3) return text.substr(0, maxChars);
  return text.substr(0, maxChars - 2) + "..";
}

// Clearing the press stops a screen switched to in this same frame from acting on it as well.
bool menuTake(int btn) {
  if (!getButton(btn)) return false;
  resetBtn(btn);
  return true;
}
bool menuTakeB() { return menuTake(CTRL_B); }
// Centring assumes font 0's fixed glyph width: 8 characters of width w start at 160 - 4w. Only the
// cursor's row gets the bar, drawn lit during the blink's on phase.
void menuRow(Surface* screen, int row, const std::string& text, int y) {
  const int x = 160 - (static_cast<int>(text.size()) * getCharSize(0)[0]) / 2;
  if (core.menuPosY == row) drawMenuBar(screen, txtMeasure(0, text, x, y), core.dir == 1);
  txtWrite(screen, 0, text, x, y);
}
bool menuBlinkOn() { return core.dir == 1; }

// Unlike setMenu, menuGo keeps the cursor and the blink where they are.
void menuGo(int mstate) {
  core.menuState = mstate;
  core.fresh = true;
}

void menuAskName(int returnTo) {
  setMenu(MENUENTERNAME);
  core.menuReturnHack = returnTo;
}

bool menuHasHighScore() { return statsIsHighScore() != 0; }

// The help picture is used whole, as a 320x240 sprite. Clearing slot 2 makes the goodbye screen
// load its picture on first show.
int initMenu(Surface* screen) {
  menuBg[0] = loadImg("data/menu/intro.png");
  menuBg[1] = loadImg("data/menu/help.png");
  helpSpr = cutSprite(menuBg[1].get(), 0, 0, 320, 240);
  menuBg[2].reset();
  if (screen) menuBg[3] = makeSurface(PACKBOX_W, PACKBOX_H);
  setWaving(&waving, screen, menuBg[0].get(), 11, 40, 1, 15, 300);
  return 1;
}

// fresh is cleared here, so a switch made during this frame makes the next frame the new screen's
// firstFrame.
int runMenu(Surface* screen) {
  if (!screen) return STATEMENU;
  menuNavigate();
  core.firstFrame = core.fresh;
  core.fresh = false;
  // A new screen: rockets of the last one would burst here seconds later.
  if (core.firstFrame) fireWorksClear();
  int state = STATEMENU;
  switch (core.menuState) {
    case MENUINTRO: state = menuTitle(screen); break;
    case MENUNEWGAME: state = menuNewGame(screen); break;
    case MENUSTARTLEVEL: state = menuStartLevel(screen); break;
    case MENUHELP: state = menuHelp(screen); break;
    case MENUGAMEOVER: state = menuGameOver(screen); break;
    case MENUABOUT: state = menuAbout(screen); break;
    case MENUMAIN: state = menuMain(screen); break;
    case MENULEVELDONE: state = menuLevelDone(screen); break;
    case MENUPACKDONE: state = menuPackDone(screen); break;
    case MENUBYE: state = menuBye(screen); break;
    case MENUEDITOR: state = menuEditorList(screen); break;
    case MENUPACKS: state = menuPacks(screen); break;
    case MENUOPTIONS: state = menuOptions(screen); break;
    case MENUHIGHSCORES: state = menuHighScores(screen); break;
    case MENUENTERNAME: state = menuEnterName(screen); break;
    case MENUMUSIC: state = menuMusic(screen); break;
    default: break;
  }
  // Text input stays on only while the name entry remains the current screen and the menu keeps
  // the main loop.
  inputSetTextMode(state == STATEMENU && core.menuState == MENUENTERNAME);
  return state;
}

void setMenu(int mstate) {
  core.menuState = mstate;
  core.menuPosX = 0;
  core.menuPosY = 0;
  core.dir = 0;
  core.countdown = 0;
  core.fresh = true;
}

int getMenuState() { return core.menuState; }

MusicHold menuMusicHold() {
  if (core.menuState == MENULEVELDONE) return MusicHold::LevelDone;
  if (core.menuState == MENUSTARTLEVEL) return MusicHold::BeforeLevel;
  return MusicHold::None;
}
void setMenuPosY(int y) { core.menuPosY = y; }

int menuTitle(Surface* screen) {
  starField(screen, 1);
  runParticles(screen);
  runCredits(screen);
  waveImg(&waving);
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 190);
  txtWrite(screen, 0, "v" TAVRICK_VERSION, 10, 220);

  if (menuTakeB() || menuTake(CTRL_HELP1)) {
    menuGo(MENUMAIN);
    // The waving effect drops its pointer along with the picture it animated.
    menuBg[0].reset();
    waving.img = nullptr;
    core.menuPosY = 0;
    clearParticles();
    clearCredits();
  } else if (menuTake(CTRL_Y) && menuBg[0]) {
    Surface* t = menuBg[0].get();
    psysSet_t ps;
    ps.x = 11;
    ps.y = 120;
    ps.vel = 100;
    ps.life = 2000;
    ps.lifeVar = 1000;
    ps.bounce = 1;
    ps.color = PSYS_RANDOM_COLOR;
    ps.srcImg = t;
    ps.srcRect = SDL_Rect{0, 0, static_cast<Uint16>(t->w), static_cast<Uint16>(t->h)};
    spawnParticleSystem(&ps);
  }
  return STATEMENU;
}

int menuMain(Surface* screen) {
  const bool started = player()->gameStarted != 0;
  // Rows 0-7 are the entries and row 8 is the pack line at y 220, so the cursor wraps over nine
  // rows.
  core.menuMaxY = 8;
  // "Continue" is only there with a paused game; otherwise the cursor passes
  // over its empty row the way it was going.
  if (!started && core.menuPosY == 1) core.menuPosY = core.movedY && core.stepY < 0 ? 0 : 2;
  starField(screen, 1);
  txtWave(screen, 1, started ? "Pause!" : "Tavrick!", 160, 15, &core.rot);

  static const char* const rows[] = {"New Game", "Continue", "Highscores", "Options",
                                     "Editor",   "About",    "Help",       "Exit"};
  for (int i = 0; i < 8; ++i) {
    if (i == 1 && !started) continue;
    menuRow(screen, i, rows[i], 50 + 20 * i);
  }
  const packInfoType* cp = packState()->cp;
  menuRow(screen, 8, menuFit("Pack: " + (cp ? cp->name : std::string())), 220);

  // Back from the pause menu is back into the game; from the main menu it
  // is the way out, through the goodbye screen.
  if (menuTake(CTRL_HELP1)) {
    if (started) return STATEPLAY;
    // Without a paused game, back selects Exit and falls through to the switch below, as if B had
    // been pressed on that row.
    core.menuPosY = 7;
  } else if (!menuTakeB()) {
    return STATEMENU;
  }
  switch (core.menuPosY) {
    case 0: newGame(); break;
    case 1:
      // Only ever reached with a paused game: the cursor skips the row otherwise.
      if (started) return STATEPLAY;
      break;
    case 2: setMenu(MENUHIGHSCORES); break;
    case 3: setMenu(MENUOPTIONS); break;
    case 4:
      setMenu(MENUEDITOR);
      // Entering the editor closes a paused game.
      if (started) cleanUpGame();
      break;
    case 5: menuGo(MENUABOUT); break;
    case 6: setMenu(MENUHELP); break;
    case 7:
      // Leaving goes through the name entry first when the campaign made the high-score table.
      if (menuHasHighScore())
        menuAskName(MENUBYE);
      else
        setMenu(MENUBYE);
      break;
    case 8: leaveForPackChoice(); break;
    default: break;
  }
  return STATEMENU;
}

int menuHelp(Surface* screen) {
  starField(screen, 1);
  fireWorks(screen);
  drawSprite(screen, helpSpr, 0, 0);
  drawHelpCard(screen);
  // The prompt says what B does here: it plays only with a level waiting.
  if (menuBlinkOn())
    txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B) + (player()->gameStarted ? " to Play" : " to go back"),
                   160, 228);
  if (menuTakeB() || menuTake(CTRL_HELP1)) {
    clearParticles();
    if (player()->gameStarted) return STATEPLAY;
    setMenu(MENUMAIN);
  }
  return STATEMENU;
}

// A step of -1 means disarmed. Pressing L, even mid-sequence, restarts it at 0. A wrong button is
// not taken and does not break the sequence; only the expected one advances it. The fourth press
// returns 1 and disarms again.
int aboutSequenceStep(int* cheat) {
  if (menuTake(CHEAT_ARM)) {
    *cheat = 0;
    return 0;
  }
  if (*cheat < 0 || *cheat > 3) return 0;
  if (!menuTake(cheatSeq[*cheat])) return 0;
  if (++*cheat < 4) return 0;
  *cheat = -1;
  return 1;
}

int menuAbout(Surface* screen) {
  starField(screen, 1);
  fireWorks(screen);
  txtWriteCenter(screen, 1, "About Tavrick!", 160, 15);
  txtWrite(screen, 0, aboutText, 5, 40);
  txtWave(screen, 0, aboutAddress, 160, 216, &core.rot);
  if (aboutSequenceStep(&core.cheat)) {
    sndPlay(SND_MENUCLICK, 160);
    // Completing the sequence sets progress to the level count, which opens every level of the
    // pack.
    stats()->progress = getNumLevels();
  }
  if (menuTakeB() || menuTake(CTRL_HELP1)) menuGo(MENUMAIN);
  return STATEMENU;
}

int menuBye(Surface* screen) {
  if (!menuBg[2]) menuBg[2] = loadImg("data/menu/bye.png");
  fillRect(screen, nullptr, 0);
  if (menuBg[2]) blitSurface(menuBg[2].get(), nullptr, screen, nullptr);
  fireWorks(screen);
  if (menuBlinkOn()) txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_B), 160, 180);
  if (menuTakeB()) {
    // Quitting closes a paused game first.
    if (player()->gameStarted) cleanUpGame();
    return STATEQUIT;
  }
  // Back: the player did not mean to go.
  if (menuTake(CTRL_HELP1)) {
    setMenu(MENUMAIN);
    // Coming back puts the cursor on Exit, the row the player left from.
    core.menuPosY = 7;
  }
  return STATEMENU;
}
