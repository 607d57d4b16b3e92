// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor in-process, frame by frame with real button events: the
// kind cycle, putting and deleting bricks and teleports on its real board,
// the cursor at the board's edges, saving, leaving, and what it shows.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/board.h"
#include "support/ingame_fixture.h"
#include "platform/input.h"
#include "platform/notice.h"
#include "ui/leveleditor.h"
#include "ui/editorprops.h"
#include "core/levels.h"
#include "io/levels_list.h"
#include "core/list.h"
#include "io/pack.h"
#include "gfx/particle.h"
#include "platform/states.h"
#include "io/stats.h"
#include "support/tavrick_run.h"
#include "core/teleport.h"
#include "gfx/text.h"
#include "platform/ticks.h"
#include "io/userfiles.h"

namespace {

// A level in the written form with two bricks, a wall pair and one teleport.
const std::string kLevel =
    "#Author of level\nauthor=Maker\n\n#Name of the level\nlevelname=Two = one\n\n"
    "#Seconds to complete level\nseconds=90\n\nboard=board\ntileset=tiles\nsounddir=snd\n"
    "music=none\ncharmap=charmap\ncursor=cursor.png\nstartimage=none\nstopimage=none\n\n"
    "#Teleports\nteleport=1,2:3,4\n\n#The level-data block\n[data]\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000000000000000000\n"
    "0000000003000003000000\n"
    "0016160000000000000000\n"
    "0000000000000000000000\n";

class Editor : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    if (HasFatalFailure()) return;
    makeUserLevelList();
    resetBtnAll();
  }
  void TearDown() override {
    editorCleanUp();
    InGameTest::TearDown();
  }

  // Opens kLevel (or text) from the scratch directory and shows one frame.
  void open(const std::string& text = kLevel, const std::string& name = "mine.tvl") {
    dir_.write(name, text);
    editorLoad(name);
    ASSERT_EQ(editorState()->loaded, 1);
    ASSERT_EQ(frame(), STATEEDIT);
  }

  // One frame as the main loop runs it, with these hardware buttons pressed
  // in it (and released before the next).
  int frame(std::vector<int> press = {}) {
    for (int b : press) pushButton(b, true);
    frameStart();
    runControls();
    int state = runEditor(screen_);
    ticksAdvance(FRAME_MS);
    for (int b : press) pushButton(b, false);
    return state;
  }
  // A press, then frames enough for the cursor to glide onto its new cell.
  int tap(int hw) {
    int st = frame({hw});
    for (int i = 0; i < 6 && st == STATEEDIT; ++i) st = frame();
    return st;
  }
  void moveTo(int x, int y) {
    editorState_t* ed = editorState();
    while (ed->cur.x < x) tap(BTN_RIGHT);
    while (ed->cur.x > x) tap(BTN_LEFT);
    while (ed->cur.y < y) tap(BTN_DOWN);
    while (ed->cur.y > y) tap(BTN_UP);
    ASSERT_EQ(ed->cur.x, x);
    ASSERT_EQ(ed->cur.y, y);
  }
  void select(int kind) {
    while (editorState()->selBrick != kind) frame({BTN_B});
  }
  // Every pixel the game's font draws for txt at (x, y) (centred on x unless
  // asked otherwise) shows in that colour on the screen.
  ::testing::AssertionResult textAt(int font, const std::string& txt, int x, int y,
                                    bool centred = true) {
    constexpr uint16_t SENTINEL = 0xF81F;
    SurfacePtr ref = makeSurface(320, 240);
    fillRect(ref.get(), nullptr, SENTINEL);
    if (centred)
      txtWriteCenter(ref.get(), font, txt, x, y);
    else
      txtWrite(ref.get(), font, txt, x, y);
    int drawn = 0, wrong = 0;
    for (int py = 0; py < 240; ++py)
      for (int px = 0; px < 320; ++px) {
        uint16_t want = pixel(ref.get(), px, py);
        if (want == SENTINEL) continue;
        ++drawn;
        wrong += pixel(screen_, px, py) != want;
      }
    if (drawn == 0) return ::testing::AssertionFailure() << "'" << txt << "' draws nothing";
    if (wrong > 0)
      return ::testing::AssertionFailure() << "'" << txt << "': " << wrong << " of " << drawn
                                           << " pixels differ";
    return ::testing::AssertionSuccess();
  }
  static uint16_t pixel(Surface* s, int x, int y) {
    return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 2);
  }
  static int typeAt(int x, int y) {
    brickType* b = editorState()->pf.board[x][y];
    return b ? b->type : 0;
  }
  static std::vector<std::string> teleports() {
    std::vector<std::string> out;
    listItem* l = editorState()->pf.levelInfo->teleList;
    for (listItem* it = l->next; it; it = it->next) {
      telePort_t* t = listData<telePort_t>(it);
      out.push_back(std::to_string(t->sx) + "," + std::to_string(t->sy) + ":" +
                    std::to_string(t->dx) + "," + std::to_string(t->dy));
    }
    return out;
  }

};

}  // namespace

TEST_F(Editor, KindCycleSkipsTheReservedCodeAndWrapsThroughTheTeleportTool) {
  open();
  struct Step {
    int hw;
    int kind;
  } steps[] = {{BTN_A, 18}, {BTN_A, 16}, {BTN_B, 18}, {BTN_B, 1}, {BTN_B, 2}, {BTN_A, 1}};
  for (const Step& s : steps) {
    frame({s.hw});
    EXPECT_EQ(editorState()->selBrick, s.kind);
  }
  // Sixteen steps forward from 1 reach the teleport tool, never 17.
  for (int i = 0; i < 16; ++i) {
    frame({BTN_B});
    EXPECT_NE(editorState()->selBrick, RESERVED);
  }
  EXPECT_EQ(editorState()->selBrick, EDITOR_TELEPORT_TOOL);
  frame({BTN_B});
  EXPECT_EQ(editorState()->selBrick, 1);
}

TEST_F(Editor, CursorStopsAtEveryEdgeOfTheBoard) {
  open();
  editorState_t* ed = editorState();
  for (int i = 0; i < 8; ++i) tap(BTN_LEFT);
  for (int i = 0; i < 8; ++i) tap(BTN_UP);
  EXPECT_EQ(ed->cur.x, 0);
  EXPECT_EQ(ed->cur.y, 0);
  EXPECT_EQ(ed->cur.px, cellPx(0) - 4);
  EXPECT_EQ(ed->cur.py, cellPy(0) - 4);
  for (int i = 0; i < 13; ++i) tap(BTN_RIGHT);
  for (int i = 0; i < 13; ++i) tap(BTN_DOWN);
  EXPECT_EQ(ed->cur.x, 10);
  EXPECT_EQ(ed->cur.y, 10);
  EXPECT_EQ(ed->cur.dx, 10);
  EXPECT_EQ(ed->cur.dy, 10);
}

TEST_F(Editor, PutFillsOnlyEmptyCellsAndEveryPutMarksTheLevelChanged) {
  open();
  editorState_t* ed = editorState();
  EXPECT_EQ(ed->changed, 0);
  select(7);
  moveTo(4, 6);
  frame({BTN_X});
  ASSERT_EQ(typeAt(4, 6), 7);
  brickType* b = ed->pf.board[4][6];
  EXPECT_EQ(b->pxx, cellPx(4));
  EXPECT_EQ(b->pxy, cellPy(6));
  EXPECT_EQ(b->sx, 4);
  EXPECT_EQ(b->sy, 6);
  EXPECT_EQ(ed->changed, 1);

  // On an occupied cell the board stays as it was, the mark still comes.
  ASSERT_EQ(editorSave(), 1);
  EXPECT_EQ(ed->changed, 0);
  select(2);
  frame({BTN_X});
  EXPECT_EQ(typeAt(4, 6), 7);
  EXPECT_EQ(ed->pf.board[4][6], b);
  EXPECT_EQ(ed->changed, 1);
}

TEST_F(Editor, WallsTakeTheirShapesFromNeighboursAsTheyArePutAndDeleted) {
  open();
  editorState_t* ed = editorState();
  // The level's wall pair at (1,9) and (2,9): each knows the other.
  const int pairLeft = ed->pf.board[1][9]->wall;
  select(STDWALL);
  moveTo(1, 8);
  frame({BTN_X});
  ASSERT_EQ(typeAt(1, 8), STDWALL);
  EXPECT_NE(ed->pf.board[1][9]->wall, pairLeft) << "the wall below did not see its new neighbour";
  const int withTop = ed->pf.board[1][9]->wall;
  frame({BTN_Y});
  EXPECT_EQ(typeAt(1, 8), 0);
  EXPECT_EQ(ed->pf.board[1][9]->wall, pairLeft);
  EXPECT_NE(withTop, pairLeft);
  EXPECT_EQ(ed->changed, 1);
}

TEST_F(Editor, TeleportNeedsTwoPutsOnEmptyCells) {
  open();
  editorState_t* ed = editorState();
  frame({BTN_A});
  ASSERT_EQ(ed->selBrick, EDITOR_TELEPORT_TOOL);
  // A brick in the way: neither source nor brick.
  moveTo(4, 8);
  frame({BTN_X});
  EXPECT_EQ(ed->teleState, 0);
  EXPECT_EQ(typeAt(4, 8), 3);

  moveTo(6, 2);
  frame({BTN_X});
  EXPECT_EQ(ed->teleState, 1);
  EXPECT_EQ(ed->teleSrcPos[0], 6);
  EXPECT_EQ(ed->teleSrcPos[1], 2);
  EXPECT_EQ(teleports(), std::vector<std::string>({"1,2:3,4"}));
  EXPECT_TRUE(textAt(0, "Now put", 44, 176));

  moveTo(9, 5);
  frame({BTN_X});
  EXPECT_EQ(ed->teleState, 0);
  EXPECT_EQ(teleports(), std::vector<std::string>({"1,2:3,4", "6,2:9,5"}));
  EXPECT_EQ(typeAt(6, 2), 0);
  EXPECT_EQ(typeAt(9, 5), 0);
  EXPECT_FALSE(textAt(0, "Now put", 44, 176));
}

TEST_F(Editor, DeletingOnATeleportSourceRemovesItAndMarksTheLevelChanged) {
  open();
  editorState_t* ed = editorState();
  // Deleting on an empty cell without a teleport changes nothing.
  moveTo(1, 4);
  frame({BTN_Y});
  EXPECT_EQ(ed->changed, 0);
  moveTo(1, 2);
  frame({BTN_Y});
  EXPECT_TRUE(teleports().empty());
  EXPECT_EQ(ed->changed, 1);
  EXPECT_EQ(frame({BTN_HELP1}), STATEEDIT) << "a removed teleport must not be lost on exit";
}

TEST_F(Editor, SaveWritesTheLevelFileFormAndListsTheLevelOnce) {
  open();
  const std::string out = getUserLevelDir() + "/level0.tvl";
  editorFileName(out);
  select(10);
  moveTo(0, 0);
  frame({BTN_X});
  ASSERT_EQ(frame({BTN_HELP2}), STATEEDIT);
  std::string want = kLevel;
  want.replace(want.find("[data]\n") + 7, 2, "10");
  EXPECT_EQ(dir_.read(out), want);
  EXPECT_EQ(editorState()->changed, 0);
  ASSERT_EQ(getNumUserLevels(), 1);
  EXPECT_EQ(userLevelFile(0).value_or(""), out);
  // Saved again: still one entry.
  frame({BTN_X});
  frame({BTN_HELP2});
  EXPECT_EQ(getNumUserLevels(), 1);

  // Read back by the game's own readers: the same board and teleports.
  LevelInfoPtr li(mkLevelInfo(out));
  ASSERT_TRUE(li);
  EXPECT_EQ(li->levelName.value_or(""), "Two = one");
  EXPECT_EQ(li->seconds, 90);
  playField back;
  ASSERT_EQ(loadField(&back, out), 1);
  for (int y = 0; y < BOARD_SIZE; ++y)
    for (int x = 0; x < BOARD_SIZE; ++x) {
      int t = back.board[x][y] ? back.board[x][y]->type : 0;
      EXPECT_EQ(t, typeAt(x, y)) << x << "," << y;
    }
}

TEST_F(Editor, ASaveThatCannotBeWrittenKeepsTheLevelUnsaved) {
  open();
  editorFileName(dir_.path("no/such/dir/level0.tvl"));
  frame({BTN_X});
  testing::internal::CaptureStdout();
  frame({BTN_HELP2});
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Couldn't write"), std::string::npos) << out;
  EXPECT_EQ(editorState()->changed, 1);
  EXPECT_EQ(getNumUserLevels(), 0);
  EXPECT_FALSE(dir_.exists("no"));
}

TEST_F(Editor, ExitAsksOnceWhileUnsavedAndLeavesAtOnceWhenSaved) {
  struct Case {
    const char* name;
    bool saveFirst;
    std::vector<int> presses;  // pressed one per frame
    std::vector<int> states;   // runEditor's answer to each
  } cases[] = {
      {"unsaved", false, {BTN_HELP1, BTN_HELP1}, {STATEEDIT, STATEMENU}},
      {"put between", false, {BTN_HELP1, BTN_X, BTN_HELP1, BTN_HELP1}, {STATEEDIT, STATEEDIT, STATEEDIT, STATEMENU}},
      {"saved", true, {BTN_HELP1}, {STATEMENU}},
      {"saved in the warning", false, {BTN_HELP1, BTN_HELP2, BTN_HELP1}, {STATEEDIT, STATEEDIT, STATEMENU}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    editorFileName(getUserLevelDir() + "/level0.tvl");
    if (c.saveFirst) frame({BTN_HELP2});
    for (size_t i = 0; i < c.presses.size(); ++i) {
      int st = frame({c.presses[i]});
      EXPECT_EQ(st, c.states[i]) << "press " << i;
      if (st == STATEEDIT && c.presses[i] == BTN_HELP1) {
        EXPECT_EQ(editorState()->changed, 2);
      }
    }
    EXPECT_EQ(editorState()->loaded, 0);
    EXPECT_EQ(editorState()->pf.levelInfo, nullptr);
    EXPECT_EQ(editorState()->pf.board[4][8], nullptr);
  }
}

TEST_F(Editor, ScreenShowsStatusWarningNameAndPalette) {
  open();
  const std::string name = getUserLevelDir() + "/level3.tvl";
  editorFileName(name);
  frame();
  // The keys with the keyboard's names beside the handheld's, on a clean
  // panel, a glyph's height apart.
  for (auto [text, y] : {std::pair{"X  Put", 76}, {"L  Props", 100}, {"R  Check", 112},
                         {"Help2/Tab", 124}, {"Help1/Esc", 148}})
    EXPECT_TRUE(textAt(0, text, 3, y, false)) << text;
  EXPECT_TRUE(textAt(0, "Not saved", 45, 210));
  EXPECT_TRUE(textAt(0, name, 160, 230));
  EXPECT_TRUE(textAt(0, "<A", 8, 24, false));
  EXPECT_TRUE(textAt(0, "Brick 1", 44, 46));
  EXPECT_FALSE(textAt(1, "Not Saved!", 160, 98));
  frame({BTN_HELP1});
  EXPECT_TRUE(textAt(1, "Not Saved!", 160, 98));
  EXPECT_TRUE(textAt(0, "Press Help1 to exit without saving.", 160, 122));
  EXPECT_TRUE(textAt(0, "Press Help2 to save the level.", 160, 134));
  frame({BTN_HELP2});
  EXPECT_TRUE(textAt(0, "Saved", 45, 210));
  EXPECT_FALSE(textAt(1, "Not Saved!", 160, 98));
}

TEST_F(Editor, AMissingFileOpensEmptyAndABrokenOneIsNeverSavedOver) {
  // Missing: the empty template, not on disk yet.
  editorLoad(getUserLevelDir() + "/level0.tvl");
  ASSERT_EQ(editorState()->loaded, 1);
  EXPECT_EQ(editorState()->changed, 1);
  EXPECT_EQ(editorState()->pf.levelInfo->levelName.value_or(""), "New level");
  EXPECT_EQ(frame({BTN_HELP1}), STATEEDIT);
  editorCleanUp();

  // Present but no level: refused; the first frame goes back to the menu.
  const std::vector<std::string> broken = {
      "author=x\nno data line\n",
      "[data]\n000000000000000000000000\n",  // a twelfth cell
  };
  for (const std::string& text : broken) {
    dir_.write("broken.tvl", text);
    testing::internal::CaptureStdout();
    editorLoad("broken.tvl");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Couldn't open level 'broken.tvl'"), std::string::npos) << out;
    EXPECT_EQ(editorState()->loaded, 0);
    EXPECT_EQ(frame({BTN_HELP2}), STATEMENU);
    EXPECT_EQ(dir_.read("broken.tvl"), text);
  }
}

// With user levels 0, 1 and 3, new levels take 2 and then 4: level 3 is
// never written over, whether a level is created, cloned or named by hand.
TEST_F(Editor, NewLevelsSkipTheNumbersThatAreTaken) {
  const std::string dir = getUserLevelDir();
  for (int i : {0, 1, 3}) dir_.write(dir + "/level" + std::to_string(i) + ".tvl", kLevel);
  makeUserLevelList();
  ASSERT_EQ(getNumUserLevels(), 2);
  for (const char* want : {"/level2.tvl", "/level4.tvl"}) {
    SCOPED_TRACE(want);
    editorLoad("data/empty.tvl");
    editorFileName(nextFreeUserLevelFile());
    EXPECT_EQ(editorState()->fileName, dir + want);
    EXPECT_EQ(frame({BTN_HELP2}), STATEEDIT);
    EXPECT_EQ(editorState()->changed, 0);
    EXPECT_TRUE(dir_.exists(editorState()->fileName));
    editorCleanUp();
  }
  // A new level handed a taken name moves on rather than replace it.
  editorLoad("data/empty.tvl");
  editorFileName(dir + "/level3.tvl");
  frame({BTN_HELP2});
  EXPECT_EQ(editorState()->fileName, dir + "/level5.tvl");
  EXPECT_EQ(dir_.read(dir + "/level3.tvl"), kLevel);
  EXPECT_EQ(getNumUserLevels(), 5);
}

TEST_F(Editor, TheSelectedObjectIsNamed) {
  open();
  struct Step {
    int kind;
    const char* name;
  } steps[] = {{2, "Brick 2"},       {11, "Lift"},  {12, "Platform"}, {13, "One-way"},
               {14, "One-way"},      {15, "Glue"},  {16, "Wall"},     {EDITOR_TELEPORT_TOOL, "Teleport"}};
  for (const Step& st : steps) {
    while (editorState()->selBrick != st.kind) frame({BTN_B});
    EXPECT_TRUE(textAt(0, st.name, 44, 46)) << st.kind;
  }
  EXPECT_EQ(editorObjectName(ONEWAYRIGHT), "One-way right");
}

TEST_F(Editor, PropertiesPageChangesNameTimeAndSongAndTheSaveKeepsThem) {
  open();
  editorState_t* ed = editorState();
  frame({BTN_L});
  ASSERT_TRUE(editorPropsOpen());
  frame();
  EXPECT_TRUE(textAt(1, "Properties", 160, 38));
  // Name: type at its end; up turns the new letter from the blank to 'A', twice to 'B'.
  frame({BTN_B});
  frame({BTN_UP});
  frame({BTN_UP});
  frame({BTN_B});
  EXPECT_EQ(ed->pf.levelInfo->levelName.value_or(""), "Two = oneB");
  // Time: two rows down, 90 s up by two steps of 5.
  frame({BTN_DOWN});
  frame({BTN_DOWN});
  frame({BTN_RIGHT});
  frame({BTN_RIGHT});
  EXPECT_EQ(ed->pf.levelInfo->seconds, 100);
  EXPECT_TRUE(textAt(0, "1:40", 110, 102, false));
  // Song: from none to the first song a pack has.
  frame({BTN_DOWN});
  frame({BTN_RIGHT});
  EXPECT_EQ(ed->pf.levelInfo->musicFile.value_or("none"), "song1.ogg");
  EXPECT_EQ(ed->changed, 1);
  frame({BTN_L});
  EXPECT_FALSE(editorPropsOpen());

  frame({BTN_HELP2});
  LevelInfoPtr back(mkLevelInfo(ed->fileName));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->levelName.value_or(""), "Two = oneB");
  EXPECT_EQ(back->seconds, 100);
  EXPECT_EQ(back->musicFile.value_or(""), "song1.ogg");
}

// The song row offers the songs of the pack being edited, and only those: a
// Machines level naming the default pack's song1.ogg would play a tune of
// another theme.
TEST_F(Editor, SongChoiceListsThePackBeingEditedsOwnSongs) {
  struct Case {
    const char* pack;
    std::vector<std::string> songs;
  } cases[] = {
      {DEFAULT_PACK_DIR, {"song1.ogg", "song2.ogg", "song3.ogg"}},
      {"packs/010_machines", {"works1.ogg", "works2.ogg", "works3.ogg"}},
      {"packs/020_portals", {"gates1.ogg", "gates2.ogg", "gates3.ogg"}},
      {"packs/030_junctions", {"line1.ogg", "line2.ogg", "line3.ogg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    packSetByPath(c.pack);
    ASSERT_EQ(packState()->cp->path, c.pack);
    open();
    editorState_t* ed = editorState();
    frame({BTN_L});
    ASSERT_TRUE(editorPropsOpen());
    for (int i = 0; i < PROP_SONG; ++i) frame({BTN_DOWN});
    // Right walks the whole list once, back to "none".
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
      frame({BTN_RIGHT});
      if (!ed->pf.levelInfo->musicFile) break;
      seen.push_back(*ed->pf.levelInfo->musicFile);
    }
    EXPECT_EQ(seen, c.songs);
    frame({BTN_L});
    editorCleanUp();
  }
  packSetByPath(DEFAULT_PACK_DIR);
}

TEST_F(Editor, CheckTellsSolvableFromUnsolvable) {
  struct Case {
    const char* row8;
    const char* row9;
    const char* says;
  } cases[] = {
      // Two of a kind with a gap between them on a floor: each goes one cell.
      {"0000000003000003000000", "0000161616161616160000", "Solvable in 2 pushes"},
      // Each boxed in by walls: neither can ever move.
      {"0016031600160316000000", "0016161616161616000000", "No solution"},
  };
  for (const Case& c : cases) {
    std::string level = kLevel;
    level.replace(level.find("0000000003000003000000"), 22, c.row8);
    level.replace(level.find("0016160000000000000000"), 22, c.row9);
    open(level);
    frame({BTN_R});
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_FALSE(editorCheckLines().empty()) << c.row8;
    EXPECT_EQ(editorCheckLines()[0], c.says) << c.row8;
    editorCleanUp();
  }
}
