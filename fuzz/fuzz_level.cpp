// SPDX-License-Identifier: GPL-3.0-or-later
// The level file: header and data block read from the same bytes, as the
// game reads them. A level that reads must write and read back the same,
// and write the same text again.
#include "core/board.h"
#include "core/levels.h"
#include "core/teleport.h"
#include "fuzz_util.h"

#include <optional>
#include <sstream>

FUZZ_QUIET_INIT

namespace {

// The writer has no way to say "absent" for most texts: it writes an empty
// value, which reads back as present and empty.
std::string text(const std::optional<std::string>& v) { return v.value_or(""); }

std::string describe(const levelInfo_t& li, const playField& pf) {
  std::ostringstream s;
  s << text(li.author) << '|' << text(li.levelName) << '|' << text(li.tileFile) << '|'
    << text(li.bgFile) << '|' << text(li.soundDir) << '|' << li.musicFile.has_value() << text(li.musicFile)
    << '|' << li.fontName << '|' << li.cursorName << '|' << li.startImg.has_value() << text(li.startImg)
    << '|' << li.stopImg.has_value() << text(li.stopImg) << '|' << li.seconds << '|';
  for (listItem* it = li.teleList->next; it; it = it->next) {
    const telePort_t* t = listData<telePort_t>(it);
    s << t->sx << ',' << t->sy << ':' << t->dx << ',' << t->dy << ';';
  }
  for (int y = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x) s << (pf.board[x][y] ? pf.board[x][y]->type : 0) << ',';
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = fuzzText(data, size);
  LevelInfoPtr li(levelInfoFromText(in, "fuzz.tvl"));
  playField pf;
  const int loaded = loadFieldFromText(&pf, in, "fuzz.tvl");
  // Both readers agree on whether there is a data block at all.
  if (!li && loaded) fuzzFail("board loaded from a file whose header has no [data]");
  if (!li || !loaded) return 0;

  pf.levelInfo = li.get();
  const std::string written = levelFileText(&pf);
  LevelInfoPtr back(levelInfoFromText(written, "fuzz.tvl"));
  playField pf2;
  if (!back || !loadFieldFromText(&pf2, written, "fuzz.tvl")) fuzzFail("a written level does not read back");
  pf2.levelInfo = back.get();
  if (describe(*li, pf) != describe(*back, pf2)) fuzzFail("a written level reads back different");
  if (levelFileText(&pf2) != written) fuzzFail("a level read back writes a different text");
  pf.levelInfo = pf2.levelInfo = nullptr;
  return 0;
}
