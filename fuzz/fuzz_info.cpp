// SPDX-License-Identifier: GPL-3.0-or-later
// A pack's info.ini with its music playlist. There is no writer; the
// reader must only never fail, and keep what it promises.
#include "fuzz_util.h"
#include "io/pack.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = fuzzText(data, size);
  packInfoType p;
  std::vector<playListItem> playList;
  packInfoFromText(in, "packs/fuzz", p, playList);
  if (p.name.empty() && in.find("packname=") == std::string::npos) fuzzFail("a pack without a name");
  if (!p.author.empty() && p.author.compare(0, 3, "By ") != 0) fuzzFail("an author without its 'By '");
  if (!p.comment.empty() && p.comment[0] != '-') fuzzFail("a comment without its '-'");
  for (const playListItem& e : playList)
    if (e.song.find('\n') != std::string::npos) fuzzFail("a song name holding a line end");
  if (playList.size() > in.size() / 4 + 1) fuzzFail("more playlist entries than lines");
  return 0;
}
