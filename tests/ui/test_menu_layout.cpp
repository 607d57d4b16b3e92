// SPDX-License-Identifier: GPL-3.0-or-later
// The menus as a player reads them: every screen of every pack drawn in this
// process with the text boxes recorded, and no text running into another or
// off the screen; the chosen row marked in every frame, not only when the
// blink shows it.
#include "support/ingame_fixture.h"
#include "support/gfx_fixture.h"

#include "core/levels.h"
#include "gfx/menubar.h"
#include "gfx/packbox.h"
#include "gfx/stars.h"
#include "io/levels_list.h"
#include "io/player.h"
#include "io/settings.h"
#include "io/stats.h"
#include "ui/helpcard.h"
#include "ui/levelselector.h"
#include "ui/menu.h"
#include "ui/menu_internal.h"
#include "platform/notice.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {
class MenuLayout : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    if (HasFatalFailure()) return;
    initStars(screen_);
    initMenu(screen_);
    makeUserLevelList();
    resetBtnAll();
  }
  void TearDown() override {
    txtRecordBoxes(false);
    txtClearRecordedBoxes();
    InGameTest::TearDown();
  }
  // One frame as the main loop runs it.
  int frame() {
    const uint32_t begin = ticksNow();
    frameStart();
    runControls();
    const int st = runMenu(screen_);
    ticksWaitFrame(begin);
    return st;
  }
  // The boxes of the texts one frame of the screen draws, once the blink
  // shows what blinks (a screen that sets its cursor has done so by then).
  std::vector<txtBox> boxesOf(int state, void (*prepare)() = nullptr) {
    setMenu(state);
    if (prepare) prepare();
    frame();
    for (int i = 0; i < 30 && !menuBlinkOn(); ++i) frame();
    txtClearRecordedBoxes();
    txtRecordBoxes(true);
    frame();
    txtRecordBoxes(false);
    return txtRecordedBoxes();
  }
};

bool intersect(const txtBox& a, const txtBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const txtBox& b) {
  std::ostringstream s;
  s << '"' << b.text << "\" at (" << b.x << "," << b.y << ") " << b.w << "x" << b.h;
  return s.str();
}

// Texts drawn over another on purpose: the name entry's frame around the
// key under the cursor and the underline of its two buttons.
bool meantToOverlap(const txtBox& a, const txtBox& b) {
  auto decoration = [](const txtBox& t) { return t.text == "[_]" || t.text == " ____ " || t.text == " ____"; };
  return decoration(a) || decoration(b);
}

::testing::AssertionResult laidOut(const std::vector<txtBox>& boxes) {
  if (boxes.empty()) return ::testing::AssertionFailure() << "the screen drew no text";
  for (size_t i = 0; i < boxes.size(); ++i) {
    const txtBox& a = boxes[i];
    if (a.x < 0 || a.y < 0 || a.x + a.w > 320 || a.y + a.h > 240)
      return ::testing::AssertionFailure() << describe(a) << " leaves the screen";
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (intersect(a, boxes[j]) && !meantToOverlap(a, boxes[j]))
        return ::testing::AssertionFailure() << describe(a) << " runs into " << describe(boxes[j]);
  }
  return ::testing::AssertionSuccess();
}

// The level's picture and its frame are a box no text may touch either.
std::vector<txtBox> withPreview(std::vector<txtBox> boxes) {
  txtBox frame;
  frame.x = PREVIEW_X - 1;
  frame.y = PREVIEW_Y - 1;
  frame.w = frame.h = PREVIEW_SIZE + 2;
  frame.text = "(the preview)";
  boxes.push_back(frame);
  return boxes;
}

hsEntry_t result(const char* name, int level, int score) {
  hsEntry_t e{};
  hsSetName(e, name);
  e.levelNum = level;
  e.score = score;
  e.time = 5999;
  e.moves = 999;
  e.combos = 99;
  return e;
}
}  // namespace

TEST_F(MenuLayout, NoTextRunsIntoAnotherOrOffTheScreenOnAnyScreenOfAnyPack) {
  // The widest numbers a campaign plausibly reaches, in a full table.
  auto fillTable = [] {
    for (int i = 0; i < HS_TABLE_SIZE; ++i) {
      hsEntry_t* e = new hsEntry_t(result("WWWWWWWWWW", 29, 99999 - i));
      listAddData(stats()->packHsTable, e);
    }
  };
  // Levels of the player's own with names as long as the editor lets them be.
  for (int i = 0; i < 12; ++i) {
    std::string text = dir_.read("packs/000_tavrick/levels/level" + std::to_string(i) + ".tvl");
    const size_t at = text.find("levelname=");
    text.insert(at + 10, "A name far longer than any line ");
    dir_.write("editorlevels/level" + std::to_string(i) + ".tvl", text);
  }
  makeUserLevelList();
  ASSERT_GE(getNumUserLevels(), 12);

  const int packs = packState()->numPacks;
  ASSERT_GE(packs, 3);
  for (int pack = 0; pack < packs; ++pack) {
    packSet(pack);
    SCOPED_TRACE(packState()->cp->name);
    fillTable();
    struct Screen {
      const char* name;
      int state;
      void (*prepare)();
    } screens[] = {
        {"main menu", MENUMAIN, nullptr},
        {"pause menu", MENUMAIN, [] { player()->gameStarted = 1; }},
        {"options", MENUOPTIONS, nullptr},
        {"high scores", MENUHIGHSCORES, nullptr},
        {"help", MENUHELP, nullptr},
        {"about", MENUABOUT, nullptr},
        {"game over", MENUGAMEOVER, [] { player()->campStats.score = 120; }},
        {"level done", MENULEVELDONE, [] { player()->level = 0; }},
        {"pack done", MENUPACKDONE, nullptr},
        {"name entry", MENUENTERNAME, [] { setting()->playerName = "WWWWWWWWWW"; }},
        {"pack choice", MENUPACKS, nullptr},
        {"editor list", MENUEDITOR, [] { menuCore().menuPosY = 9; }},
        {"music", MENUMUSIC, nullptr},
    };
    for (const Screen& s : screens) {
      SCOPED_TRACE(s.name);
      EXPECT_TRUE(laidOut(boxesOf(s.state, s.prepare)));
      player()->gameStarted = 0;
    }
    // Every level of the pack, on the level choice and before it starts.
    stats()->progress = getNumLevels();
    for (int l = 0; l <= getNumLevels(); ++l) {
      SCOPED_TRACE("level " + std::to_string(l));
      boxesOf(MENUNEWGAME, nullptr);
      // The level choice opens at a level the test picks.
      menuCore().menuPosX = l;
      txtClearRecordedBoxes();
      txtRecordBoxes(true);
      frame();
      txtRecordBoxes(false);
      EXPECT_TRUE(laidOut(withPreview(txtRecordedBoxes()))) << "level choice";
      if (l == getNumLevels()) break;
      player()->level = l;
      EXPECT_TRUE(laidOut(withPreview(boxesOf(MENUSTARTLEVEL, nullptr)))) << "before the level";
    }
  }
}

// A pack box's texts keep a few pixels from its rim and clear of the icon,
// and no other text (the heading, "[More]") reaches into a box. The chosen
// box waves from a picture of its own; each pack is drawn unchosen once.
TEST_F(MenuLayout, PackBoxTextsKeepClearOfTheBoxEdges) {
  constexpr int MARGIN = 4;
  // More packs than the boxes shown, so "[More]" comes too: a packs
  // directory of the scratch's own, with the shipped packs and the default
  // one twice more under other names.
  const std::string shipped = dir_.path("packs");
  char* real = realpath(shipped.c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  const std::string src = real;
  std::free(real);
  ASSERT_EQ(unlink(shipped.c_str()), 0);
  ASSERT_EQ(mkdir(shipped.c_str(), 0755), 0);
  for (const char* d : {"000_tavrick", "010_machines", "020_portals"})
    ASSERT_EQ(symlink((src + "/" + d).c_str(), (shipped + "/" + d).c_str()), 0);
  for (const char* d : {"030_again", "040_again"})
    ASSERT_EQ(symlink((src + "/000_tavrick").c_str(), (shipped + "/" + d).c_str()), 0);
  packInit();
  const int packs = packState()->numPacks;
  ASSERT_GT(packs, PACKS_BOXES_SHOWN);
  int checked = 0;
  for (int chosen = 0; chosen < packs; ++chosen) {
    SCOPED_TRACE("chosen pack " + std::to_string(chosen));
    boxesOf(MENUPACKS, nullptr);
    menuCore().menuPosY = chosen;
    frame();
    txtClearRecordedBoxes();
    txtRecordBoxes(true);
    frame();
    txtRecordBoxes(false);
    const std::vector<txtBox> boxes = txtRecordedBoxes();
    EXPECT_TRUE(laidOut(boxes));
    const int first = std::clamp(chosen - 1, 0, packs - PACKS_BOXES_SHOWN);
    for (int i = 0; i < PACKS_BOXES_SHOWN; ++i) {
      const int bx = PACKS_BOX_X, by = PACKS_BOX_Y0 + PACKS_BOX_STEP * i;
      txtBox rim;
      rim.x = bx, rim.y = by, rim.w = PACKBOX_W, rim.h = PACKBOX_H;
      for (const txtBox& t : boxes) {
        if (!intersect(t, rim)) continue;
        ++checked;
        EXPECT_NE(first + i, chosen) << describe(t) << " drawn over the waving box";
        EXPECT_GE(t.x, bx + PACKBOX_ICON_X + PACK_ICON_SIZE + MARGIN) << describe(t) << " meets the icon";
        EXPECT_LE(t.x + t.w, bx + PACKBOX_W - MARGIN) << describe(t) << " meets the right edge";
        EXPECT_GE(t.y, by + MARGIN) << describe(t) << " meets the top edge";
        EXPECT_LE(t.y + t.h, by + PACKBOX_H - MARGIN) << describe(t) << " meets the bottom edge";
      }
    }
  }
  EXPECT_GT(checked, 0) << "no box text was looked at";
}

TEST_F(MenuLayout, TheChosenRowIsMarkedInEveryFrameOfTheBlink) {
  setMenu(MENUMAIN);
  frame();
  const uint16_t bar = mapRGB(MENUBAR_R, MENUBAR_G, MENUBAR_B);
  // Row 0, "New Game", is centred at y 50; a blink period is about 25 frames.
  const txtBox row = txtMeasure(0, "New Game", 160 - 4 * 9, 50);
  bool sawHidden = false, sawShown = false;
  for (int f = 0; f < 30; ++f) {
    frame();
    (menuBlinkOn() ? sawShown : sawHidden) = true;
    int marked = 0;
    for (int y = row.y; y < row.y + row.h; ++y)
      for (int x = row.x - MENUBAR_PAD_X; x < row.x + row.w + MENUBAR_PAD_X; ++x)
        marked += gfxtest::at(screen_, x, y) == bar;
    EXPECT_GT(marked, row.w) << "frame " << f << ": the chosen row has no bar";
  }
  EXPECT_TRUE(sawHidden && sawShown) << "the frames cover both phases of the blink";
}

TEST_F(MenuLayout, TheHelpCardNamesEveryKeyOfTheKeyMap) {
  const std::vector<helpCardRow_t> rows = helpCardRows();
  std::string card;
  for (const helpCardRow_t& r : rows) {
    card += r.action + "|" + r.handheld + "|";
    for (const std::string& l : r.pcLines) {
      EXPECT_LE(l.size(), HELP_PC_CHARS) << l;
      card += l + " ";
    }
    card += "\n";
  }
  for (int c = 0; c < CTRL_NUM; ++c)
    for (const std::string& key : inputKeyNames(c))
      EXPECT_NE(card.find(key), std::string::npos) << inputCtrlName(c) << "'s key " << key << "\n" << card;
  // Four arrows, the hint and undo, and the window's own keys.
  for (const char* must : {"Up", "Down", "Left", "Right", "Tab", "Undo", "Hint", "F11", "F12"})
    EXPECT_NE(card.find(must), std::string::npos) << must << "\n" << card;
}

// A prompt names the button as the handheld has it while the keys are the
// default ones (the letter keys match it), and the key the player gave it in
// desktop.ini (key.B=n) once that is the key to press.
TEST_F(MenuLayout, PromptsNameTheKeyTheKeyMapGivesAButton) {
  struct Name {
    int ctrl;
    const char* shown;
  };
  for (const Name& n : {Name{CTRL_B, "B"}, Name{CTRL_A, "A"}, Name{CTRL_HELP1, "Help1"}, Name{CTRL_HELP2, "Help2"}})
    EXPECT_EQ(inputPromptName(n.ctrl), n.shown) << "default keys";
  ASSERT_EQ(inputSetKey(CTRL_B, inputKeyByName("n")), CTRL_B);
  ASSERT_EQ(inputSetKey(CTRL_A, inputKeyByName("q")), CTRL_A);
  ASSERT_EQ(inputSetKey(CTRL_HELP1, inputKeyByName("f1")), CTRL_HELP1);
  for (const Name& n : {Name{CTRL_B, "N"}, Name{CTRL_A, "Q"}, Name{CTRL_HELP1, "F1"}, Name{CTRL_Y, "Y"}})
    EXPECT_EQ(inputPromptName(n.ctrl), n.shown) << "keys of desktop.ini";

  struct Case {
    const char* where;
    int state;
    void (*prepare)();
    std::string shown;
  } cases[] = {
      {"title", MENUINTRO, nullptr, "Press N"},
      {"help", MENUHELP, nullptr, "Press N to go back"},
      {"level choice", MENUNEWGAME, nullptr, "Press N to Play"},
      {"before the level", MENUSTARTLEVEL, [] { player()->level = 0; }, "Press N to Play"},
      {"game over", MENUGAMEOVER, [] { player()->campStats.score = 120; }, "Press N"},
      {"editor list", MENUEDITOR, nullptr, "Edit: N. Play: Q. Clone: Y"},
      {"name entry", MENUENTERNAME, nullptr, "N:Type  Q:Delete "},
  };
  stats()->progress = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::string all;
    bool found = false;
    for (const txtBox& b : boxesOf(c.state, c.prepare)) {
      found = found || b.text == c.shown;
      all += b.text + "\n";
    }
    EXPECT_TRUE(found) << "no \"" << c.shown << "\" in\n" << all;
  }
  // The longest names SDL gives a key still fit their screens.
  ASSERT_EQ(inputSetKey(CTRL_B, inputKeyByName("right shift")), CTRL_B);
  ASSERT_EQ(inputSetKey(CTRL_A, inputKeyByName("left shift")), CTRL_A);
  ASSERT_EQ(inputSetKey(CTRL_Y, inputKeyByName("right ctrl")), CTRL_Y);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " with long key names");
    EXPECT_TRUE(laidOut(boxesOf(c.state, c.prepare)));
  }
  inputDefaultKeyMap();
}

TEST_F(MenuLayout, LevelsAreNumberedFromOneWhereverThePlayerSeesThem) {
  // File and stored numbers stay as they are; only what is shown counts from 1.
  struct Case {
    const char* where;
    int state;
    int level;  // stored, from 0
    std::string shown;
  } cases[] = {
      {"level choice", MENUNEWGAME, 0, "Level 1"},
      {"level choice", MENUNEWGAME, 4, "Level 5"},
      {"before the level", MENUSTARTLEVEL, 0, "Level 1"},
      {"before the level", MENUSTARTLEVEL, 11, "Level 12"},
      {"level done", MENULEVELDONE, 0, "Level 1 Done!"},
      {"level done", MENULEVELDONE, 2, "Stats for level 3"},
      {"high scores", MENUHIGHSCORES, 6, " 7 Ann"},
      {"editor list", MENUEDITOR, 0, "1 Conveyor"},
  };
  dir_.write("editorlevels/level0.tvl", dir_.read("packs/000_tavrick/levels/level10.tvl"));
  makeUserLevelList();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.shown);
    stats()->progress = 20;
    player()->level = c.level;
    if (c.state == MENUHIGHSCORES) listAddData(stats()->packHsTable, new hsEntry_t(result("Ann", c.level, 5000)));
    setMenu(c.state);
    if (c.state == MENUNEWGAME) {
      frame();
      menuCore().menuPosX = c.level;
    }
    frame();
    txtClearRecordedBoxes();
    txtRecordBoxes(true);
    frame();
    txtRecordBoxes(false);
    bool found = false;
    std::string all;
    for (const txtBox& b : txtRecordedBoxes()) {
      found = found || b.text.rfind(c.shown, 0) == 0;
      all += b.text + "\n";
    }
    EXPECT_TRUE(found) << all;
  }
}
