// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/hstable.h"

#include "gfx/text.h"
#include "io/pack.h"
#include "io/stats.h"

void statsDrawHs(Surface* screen) {
  txtWriteCenter(screen, 1, "Highscores!", 160, 15);
  if (packInfoType* cp = packState()->cp) txtWriteCenter(screen, 0, cp->name, 160, 40);
  // The score column starts one further right than it used to: a space now
  // parts it from a ten-letter name.
  txtWriteCenter(screen, 0, "L Name       Score Time  Move Combo", 160, 70);
  txtWriteCenter(screen, 0, "+-+---------+------+-----+----+----", 160, 80);
  if (!stats()->packHsTable) return;
  int y = 90;
  for (listItem* it = stats()->packHsTable->next; it; it = it->next, y += 12)
    txtWriteCenter(screen, 0, statsHsLine(*listData<hsEntry_t>(it)), 160, y);
}
