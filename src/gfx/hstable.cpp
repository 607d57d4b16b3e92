// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/hstable.h"

#include "gfx/text.h"
#include "io/pack.h"
#include "io/stats.h"

void statsDrawHs(Surface* screen) {
  txtWriteCenter(screen, 1, "Highscores!", 160, 15);
  if (packInfoType* cp = packState()->cp) txtWriteCenter(screen, 0, cp->name.substr(0, 33), 160, 44);
  // Every line is as wide as the heading, so one left edge holds the columns.
  const std::string head = statsHsHeader();
  const int x = 160 - static_cast<int>(head.size()) * getCharSize(0)[0] / 2;
  txtWrite(screen, 0, head, x, 68);
  std::string rule(head.size(), '-');
  txtWrite(screen, 0, rule, x, 80);
  if (!stats()->packHsTable) return;
  int y = 92;
  for (listItem* it = stats()->packHsTable->next; it; it = it->next, y += 12)
    txtWrite(screen, 0, statsHsLine(*listData<hsEntry_t>(it)), x, y);
}
