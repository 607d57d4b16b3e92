// SPDX-License-Identifier: GPL-3.0-or-later
// A level from the input, then a few hundred frames of play steered by the
// bytes after its data block: the cursor moves, grabs and pushes as the
// game's controls make it, and the rules run as in the game. After every
// frame each object must be in exactly one place. The rules' own compares
// are not traced for the fuzzer (fuzz/CMakeLists.txt): the board is steered
// by the bytes, not matched against them, and tracing made a run of a few
// hundred frames three times slower.
#include "core/board.h"
#include "core/cursor.h"
#include "core/levels.h"
#include "fuzz_util.h"

#include <algorithm>
#include <vector>
#include <sstream>

FUZZ_QUIET_INIT

namespace {

constexpr int MAX_FRAMES = 400;

// Where the data block ends: after the 11th line feed that follows the
// "[data]" line. What comes after is never read by the game.
size_t afterBlock(const std::string& in) {
  std::istringstream s(in);
  std::string line;
  while (levelReadLine(s, line))
    if (line == "[data]") break;
  std::streamoff at = s.tellg();
  if (at < 0) return in.size();
  size_t p = static_cast<size_t>(at);
  for (int rows = 0; p < in.size() && rows < BOARD_SIZE; ++p)
    if (in[p] == '\n') ++rows;
  return p;
}

void checkPlaces(playField& pf) {
  // Reused from frame to frame: this runs hundreds of times an input.
  static std::vector<brickType*> seen;
  seen.clear();
  for (int x = 0; x < BOARD_SIZE; ++x)
    for (int y = 0; y < BOARD_SIZE; ++y) {
      brickType* b = pf.board[x][y];
      if (!b || b == pf.blocker) continue;
      seen.push_back(b);
      if (b->sx != x || b->sy != y) fuzzFail("an object rests where it does not think it is");
    }
  for (listItem* l : {pf.movingList, pf.removeList})
    for (listItem* it = l->next; it; it = it->next) {
      brickType* b = listData<brickType>(it);
      seen.push_back(b);
      if (!onBoard(b->sx, b->sy) || !onBoard(b->dx, b->dy)) fuzzFail("an object left the board");
    }
  std::sort(seen.begin(), seen.end());
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) fuzzFail("an object is in two places");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = fuzzText(data, size);
  LevelInfoPtr li(levelInfoFromText(in, "fuzz.tvl"));
  playField pf;
  if (!li || !loadFieldFromText(&pf, in, "fuzz.tvl")) return 0;
  pf.levelInfo = li.get();
  cursorType cur;
  initCursor(&cur);

  int frames = 0;
  bool over = false;  // won or stuck: the game ends the level there
  auto frame = [&]() {
    updateCursor(&cur);
    simField(&pf, &cur);
    const int r = doRules(&pf);
    checkPlaces(pf);
    over = r == RULES_CLEARED || r == RULES_UNSOLVABLE;
    ++frames;
  };
  for (size_t i = afterBlock(in); i < in.size() && frames < MAX_FRAMES && !over; ++i) {
    const unsigned b = static_cast<unsigned char>(in[i]);
    switch (b >> 6) {
      case 0: {  // let go and steer the cursor
        static const int dirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        cur.lock = 0;
        moveCursor(&cur, dirs[b & 3][0], dirs[b & 3][1], (b >> 2) & 1);
        break;
      }
      case 1:    // grab what is under the cursor
      case 2: {  // and push it left or right
        brickType* br = cursorGrab(&pf, &cur, nullptr);
        if (br && (b >> 6) == 2) curMoveBrick(&pf, br, (b & 1) ? 1 : -1);
        break;
      }
      default:  // let go, and wait
        cur.lock = 0;
        for (unsigned n = b & 31; n > 0 && frames < MAX_FRAMES && !over; --n) frame();
        break;
    }
    if (frames < MAX_FRAMES && !over) frame();
  }
  pf.levelInfo = nullptr;
  return 0;
}
