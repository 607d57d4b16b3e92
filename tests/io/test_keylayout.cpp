// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own keys in desktop.ini (key.BUTTON=KEYNAME): the map in
// force drives the buttons and is what the help card shows; an unknown name
// or a key two buttons would share is a warning and the default for its line.
#include <gtest/gtest.h>

#include "io/desktopini.h"
#include "io/keylayout.h"
#include "io/userfiles.h"
#include "platform/input.h"
#include "support/data_testutil.h"
#include "support/gfx_fixture.h"
#include "ui/helpcard.h"

using namespace testutil;

namespace {
// The map of keys is process-wide, so TearDown restores the defaults for the next test.
class KeyLayout : public testing::Test {
 protected:
  void SetUp() override {
    gfxtest::screen();
    initUserPaths();
    initControls();
  }
  void TearDown() override { inputDefaultKeyMap(); }
  ScratchDir dir;
};

using Names = std::vector<std::string>;

// Joins the PC key names of the help card row for one action with spaces, or returns a marker text
// when the card has no such row.
std::string cardRow(const std::string& action) {
  for (const helpCardRow_t& r : helpCardRows())
    if (r.action == action) {
      std::string keys;
      for (const std::string& l : r.pcLines) keys += (keys.empty() ? "" : " ") + l;
      return keys;
    }
  return "(no row " + action + ")";
}

// Puts a synthetic key event on the SDL queue; it takes effect only when runControls next reads
// the queue.
void key(SDLKey sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}
}  // namespace

TEST_F(KeyLayout, TheFilesKeysDriveTheButtonsAndTheHelpCardShowsThem) {
  EXPECT_EQ(cardRow("Undo"), "Y");
  writeFile(desktopIniPath(), "scale=2\nkey.Y=u\nkey.HELP2=h\n");
  // Loading a valid file prints nothing.
  const std::string out = captureStdout([] { keyLayoutLoad(); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(inputKeyNames(CTRL_Y), Names{"U"});
  EXPECT_EQ(inputKeyNames(CTRL_HELP2), Names{"H"}) << "the line replaces every default key of the button";
  EXPECT_EQ(cardRow("Undo"), "U") << "the card is drawn from the map in force";
  EXPECT_EQ(cardRow("Hint -10s"), "H");

  // Pressing the newly mapped key sets CTRL_Y, while the old default y no longer does; the last
  // release and run leave no button held for later tests.
  key(SDLK_u, true);
  runControls();
  EXPECT_NE(getButton(CTRL_Y), 0) << "the new key presses the button";
  key(SDLK_u, false);
  key(SDLK_y, true);
  runControls();
  EXPECT_EQ(getButton(CTRL_Y), 0) << "the old key no longer does";
  key(SDLK_y, false);
  runControls();
}

// Each case rewrites the whole file, so only its one line is in force; a refused line prints a
// warning and leaves that button at its default.
TEST_F(KeyLayout, UnknownNamesAndSharedKeysAreWarningsAndKeepTheDefaults) {
  struct Case {
    const char* line;
    int ctrl;
    Names keys;      // of ctrl afterwards
    const char* said;  // part of the warning
  } cases[] = {
      {"key.A=nosuchkey", CTRL_A, {"A"}, "no key is called 'nosuchkey'"},
      {"key.A=b", CTRL_A, {"A"}, "that key is B's already"},
      {"key.JUMP=j", CTRL_A, {"A"}, "there is no button JUMP"},
      {"key.A=", CTRL_A, {"A"}, "no key is called ''"},
      {"key.L=left shift", CTRL_L, {"left shift"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeFile(desktopIniPath(), std::string(c.line) + "\n");
    const std::string out = captureStdout([] { keyLayoutLoad(); });
    EXPECT_EQ(inputKeyNames(c.ctrl), c.keys);
    if (c.said)
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    else
      EXPECT_EQ(out, "");
    // In every case, including "key.A=b", where b is refused, CTRL_B keeps all four of its default
    // keys.
    EXPECT_EQ(inputKeyNames(CTRL_B), (Names{"B", "Z", "Enter", "Space"})) << "other buttons keep theirs";
  }
}
