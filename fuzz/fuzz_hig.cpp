// SPDX-License-Identifier: GPL-3.0-or-later
// A pack's high-score file (.hig), for a pack of as many levels as the first
// input byte says (up to 63: more only makes each run slower): whatever it
// gives must save and load back the same.
#include "core/list.h"
#include "fuzz_util.h"
#include "io/stats.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int numLevels = data[0] & 63;
  const std::string in = fuzzText(data + 1, size - 1);
  statsReset(numLevels, "fuzz.hig");
  statsRead(in);
  stats_t* st = stats();
  if (listSize(st->levelStats) != numLevels) fuzzFail("the level entries do not match the pack");
  if (listSize(st->packHsTable) > HS_TABLE_SIZE) fuzzFail("more high scores than the table holds");
  int i = 0;
  for (listItem* it = st->levelStats->next; it; it = it->next, ++i)
    if (listData<hsEntry_t>(it)->levelNum != i) fuzzFail("a level entry in the wrong place");
  const std::string saved = statsBytes();
  statsReset(numLevels, "fuzz.hig");
  statsRead(saved);
  if (statsBytes() != saved) fuzzFail("a saved file loads back different");
  for (listItem* it = st->packHsTable->next; it; it = it->next) statsHsLine(*listData<hsEntry_t>(it));
  statsReset(0, "");
  return 0;
}
