#include "cli/playtool.h"

#include <cstdio>

#include "ui/game.h"
#include "ui/menu.h"
#include "io/player.h"
#include "platform/states.h"

int playToolStart(const std::string& file, int campaignLevel, int lives) {
  initPlayer();
  player_t* p = player();
  p->levelFile = file;
  if (campaignLevel >= 0) {
    p->level = campaignLevel;
    if (lives > 0) p->lives = lives;
    p->inEditor = 0;
  } else {
    p->level = 0;
    p->inEditor = 1;
  }
  if (!initGame()) {
    std::printf("Editor couldn't init game.\n");
    return 0;
  }
  return 1;
}

bool playToolLevelEnded(int stateAfterFrame) { return stateAfterFrame != STATEPLAY; }

int playToolFinish(bool levelEnded) {
  const player_t* p = player();
  const GameOutcome o = levelEnded ? gameOutcome() : GAME_UNDECIDED;
  const char* name = "unfinished";
  int status = 4;
  // A won level's time has been booked; otherwise it is what was played.
  int seconds = p->playedMs / 1000;
  switch (o) {
    case GAME_WON:
      name = "won";
      status = 0;
      seconds = p->hsEntry.time;
      break;
    case GAME_TIMEOUT:
      name = "timeout";
      status = 1;
      break;
    case GAME_UNSOLVABLE:
      name = "unsolvable";
      status = 1;
      break;
    case GAME_UNDECIDED:
      break;
  }
  // What the level left behind for the menus, for checking campaign runs.
  std::printf("after the level: lives=%i menu=%i\n", p->lives, getMenuState());
  std::printf("result: %s score=%i time=%i moves=%i combos=%i\n", name, p->hsEntry.score, seconds,
              p->hsEntry.moves, p->hsEntry.combos);
  std::fflush(stdout);
  return status;
}
