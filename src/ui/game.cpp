// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/board.h"
#include "core/cursor.h"
#include "gfx/draw.h"
#include "platform/input.h"
#include "core/levels.h"
#include "ui/menu.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "io/player.h"
#include "audio/sound.h"
#include "gfx/sprite.h"
#include "platform/states.h"
#include "io/stats.h"
#include "gfx/text.h"
#include "ui/hint.h"
#include "platform/ticks.h"

namespace {
// Messages in a level go on a band across the board, never over the side
// panel's clock and score.
void drawBoardMessage(SDL_Surface* screen, const std::vector<txtBandText>& texts) {
  txtDrawBand(screen, BOARD_LEFT, BOARD_SIZE * CELL_SIZE, BOARD_TOP + BOARD_SIZE * CELL_SIZE / 2, texts);
}
}  // namespace

namespace {

int gameStateVar = GAMESTATECOUNTDOWN;
playField pf{};
cursorType cur{};
int countdown = 0;
int countdownSeconds = 0;
SurfacePtr startStopImg;
int startStopImgCounter = 0;
int restartConfirm = 0;
int timeBeforeRestart = 0;
int spentTimeBeforeRestart = 0;
psysSet_t ps{};
GameOutcome outcome = GAME_UNDECIDED;

// Held directions repeat every frame once they have been held this long.
constexpr int REPEAT_DELAY_MS = 200;

// Milliseconds left on the level's clock (the file gives seconds).
int clockLeftMs = 0;
int& clockLeft() { return clockLeftMs; }

void report(const char* action) {
  player_t* p = player();
  statsUpload(p->level, p->playedMs, p->hsEntry.moves, p->hsEntry.combos, p->hsEntry.score,
              action, 0);
}

void setGameOver() {
  report("gameover");
  setMenu(MENUGAMEOVER);
}

// A dust cloud kicked up from the bottom rows of the pushed brick's tile.
void dustBurst(const brickType* b) {
  const boardGraphics_t* gfx = stealGfxPtr();
  const spriteType* tile = gfx->tiles[b->type - 1].get();
  if (!tile) return;
  ps.x = b->pxx;
  ps.y = b->pxy + 18;
  ps.vel = 50;
  ps.life = 500;
  ps.lifeVar = 250;
  ps.gravity = 1;
  ps.srcImg = tile->img;
  ps.srcRect = tile->clip;
  ps.srcRect.y += 18;
  ps.srcRect.h = 2;
  spawnParticleSystem(&ps);
}

// One cloud of sparks centred at (x, y).
void sparks(int x, int y, int num, int vel, int life, uint16_t color) {
  psysSet_t s{};
  s.x = x;
  s.y = y;
  s.numParticles = num;
  s.vel = vel;
  s.life = life;
  s.lifeVar = 10;
  s.color = color;
  spawnParticleSystem(&s);
}

// Sparks at both ends of a teleport jump; the board has already moved the
// brick (and the cursor holding it) to the destination.
void teleportBursts(brickType* b, int fromPxx, int fromPxy) {
  const spriteType* tile = stealGfxPtr()->tiles[b->type - 1].get();
  const int halfW = tile ? tile->clip.w / 2 : CELL_SIZE / 2;
  const int halfH = tile ? tile->clip.h / 2 : CELL_SIZE / 2;
  sparks(fromPxx + halfW, fromPxy + halfH, 60, 100, 350, 0x1E2F);
  sparks(fromPxx + halfW, fromPxy + halfH, 30, 50, 200, 0xFFFF);
  sparks(b->pxx + halfW, b->pxy + halfH, 60, 100, 300, 0x1E2F);
  sparks(b->pxx + halfW, b->pxy + halfH, 30, 50, 200, 0xFFFF);
}

// The game's answer to what happens on the board.
void boardEvents(playField*, const BoardEvent& e) {
  switch (e.kind) {
    case BoardEventKind::Landed:
      break;
    case BoardEventKind::OneWayPush:
      sndPlayOnce(SND_ONEWAYMOVE, e.px);
      break;
    case BoardEventKind::PairVanishes:
      sndPlayOnce(SND_BRICKBREAK, e.px);
      break;
    case BoardEventKind::Teleported:
      teleportBursts(e.brick, e.fromPx, e.fromPy);
      sndPlayOnce(SND_TELEPORTED, e.px);
      break;
  }
}

// The level's start or stop picture, found through the pack lookup.
SurfacePtr loadStartStopImg(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  std::string path = packGetFile("themes/", *name);
  SurfacePtr img = loadImg(path);
  if (!img) std::printf("Couldn't load '%s'\n", path.c_str());
  return img;
}

// Releases what a half-finished initGame has loaded.
void abandonInit() {
  cleanUpDraw();
  freeField(&pf);
  if (pf.levelInfo) freeLevelInfo(&pf.levelInfo);
}

// Help1 leaves: the level stays loaded and "Continue" resumes it.
std::optional<int> playLeave(player_t* p) {
  if (!getButton(CTRL_HELP1)) return std::nullopt;
  restartConfirm = 0;
  resetBtn(CTRL_HELP1);
  if (!p->inEditor) {
    setMenu(MENUMAIN);
    setMenuPosY(1);
  }
  return STATEMENU;
}

// The directions the player steps this frame.
struct PlayDirections {
  bool up = false, down = false, left = false, right = false;
  int lim = 1;  // 0 when a direction was pressed this very frame
};

// A step on the press, then every frame once held long enough.
PlayDirections readDirections() {
  static const int dirs[4] = {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT};
  bool step[4] = {false, false, false, false};
  PlayDirections d;
  for (int i = 0; i < 4; i++) {
    if (!getButton(dirs[i])) continue;
    restartConfirm = 0;
    int t = getBtnTime(dirs[i]);
    if (t == 0) d.lim = 0;
    step[i] = t == 0 || t > REPEAT_DELAY_MS;
  }
  d.up = step[0];
  d.down = step[1];
  d.left = step[2];
  d.right = step[3];
  return d;
}

// Restart, asked once and confirmed by a second press.
std::optional<int> playRestart(player_t* p) {
  if (!getButton(CTRL_A)) return std::nullopt;
  resetBtn(CTRL_A);
  if (!restartConfirm) {
    restartConfirm = 1;
    return std::nullopt;
  }
  restartConfirm = 0;
  p->hsEntry.score = 0;
  timeBeforeRestart = clockLeft();
  spentTimeBeforeRestart = p->playedMs;
  cleanUpGame();
  if (!initGame()) {
    // Without a level there is nothing left to play: back to the menus.
    std::printf("runGame(); Couldn't restart the level.\n");
    if (!p->inEditor) {
      setMenu(MENUMAIN);
      setMenuPosY(0);
    }
    return STATEMENU;
  }
  if (!p->inEditor) {
    clockLeft() = timeBeforeRestart;
    p->playedMs = spentTimeBeforeRestart;
    report("reset-level");
  }
  return STATEPLAY;
}

// Grab and push with B or X held; the cursor moves only with empty hands.
void playGrabAndPush(player_t* p, const PlayDirections& d) {
  if (getButton(CTRL_X) || getButton(CTRL_B)) {
    restartConfirm = 0;
    bool grabbed = false;
    brickType* b = cursorGrab(&pf, &cur, &grabbed);
    if (grabbed) sndPlay(SND_BRICKGRAB, cur.px);
    if (b && ((d.right && curMoveBrick(&pf, b, 1)) || (d.left && curMoveBrick(&pf, b, -1)))) {
      p->hsEntry.moves++;
      hintPushed();
      sndPlay(SND_BRICKMOVE, cur.px);
      dustBurst(b);
    }
  } else {
    cur.lock = 0;
  }

  if (!cur.lock) {
    if (d.left) moveCursor(&cur, -1, 0, d.lim);
    if (d.right) moveCursor(&cur, 1, 0, d.lim);
    if (d.up) moveCursor(&cur, 0, -1, d.lim);
    if (d.down) moveCursor(&cur, 0, 1, d.lim);
  }
}

// Help2 asks for a hint; one that arrives costs time off the clock, but
// never the last second: a hint must not end the level by itself.
void playHint() {
  if (getButton(CTRL_HELP2)) {
    resetBtn(CTRL_HELP2);
    restartConfirm = 0;
    hintRequest(pf);
  }
  if (hintFrame(getTicks())) {
    const int cost = std::min(HINT_COST_MS, std::max(0, clockLeft() - 1000));
    clockLeft() -= cost;
  }
}

// The board's frame: the rules step and the board is drawn.
int playBoardStep(SDL_Surface* screen) {
  simField(&pf, &cur, getTicks());
  int r = doRules(&pf, getTicks());
  draw(&cur, &pf, screen);
  hintDraw(screen);
  return r;
}

// Score and clock after the rules' step: pairs score, the clock runs, and a
// cleared board counts the seconds left into the score. Returns the state to
// go to when the level has handed over.
std::optional<int> playScore(player_t* p, int r) {
  if (r == RULES_CLEARED) {
    // Won: every second left is worth a point, counted one per frame.
    clockLeft() -= 1000;
    p->hsEntry.score += 1;
    if (getButton(CTRL_X) || getButton(CTRL_B)) {
      resetBtn(CTRL_X);
      resetBtn(CTRL_B);
      while (clockLeft() > 0) {
        clockLeft() -= 1000;
        p->hsEntry.score += 1;
      }
    }
    sndPlayOnce(SND_SCORETICK, 160);
    if (clockLeft() <= 0) {
      clockLeft() = 0;
      statsSubmitBest();
      outcome = GAME_WON;
      sndPlay(SND_VICTORY, 160);
      if (!p->inEditor) setMenu(MENULEVELDONE);
      if (pf.levelInfo->stopImg) {
        gameStateVar = GAMESTATESTOPIMAGE;
        return STATEPLAY;
      }
      cleanUpGame();
      return STATEMENU;
    }
  } else if (r >= RULES_PLAYING) {
    if (r > 0) {
      if (r > 2) {
        std::printf("%i Combo!\n", r);
        p->hsEntry.combos++;
      }
      p->hsEntry.score += r * r * 11 * (p->level + 1);
    }
    clockLeft() -= getTicks();
    p->playedMs += getTicks();
    if (clockLeft() <= 0) {
      countdown = 4000;
      gameStateVar = GAMESTATEOUTOFTIME;
      outcome = GAME_TIMEOUT;
      sndPlay(SND_TIMEOUT, 160);
    }
  } else if (r == RULES_UNSOLVABLE) {
    countdown = 2000;
    gameStateVar = GAMESTATEUNSOLVABLE;
    outcome = GAME_UNSOLVABLE;
    sndPlay(SND_TIMEOUT, 160);
  }
  return std::nullopt;
}

int runPlay(SDL_Surface* screen) {
  player_t* p = player();
  if (std::optional<int> next = playLeave(p)) return *next;
  const PlayDirections d = readDirections();
  if (std::optional<int> next = playRestart(p)) return *next;
  playGrabAndPush(p, d);
  playHint();
  const int r = playBoardStep(screen);
  if (std::optional<int> next = playScore(p, r)) return *next;

  drawUi(screen);
  if (restartConfirm) drawBoardMessage(screen, {{1, "Restart Level?"}, {0, "Press A to confirm"}});
  return STATEPLAY;
}

int runCountdown(SDL_Surface* screen) {
  draw(&cur, &pf, screen);
  countdown -= getTicks();
  if (getButton(CTRL_HELP1)) {
    resetBtn(CTRL_HELP1);
    countdownSeconds = 0;
    countdown = 0;
  }
  if ((getButton(CTRL_X) || getButton(CTRL_B)) && countdownSeconds != 0) {
    countdownSeconds = 0;
    countdown = 500;
  }
  drawShowCountDown(screen, countdownSeconds);
  drawUi(screen);
  if (countdown <= 0) {
    countdownSeconds -= 1;
    countdown = 1000;
    if (countdownSeconds == -1) {
      gameStateVar = GAMESTATEPLAY;
    } else if (countdownSeconds == 0) {
      countdown = 500;
      sndPlay(SND_START, 160);
    } else {
      sndPlay(SND_COUNTDOWN, 160);
    }
  }
  return STATEPLAY;
}

int runLost(SDL_Surface* screen) {
  player_t* p = player();
  const bool timeout = gameStateVar == GAMESTATEOUTOFTIME;
  draw(&cur, &pf, screen);
  drawUi(screen);
  countdown -= getTicks();
  // The band keeps its height when the prompt comes.
  drawBoardMessage(screen, {{1, timeout ? "Out Of Time!" : "Unsolvable!"}, {0, countdown < 1000 ? "Press B" : " "}});
  if (countdown < 1000) {
    if (getButton(CTRL_B) || countdown < -6000) {
      resetBtn(CTRL_B);
      if (!p->inEditor) {
        p->lives -= 1;
        if (p->lives > 0) {
          report(timeout ? "lostlife-timeout" : "lostlife-unsolvable");
          setMenu(MENUSTARTLEVEL);
        } else {
          setGameOver();
        }
      }
      p->hsEntry.score = 0;
      cleanUpGame();
      return STATEMENU;
    }
  }
  return STATEPLAY;
}

int runStartStopImage(SDL_Surface* screen) {
  const bool start = gameStateVar == GAMESTATESTARTIMAGE;
  if (!startStopImg) {
    startStopImgCounter = 0;
    startStopImg = loadStartStopImg(start ? pf.levelInfo->startImg : pf.levelInfo->stopImg);
  }
  startStopImgCounter += getTicks();
  if ((startStopImgCounter > 500 && getButton(CTRL_B)) || !startStopImg) {
    startStopImg.reset();
    resetBtn(CTRL_B);
    if (start) {
      gameStateVar = GAMESTATECOUNTDOWN;
      return STATEPLAY;
    }
    cleanUpGame();
    return STATEMENU;
  }
  SDL_BlitSurface(startStopImg.get(), nullptr, screen, nullptr);
  if (startStopImgCounter > 4000) {
    // The stop picture gets a plain prompt of its own, so that a player who
    // has just won is not left wondering how to go on.
    txtWriteCenter(screen, 2, start ? "Press B to Play" : "Press B", 160, 200);
  }
  return STATEPLAY;
}

}  // namespace

int gameState() { return gameStateVar; }

const cursorType* gameCursor() { return &cur; }

GameOutcome gameOutcome() { return outcome; }

int initGame() {
  player_t* p = player();
  if (p->gameStarted) {
    std::printf("ERROR: Called init when a game was running\n");
    return 0;
  }
  cur = cursorType{};
  initCursor(&cur);
  restartConfirm = 0;
  outcome = GAME_UNDECIDED;

  const std::string file = p->levelFile;
  if (!loadField(&pf, file)) {
    std::printf("Error: Couldn't init playfield.\n");
    abandonInit();
    return 0;
  }
  pf.levelInfo = mkLevelInfo(file);
  if (!pf.levelInfo) {
    // A file without a data block gives an empty board and no description:
    // there is nothing to play.
    std::printf("Error: Couldn't init playfield.\n");
    abandonInit();
    return 0;
  }
  if (!initDraw(pf.levelInfo)) {
    std::printf("Error: Couldn't init graphics.\n");
    abandonInit();
    return 0;
  }

  const levelInfo_t* listed = levelInfo(p->level);
  std::optional<std::string> music;
  if (listed) music = listed->musicFile;
  loadSamples("themes/" + pf.levelInfo->soundDir.value_or(""), music);
  txtLoadGameCharSet(pf.levelInfo->fontName);
  pf.listener = boardEvents;

  // Seconds to milliseconds; the reader keeps the limit within what the
  // millisecond clock can hold.
  clockLeftMs = std::clamp(pf.levelInfo->seconds, -LEVEL_MAX_SECONDS, LEVEL_MAX_SECONDS) * 1000;

  countdown = 500;
  countdownSeconds = 3;
  gameStateVar = GAMESTATECOUNTDOWN;
  p->gameStarted = 1;

  p->hsEntry = hsEntry_t{};
  p->hsEntry.levelNum = p->level;
  p->playedMs = 0;
  startStopImg.reset();

  if (pf.levelInfo->startImg) gameStateVar = GAMESTATESTARTIMAGE;
  return 1;
}

void cleanUpGame() {
  player_t* p = player();
  if (!p->gameStarted) {
    std::printf("ERROR: Called cleanup when no game was running\n");
    return;
  }
  resetBtnAll();
  hintCancel();
  // The theme's pictures and font stay, like its sounds, for the next level
  // (most often of the same theme); the next initGame replaces what differs.
  startStopImg.reset();
  freeField(&pf);
  gameStateVar = GAMESTATEIDLE;
  p->gameStarted = 0;
  freeLevelInfo(&pf.levelInfo);
}

int runGame(SDL_Surface* screen) {
  // Without a level (before the first one, or after one could not be
  // started again) there is nothing to draw or run.
  if (!pf.levelInfo) return STATEPLAY;
  switch (gameStateVar) {
    case GAMESTATEPLAY:
      return runPlay(screen);
    case GAMESTATECOUNTDOWN:
      return runCountdown(screen);
    case GAMESTATEOUTOFTIME:
    case GAMESTATEUNSOLVABLE:
      return runLost(screen);
    case GAMESTATESTARTIMAGE:
    case GAMESTATESTOPIMAGE:
      return runStartStopImage(screen);
    default:
      return STATEPLAY;
  }
}

void drawUi(SDL_Surface* screen) {
  player_t* p = player();
  char buf[32];
  std::snprintf(buf, sizeof buf, "Level %i", levelDisplayNumber(p->level));
  txtWriteCenter(screen, 2, buf, 47, 64);
  txtWriteCenter(screen, 2, "Time:", 47, 84);
  int t = pf.levelInfo ? clockLeftMs : 0;
  if (t > 60000) {
    std::snprintf(buf, sizeof buf, "%i;%1.2i", t / 1000 / 60, t / 1000 % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%i", t / 1000);
  }
  txtWriteCenter(screen, 3, buf, 47, 94);
  txtWriteCenter(screen, 2, "Score:", 46, 125);
  std::snprintf(buf, sizeof buf, "%i", p->hsEntry.score);
  txtWriteCenter(screen, 3, buf, 47, 135);
  txtWriteCenter(screen, 2, "Lives:", 47, 168);
  std::snprintf(buf, sizeof buf, "%i", p->lives);
  txtWriteCenter(screen, 3, buf, 47, 178);
}
