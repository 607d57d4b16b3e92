// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/playtool.h"

#include <cstdio>

#include "ui/game.h"
#include "ui/menu.h"
#include "io/player.h"
#include "core/list.h"
#include "io/pack.h"
#include "platform/states.h"

namespace {
// A level of a registered pack ("<...>/packs/DIR/levels/levelN.tvl") plays in
// its own pack's theme and books into its pack, whatever pack the settings
// chose; any other file keeps the current pack.
void selectPackOf(const std::string& file) {
  const std::size_t lv = file.rfind("/levels/");
  if (lv == std::string::npos || lv == 0) return;
  const std::size_t slash = file.rfind('/', lv - 1);
  const std::string dir = file.substr(slash == std::string::npos ? 0 : slash + 1,
                                      lv - (slash == std::string::npos ? 0 : slash + 1));
  const packStateType* ps = packState();
  if (!ps->packs || dir.empty()) return;
  for (listItem* it = ps->packs->next; it; it = it->next) {
    const std::string& path = listData<packInfoType>(it)->path;
    const std::size_t cut = path.rfind('/');
    if (path.substr(cut == std::string::npos ? 0 : cut + 1) == dir) {
      if (ps->cp != listData<packInfoType>(it)) packSetByPath(path);
      return;
    }
  }
}
}  // namespace

int playToolStart(const std::string& file, int campaignLevel, int lives) {
  selectPackOf(file);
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
