// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry's on-screen keyboard, driven through runMenu with real
// button events: how the cursor reaches [Caps] and [Save] and leaves them,
// and what the keys type.
#include "support/gfx_fixture.h"
#include "support/menu_fixture.h"
#include "platform/input.h"
#include "ui/menu.h"
#include "ui/menu_internal.h"
#include "gfx/particle.h"
#include "io/settings.h"
#include "gfx/stars.h"
#include "gfx/text.h"
#include "platform/ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class NameEntry : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (HasFatalFailure()) return;
    setMenu(MENUENTERNAME);
    frame();
  }
  // Frames until the blink is in its shown phase (a vertical move hides it
  // for about 250 ms).
  void untilShown() {
    for (int i = 0; i < 30 && !menuBlinkOn(); ++i) frame();
  }
  static int row() { return menuCore().menuPosY; }
  static int col() { return menuCore().menuPosX; }
  // Puts the cursor on a key by pressing the directions from where it is.
  void goTo(int r, int c) {
    while (row() != r) press(row() < r ? BTN_DOWN : BTN_UP);
    while (col() != c) press(col() < c ? BTN_RIGHT : BTN_LEFT);
  }
};
}  // namespace

TEST_F(NameEntry, CursorWrapsOntoCapsAndSaveAndOffThemAgain) {
  struct Step {
    const char* what;
    int startRow, startCol;
    int hw;
    int row, col;  // once the blink shows
  } steps[] = {
      {"left from column 0 to [Caps]", 0, 0, BTN_LEFT, 0, 10},
      {"right from column 9 to [Caps]", 2, 9, BTN_RIGHT, 2, 10},
      {"right from [Caps] to column 0", 2, 10, BTN_RIGHT, 2, 0},
      {"up from row 0 to [Save]", 0, 3, BTN_UP, 4, 3},
      {"down from row 3 to [Save]", 3, 5, BTN_DOWN, 4, 5},
      {"down from [Save] to row 0", 4, 5, BTN_DOWN, 0, 5},
      {"left on [Save] wrapping to column 10 is undone", 4, 0, BTN_LEFT, 4, 0},
      // Both buttons claim row 4 with column 10; [Save] is looked at first.
      {"down from row 3 on [Caps] is [Save]", 3, 10, BTN_DOWN, 4, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    setMenu(MENUENTERNAME);
    frame();
    menuCore().menuPosY = s.startRow;
    menuCore().menuPosX = s.startCol;
    press(s.hw);
    untilShown();
    frame();
    EXPECT_EQ(row(), s.row);
    EXPECT_EQ(col(), s.col);
  }
}

TEST_F(NameEntry, KeysTypeCapsSwitchesAndTheNameKeepsToTenCharacters) {
  std::string& name = setting()->playerName;
  name = "ab";
  press(BTN_A);
  press(BTN_A);
  press(BTN_A);  // nothing left to delete
  EXPECT_EQ(name, "");

  goTo(3, 7);
  press(BTN_B);
  EXPECT_EQ(name, " ") << "lower case: a space";
  goTo(3, 10);
  press(BTN_B);  // upper case
  goTo(3, 7);
  press(BTN_B);
  goTo(0, 1);
  press(BTN_B);
  goTo(2, 9);
  press(BTN_B);
  EXPECT_EQ(name, " _\":");

  goTo(1, 0);
  for (int i = 0; i < 8; ++i) press(BTN_B);
  EXPECT_EQ(name, " _\":QQQQQQ") << "ten characters, the rest ignored";
  EXPECT_EQ(getMenuState(), MENUENTERNAME);

  // The case outlives the visit.
  setMenu(MENUMAIN);
  frame();
  setMenu(MENUENTERNAME);
  frame();
  press(BTN_A);
  press(BTN_B);
  EXPECT_EQ(name, " _\":QQQQQ!");
}

namespace {
void key(SDLKey sym, Uint16 unicode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.unicode = down ? unicode : 0;
  SDL_PushEvent(&e);
}
}  // namespace

TEST_F(NameEntry, TheKeyboardTypesBesideTheOnScreenKeysAndEnterSaves) {
  std::string& name = setting()->playerName;
  name = "";
  menuAskName(MENUMAIN);
  frame();
  ASSERT_TRUE(inputTextMode()) << "the name entry reads typed text";
  // Letters that are also buttons (x is A, z is B in the key map) type, and
  // neither delete nor type the on-screen key under the cursor; a character
  // the on-screen keyboard lacks is typed all the same.
  struct Key {
    SDLKey sym;
    Uint16 unicode;
  } keys[] = {{SDLK_j, 'J'},        {SDLK_o, 'o'}, {SDLK_x, 'x'},         {SDLK_LEFTBRACKET, '['},
              {SDLK_7, '7'},        {SDLK_z, 'z'}, {SDLK_BACKSPACE, '\b'}, {SDLK_SPACE, ' '},
              {SDLK_PERIOD, '.'}};
  for (const Key& k : keys) key(k.sym, k.unicode, true);
  frame();
  for (const Key& k : keys) key(k.sym, 0, false);
  frame();
  EXPECT_EQ(name, "Jox[7 .");
  for (int b : {CTRL_A, CTRL_B, CTRL_X, CTRL_Y, CTRL_HELP1}) EXPECT_EQ(getButton(b), 0) << b;
  EXPECT_EQ(getMenuState(), MENUENTERNAME);

  key(SDLK_RETURN, '\r', true);
  frame();
  key(SDLK_RETURN, 0, false);
  frame();
  EXPECT_EQ(getMenuState(), MENUMAIN) << "Enter saves";
  EXPECT_FALSE(inputTextMode()) << "outside the name entry keys are buttons again";
  EXPECT_EQ(getButton(CTRL_B), 0);
}

TEST_F(NameEntry, EveryCharacterTheKeyboardTypesIsKept) {
  std::string& name = setting()->playerName;
  name = "";
  menuAskName(MENUMAIN);
  frame();
  const std::string typed = "Zoe Q-42!";
  for (char c : typed) key(SDLK_UNKNOWN, static_cast<Uint16>(c), true);
  frame();
  EXPECT_EQ(name, typed);
  // Printable ASCII is taken, control codes and what lies beyond are not.
  struct Case {
    char c;
    bool kept;
  } cases[] = {{' ', true}, {'-', true}, {'~', true}, {'{', true}, {'@', true},
               {'\t', false}, {'\x7f', false}, {'\x1b', false}};
  for (const Case& c : cases) EXPECT_EQ(nameCharAccepted(c.c), c.kept) << int(c.c);
}

TEST_F(NameEntry, Help1LeavesWithTheNameAsItStands) {
  setting()->playerName = "Ann";
  menuAskName(MENUNEWGAME);
  frame();
  press(BTN_HELP1);
  EXPECT_EQ(getMenuState(), MENUNEWGAME);
  EXPECT_EQ(setting()->playerName, "Ann");
}
