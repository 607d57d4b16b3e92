// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "core/board.h"
#include "core/levels.h"
#include "game/level.h"
#include "game/tics.h"
#include "gfx/draw.h"
#include "gfx/particle.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "io/pack.h"
#include "io/player.h"
#include "io/records.h"
#include "io/settings.h"
#include "io/stats.h"
#include "platform/input.h"
#include "platform/states.h"
#include "platform/ticks.h"
#include "ui/hint.h"
#include "ui/menu.h"

static_assert(FRAME_MS == TIC_MS, "the screen's frame and the rules' tic are the same 20 ms");

namespace {
// Messages in a level go on a band across the board, never over the side
// panel's clock and score.
void drawBoardMessage(Surface* screen, const std::vector<txtBandText>& texts) {
  txtDrawBand(screen, BOARD_LEFT, BOARD_SIZE * CELL_SIZE, BOARD_TOP + BOARD_SIZE * CELL_SIZE / 2, texts);
}

// A short note of one line (what an undo cost) on a band along the board's
// top row, where it leaves the centre band free for the restart question.
void drawBoardNote(Surface* screen, const std::string& text) {
  const int h = 8 + getCharSize(0)[1] + 2;  // the band's height for one line
  txtDrawBand(screen, BOARD_LEFT, BOARD_SIZE * CELL_SIZE, BOARD_TOP + 2 + h / 2, {{0, text}});
}
}  // namespace

namespace {

// The screens around the level itself: its pictures before and after.
enum class Screen { None, Level, StartImage, StopImage };

game::Level level;
Screen screenNow = Screen::None;
TicSchedule schedule;
bool hintArrived = false;  // charged in the level's next tic
SurfacePtr startStopImg;
int startStopImgMs = 0;
GameOutcome outcome = GAME_UNDECIDED;
// How long the note of an undo stays, and what it cost.
constexpr int UNDO_SHOW_MS = 1500;
int undoShownMs = 0;
int undoCostShown = 0;

// Held directions repeat every tic once they have been held this long.
constexpr int REPEAT_DELAY_MS = 200;

void syncPlayer() {
  player_t* p = player();
  p->hsEntry.score = level.score;
  p->hsEntry.moves = level.moves;
  p->hsEntry.combos = level.combos;
  p->playedMs = level.playedMs;
}

void report(const char* action) {
  player_t* p = player();
  statsUpload(p->level, p->playedMs, p->hsEntry.moves, p->hsEntry.combos, p->hsEntry.score,
              action, 0);
}

// A dust cloud kicked up from the bottom rows of the pushed brick's tile.
void dustBurst(int type, int px, int py) {
  const spriteType* tile = stealGfxPtr()->tiles[type - 1].get();
  if (!tile) return;
  psysSet_t ps{};
  ps.x = boardScreenX(px);
  ps.y = boardScreenY(py) + 18;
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

// One cloud of sparks centred at (x, y) on the screen.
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

// Sparks at both ends of a teleport jump.
void teleportBursts(const game::Event& e) {
  const spriteType* tile = e.type >= 1 ? stealGfxPtr()->tiles[e.type - 1].get() : nullptr;
  const int halfW = tile ? tile->clip.w / 2 : CELL_SIZE / 2;
  const int halfH = tile ? tile->clip.h / 2 : CELL_SIZE / 2;
  const int fx = boardScreenX(e.fromX) + halfW, fy = boardScreenY(e.fromY) + halfH;
  const int tx = boardScreenX(e.x) + halfW, ty = boardScreenY(e.y) + halfH;
  sparks(fx, fy, 60, 100, 350, 0x1E2F);
  sparks(fx, fy, 30, 50, 200, 0xFFFF);
  sparks(tx, ty, 60, 100, 300, 0x1E2F);
  sparks(tx, ty, 30, 50, 200, 0xFFFF);
}

// The level's start or stop picture, found through the pack lookup.
SurfacePtr loadStartStopImg(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  std::string path = packGetFile("themes/", *name);
  SurfacePtr img = loadImg(path);
  if (!img) std::printf("Couldn't load '%s'\n", path.c_str());
  return img;
}

// A press kept for the next tic when a frame runs none (the screen drew
// faster than the rules tick): a quick tap must not be lost.
// A push the rules refuse shakes the cell under the cursor for a few frames.
constexpr int REFUSED_SHAKE_FRAMES = 6;
struct RefusedShake {
  int framesLeft = 0;
  int x = 0, y = 0;  // board pixels of the cursor
};
RefusedShake refusedShake;

void drawRefusedShake(Surface* screen) {
  if (refusedShake.framesLeft <= 0 || !screen) return;
  const int left = refusedShake.framesLeft--;
  // Two pixels each way, then one, then still.
  const int dx = (left % 2 ? 1 : -1) * (left > 3 ? 2 : 1);
  const int sx = boardScreenX(refusedShake.x), sy = boardScreenY(refusedShake.y);
  SDL_Rect cell{static_cast<Sint16>(sx), static_cast<Sint16>(sy), CELL_SIZE, CELL_SIZE};
  SurfacePtr copy = makeSurface(CELL_SIZE, CELL_SIZE);
  if (!copy) return;
  blitSurface(screen, &cell, copy.get(), nullptr);
  SDL_Rect to{static_cast<Sint16>(sx + dx), static_cast<Sint16>(sy), 0, 0};
  blitSurface(copy.get(), nullptr, screen, &to);
}

struct Carried {
  bool menu = false, restart = false, hint = false, undo = false;
  bool dir[4] = {false, false, false, false};
};
Carried carried;

// Reads a button that acts once per press: it is taken (and let go) here.
bool takePress(int btn) {
  if (!getButton(btn)) return false;
  resetBtn(btn);
  return true;
}

void carryPlayPresses();

// The player's intent for the tic-th tic of this frame, read from the
// buttons as the level's phase reads them: the countdown and a lost level
// read only what they answer to, so a key held then acts when play starts.
game::Intent readIntent(int tic) {
  game::Intent in;
  const game::Phase phase = level.phase;
  in.hold = getButton(CTRL_X) || getButton(CTRL_B);
  if (phase == game::Phase::Countdown) {
    in.menu = takePress(CTRL_HELP1) || std::exchange(carried.menu, false);
    // A player who knows the board already presses on: those presses act
    // in the first tic of play.
    carryPlayPresses();
    return in;
  }
  if (phase == game::Phase::OutOfTime || phase == game::Phase::Unsolvable) {
    in.confirm = getButton(CTRL_B);
    if (level.relaxed) {
      in.undo = takePress(CTRL_Y);
      in.restart = takePress(CTRL_A);
    }
    return in;
  }
  in.menu = takePress(CTRL_HELP1) || std::exchange(carried.menu, false);
  static const int dirs[4] = {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT};
  bool step[4] = {false, false, false, false};
  for (int i = 0; i < 4; i++) {
    const bool carriedPress = std::exchange(carried.dir[i], false);
    if (!getButton(dirs[i]) && !carriedPress) continue;
    in.directionHeld = true;
    const int t = getBtnTime(dirs[i]) + tic * TIC_MS;
    if (t == 0 || carriedPress) in.pressedNow = true;
    step[i] = t == 0 || carriedPress || t > REPEAT_DELAY_MS;
  }
  in.up = step[0];
  in.down = step[1];
  in.left = step[2];
  in.right = step[3];
  in.restart = takePress(CTRL_A) || std::exchange(carried.restart, false);
  in.hint = takePress(CTRL_HELP2) || std::exchange(carried.hint, false);
  in.undo = takePress(CTRL_Y) || std::exchange(carried.undo, false);
  in.hintArrived = std::exchange(hintArrived, false);
  return in;
}

// The presses of play kept for the next tic of play.
void carryPlayPresses() {
  carried.restart = carried.restart || takePress(CTRL_A);
  carried.hint = carried.hint || takePress(CTRL_HELP2);
  carried.undo = carried.undo || takePress(CTRL_Y);
  static const int dirs[4] = {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT};
  for (int i = 0; i < 4; i++)
    if (getButton(dirs[i]) && getBtnTime(dirs[i]) == 0) carried.dir[i] = true;
}

// A frame that runs no tic keeps this frame's presses for the next one.
void carryPresses() {
  if (level.phase != game::Phase::Countdown && level.phase != game::Phase::Playing) return;
  carried.menu = carried.menu || takePress(CTRL_HELP1);
  if (level.phase == game::Phase::Playing) carryPlayPresses();
}

// What the frame does once its tics have run.
enum class After { NoDraw, Leave, Menu, Lost, StopImage };

// The screen's answer to one tic's events. Returns what the frame does next
// when the level handed over.
std::optional<After> answer(const std::vector<game::Event>& events) {
  player_t* p = player();
  std::optional<After> next;
  for (const game::Event& e : events) {
    using game::EventKind;
    switch (e.kind) {
      case EventKind::Grabbed: sndPlay(SND_BRICKGRAB, boardScreenX(e.x)); break;
      case EventKind::Pushed:
        hintPushed();
        // The board after this tic, the push under way: is it still winnable?
        hintWatch(level.board);
        sndPlay(SND_BRICKMOVE, boardScreenX(e.x));
        dustBurst(e.type, e.fromX, e.fromY);
        break;
      case EventKind::PushRefused:
        // Not a failed key: the brick shakes and a short click says no.
        sndPlayOnce(SND_CLICK, boardScreenX(e.x));
        refusedShake = RefusedShake{REFUSED_SHAKE_FRAMES, e.x, e.y};
        break;
      case EventKind::Landed: break;
      case EventKind::OneWayPush: sndPlayOnce(SND_ONEWAYMOVE, boardScreenX(e.x)); break;
      case EventKind::PairVanishes: sndPlayOnce(SND_BRICKBREAK, boardScreenX(e.x)); break;
      case EventKind::Teleported:
        teleportBursts(e);
        sndPlayOnce(SND_TELEPORTED, boardScreenX(e.x));
        break;
      case EventKind::Combo: std::printf("%i Combo!\n", e.count); break;
      case EventKind::CountdownTick: sndPlay(SND_COUNTDOWN, 160); break;
      case EventKind::CountdownGo: sndPlay(SND_START, 160); break;
      case EventKind::HintRequested:
        if (e.board) hintRequest(*e.board);
        break;
      case EventKind::HintCharged: break;
      case EventKind::Undone:
        // The hint answered for a board that is gone.
        hintCancel();
        hintArrived = false;
        undoShownMs = UNDO_SHOW_MS;
        undoCostShown = e.count;
        sndPlay(SND_BRICKGRAB, 160);
        break;
      case EventKind::RestartAsked: break;
      case EventKind::Restarted:
        // As a level started afresh: held buttons and the hint go.
        resetBtnAll();
        hintCancel();
        hintArrived = false;
        carried = Carried{};
        outcome = GAME_UNDECIDED;
        if (p->inEditor) {
          // The editor's test run starts with a full clock every time.
          level.clockMs = game::startClockMs(level.info.get());
          level.playedMs = 0;
        } else {
          report("reset-level");
        }
        if (level.info->startImg) screenNow = Screen::StartImage;
        return After::NoDraw;
      case EventKind::Left:
        if (!p->inEditor) {
          setMenu(MENUMAIN);
          setMenuPosY(1);
        }
        return After::Leave;
      case EventKind::ScoreTick: sndPlayOnce(SND_SCORETICK, 160); break;
      case EventKind::BonusCountedAll:
        resetBtn(CTRL_X);
        resetBtn(CTRL_B);
        break;
      case EventKind::Won:
        if (!p->inEditor) recordsSubmitWin(p->level, level.moves);
        if (level.relaxed) {
          statsSubmitRelaxed();
        } else {
          statsSubmitBest();
        }
        outcome = GAME_WON;
        sndPlay(SND_VICTORY, 160);
        if (!p->inEditor) setMenu(MENULEVELDONE);
        next = level.info->stopImg ? After::StopImage : After::Menu;
        break;
      case EventKind::OutOfTime:
        outcome = GAME_TIMEOUT;
        sndPlay(SND_TIMEOUT, 160);
        break;
      case EventKind::Unsolvable:
        outcome = GAME_UNSOLVABLE;
        sndPlay(SND_TIMEOUT, 160);
        break;
      case EventKind::LostAcknowledged:
        resetBtn(CTRL_B);
        next = After::Lost;
        break;
    }
  }
  return next;
}

// The level as it stands: the board, the pictures over it and the side panel.
void drawLevel(Surface* screen, bool ended) {
  drawBoard(&level.cursor, &level.board, screen);
  drawRefusedShake(screen);
  switch (level.phase) {
    case game::Phase::Countdown:
      drawShowCountDown(screen, level.countdownShown);
      drawUi(screen);
      break;
    case game::Phase::Playing:
    case game::Phase::Won:
      hintDraw(screen);
      // A hint asked for after the undo has the board's strips to itself.
      if (undoShownMs > 0 && hintState() == HintState::Idle)
        drawBoardNote(screen, undoCostShown > 0 ? "Push undone: -" + std::to_string(undoCostShown / 1000) + " s"
                                                : std::string("Push undone"));
      if (ended) break;
      drawUi(screen);
      if (level.restartAsked) drawBoardMessage(screen, {{1, "Restart Level?"}, {0, "Press " + inputPromptName(CTRL_A) + " to confirm"}});
      break;
    case game::Phase::Unsolvable:
      if (level.relaxed) {
        drawUi(screen);
        drawBoardMessage(screen, {{1, "Unsolvable!"},
                                  {0, inputPromptName(CTRL_Y) + " undoes, " + inputPromptName(CTRL_A) + " restarts"},
                                  {0, level.lostTics == 0 ? inputPromptName(CTRL_B) + " leaves the level" : " "}});
        break;
      }
      [[fallthrough]];
    case game::Phase::OutOfTime:
      drawUi(screen);
      // The band keeps its height when the prompt comes.
      drawBoardMessage(screen, {{1, level.phase == game::Phase::OutOfTime ? "Out Of Time!" : "Unsolvable!"},
                                {0, level.lostTics < game::LOST_PROMPT_TICS ? "Press " + inputPromptName(CTRL_B) : " "}});
      break;
  }
}

// A lost level costs a life once its last frame is on screen.
void loseLife() {
  player_t* p = player();
  const bool timeout = level.phase == game::Phase::OutOfTime;
  if (level.relaxed && !p->inEditor) {
    // Relaxed play costs no life: the level is simply offered again.
    setMenu(MENUSTARTLEVEL);
  } else if (!p->inEditor) {
    p->lives -= 1;
    if (p->lives > 0) {
      report(timeout ? "lostlife-timeout" : "lostlife-unsolvable");
      setMenu(MENUSTARTLEVEL);
    } else {
      report("gameover");
      setMenu(MENUGAMEOVER);
    }
  }
  p->hsEntry.score = 0;
}

int runLevel(Surface* screen) {
  const int tics = schedule.advance(getTicks());
  undoShownMs -= tics * TIC_MS;
  if (tics == 0) carryPresses();
  std::optional<After> after;
  for (int i = 0; i < tics && !after; ++i) {
    const bool playing = level.phase == game::Phase::Playing;
    const std::vector<game::Event> events = game::step(level, readIntent(i));
    syncPlayer();
    after = answer(events);
    // The hint's search is asked once per tic of play, after the tic.
    if (playing && !after && hintFrame(TIC_MS)) hintArrived = true;
  }
  if (after == After::NoDraw) return STATEPLAY;
  if (after == After::Leave) return STATEMENU;  // the level stays loaded for "Continue"
  const bool ended = after.has_value();
  drawLevel(screen, ended);
  if (!ended) return STATEPLAY;
  if (after == After::StopImage) {
    screenNow = Screen::StopImage;
    return STATEPLAY;
  }
  if (after == After::Lost) loseLife();
  cleanUpGame();
  return STATEMENU;
}

int runStartStopImage(Surface* screen) {
  const bool start = screenNow == Screen::StartImage;
  if (!startStopImg) {
    startStopImgMs = 0;
    startStopImg = loadStartStopImg(start ? level.info->startImg : level.info->stopImg);
  }
  startStopImgMs += getTicks();
  if ((startStopImgMs > 500 && getButton(CTRL_B)) || !startStopImg) {
    startStopImg.reset();
    resetBtn(CTRL_B);
    if (start) {
      screenNow = Screen::Level;
      schedule.reset();
      return STATEPLAY;
    }
    cleanUpGame();
    return STATEMENU;
  }
  blitSurface(startStopImg.get(), nullptr, screen, nullptr);
  if (startStopImgMs > 4000) {
    // The stop picture gets a plain prompt of its own, so that a player who
    // has just won is not left wondering how to go on.
    txtWriteCenter(screen, 2, "Press " + inputPromptName(CTRL_B) + (start ? " to Play" : ""), 160, 200);
  }
  return STATEPLAY;
}

// Releases what a half-finished initGame has loaded.
void abandonInit() {
  cleanUpDraw();
  level = game::Level{};
}

}  // namespace

int gameState() {
  switch (screenNow) {
    case Screen::None: return GAMESTATEIDLE;
    case Screen::StartImage: return GAMESTATESTARTIMAGE;
    case Screen::StopImage: return GAMESTATESTOPIMAGE;
    case Screen::Level: break;
  }
  switch (level.phase) {
    case game::Phase::Countdown: return GAMESTATECOUNTDOWN;
    case game::Phase::Playing:
    case game::Phase::Won: return GAMESTATEPLAY;
    case game::Phase::OutOfTime: return GAMESTATEOUTOFTIME;
    case game::Phase::Unsolvable: return GAMESTATEUNSOLVABLE;
  }
  return GAMESTATEIDLE;
}

const cursorType* gameCursor() { return &level.cursor; }

GameOutcome gameOutcome() { return outcome; }

const game::Level* gameLevel() { return level.info ? &level : nullptr; }

int initGame() {
  player_t* p = player();
  if (p->gameStarted) {
    std::printf("ERROR: Called init when a game was running\n");
    return 0;
  }
  outcome = GAME_UNDECIDED;

  const std::string file = p->levelFile;
  std::string err;
  if (!game::loadLevel(file, p->level, level, err)) {
    std::printf("Error: Couldn't init playfield.\n");
    abandonInit();
    return 0;
  }
  // The editor's test run is the level maker's check against the clock.
  if (settingRelaxed(*setting()) && !p->inEditor) {
    game::makeRelaxed(level);
    p->relaxed = 1;
  }
  if (!initDraw(level.info.get())) {
    std::printf("Error: Couldn't init graphics.\n");
    abandonInit();
    return 0;
  }

  const levelInfo_t* listed = levelInfo(p->level);
  std::optional<std::string> music;
  if (listed) music = listed->musicFile;
  loadSamples("themes/" + level.info->soundDir.value_or(""), music);
  txtLoadGameCharSet(level.info->fontName);

  p->gameStarted = 1;
  p->hsEntry = hsEntry_t{};
  p->hsEntry.levelNum = p->level;
  p->playedMs = 0;
  startStopImg.reset();
  schedule.reset();
  hintArrived = false;
  carried = Carried{};
  undoShownMs = 0;
  hintCancel();
  hintSetCostSeconds(level.relaxed ? 0 : game::HINT_COST_MS / 1000);
  screenNow = level.info->startImg ? Screen::StartImage : Screen::Level;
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
  level = game::Level{};
  screenNow = Screen::None;
  p->gameStarted = 0;
}

int runGame(Surface* screen) {
  // Without a level (before the first one, or after one could not be
  // started again) there is nothing to draw or run.
  if (!level.info) return STATEPLAY;
  switch (screenNow) {
    case Screen::Level: return runLevel(screen);
    case Screen::StartImage:
    case Screen::StopImage: return runStartStopImage(screen);
    case Screen::None: break;
  }
  return STATEPLAY;
}

void drawUi(Surface* screen) {
  player_t* p = player();
  char buf[32];
  std::snprintf(buf, sizeof buf, "Level %i", levelDisplayNumber(p->level));
  txtWriteCenter(screen, 2, buf, 47, 64);
  txtWriteCenter(screen, 2, "Time:", 47, 84);
  // Relaxed play has no clock to run out: the time spent counts up instead.
  int t = !level.info ? 0 : level.relaxed ? level.playedMs : level.clockMs;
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

int gameRefusedShakeFrames() { return refusedShake.framesLeft; }
