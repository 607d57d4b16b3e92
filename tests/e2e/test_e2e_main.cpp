// SPDX-License-Identifier: GPL-3.0-or-later
// The real binary, headless on the fast clock: start-up output, the end of a
// run, exit statuses and the scripted-input path.
#include "support/tavrick_run.h"

#include <SDL.h>
#include <SDL_image.h>

#include "cli/replay.h"

namespace {
// Gives the permission bits (mask 07777) of a directory, -1 when stat fails and -2 when the path
// is not a directory, so a test expecting 0700 tells a missing directory from a file of that name;
// an owner-only directory gives 0700 (448).
int modeOf(const std::string& p) {
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return -1;
  return S_ISDIR(st.st_mode) ? static_cast<int>(st.st_mode & 07777) : -2;
}
}  // namespace

// One run of 100 frames must print the banner as its first line and the directory block in full
// and in this order, end at frame 100, and create both player directories for the owner alone.
TEST(EndToEnd, StartsWithBannerAndDirectoriesAndCreatesUserDirs) {
  GameDir g;
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "100"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // With no newline in the output, find gives npos and substr keeps the whole text.
  std::string firstLine = r.out.substr(0, r.out.find('\n'));
  EXPECT_NE(firstLine.find("Tavrick"), std::string::npos) << firstLine;
  EXPECT_NE(firstLine.find("v0.9.2-preview"), std::string::npos) << firstLine;
  EXPECT_NE(r.out.find("Directories:\n    Settings: .\n    Highscores: ./highscores\n"
                       "    Editorlevels: ./editorlevels\n    Datafiles: .\n\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Ended at frame 100.\n"), std::string::npos) << r.out;
  EXPECT_EQ(modeOf(g.path("editorlevels")), 0700);
  EXPECT_EQ(modeOf(g.path("highscores")), 0700);
}

TEST(EndToEnd, QuitInAReplayEndsTheRunInThatFrame) {
  GameDir g;
  // The replay has a comment line and a blank line; QUIT in frame 7 must end the run there
  // although --frames allows 50.
  g.write("quit.rpl", "# quit in frame 7\n3 B down\n4 B up\n\n7 QUIT\n");
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "50", "--replay", g.path("quit.rpl"),
                       "--shot", "7:" + g.path("seven.png"), "--shot",
                       "8:" + g.path("eight.png")});
  EXPECT_NE(r.out.find("Ended at frame 7.\n"), std::string::npos) << r.out;
  EXPECT_TRUE(g.exists("seven.png")) << "the quitting frame is still shown";
  EXPECT_FALSE(g.exists("eight.png"));
  // The game ends normally, yet the run exits with 1 because the shot asked for frame 8 was never
  // taken; stdout names the missing file.
  EXPECT_EQ(r.status, 1) << "a screenshot that was never taken fails the run";
  EXPECT_NE(r.out.find("No screenshot " + g.path("eight.png")), std::string::npos) << r.out;
}

TEST(EndToEnd, ScreenshotIsThe320x240Screen) {
  GameDir g;
  // The "--shot=FRAME:FILE" form with a relative file, which must land in the game directory.
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "2", "--shot=2:shot.png"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  SDL_Surface* s = IMG_Load(g.path("shot.png").c_str());
  ASSERT_NE(s, nullptr) << "relative paths are taken in the -C directory";
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 240);
  SDL_FreeSurface(s);
}

TEST(EndToEnd, ExitStatusesAndMessages) {
  // One row per command line: expected exit status and a piece of stdout and stderr. An empty
  // piece is found at position 0 in any output, so "" asks for nothing there.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* inOut;  // expected in standard output
    const char* inErr;  // expected in standard error
  } cases[] = {
      {{"--bogus"}, 2, "", "unknown option '--bogus'"},
      {{"-x"}, 2, "", "Usage:"},
      {{"--frames"}, 2, "", "needs a value"},
      {{"--frames", "0"}, 2, "", "--frames"},
      {{"--frames", "12x"}, 2, "", "--frames"},
      {{"--frames", "99999999999"}, 2, "", "--frames"},
      {{"--scale", "0"}, 2, "", "--scale"},
      {{"--shot", "5"}, 2, "", "FRAME:FILE.png"},
      {{"--shot", "x:a.png"}, 2, "", "FRAME:FILE.png"},
      {{"--shot", "3:"}, 2, "", "FRAME:FILE.png"},
      {{"--replay"}, 2, "", "needs a value"},
      {{"--replay", "missing.rpl"}, 2, "", "missing.rpl"},
      {{"--headless=1"}, 2, "", "takes no value"},
      {{"--help"}, 0, "Usage:", ""},
      {{"--version"}, 0, "v0.9.2-preview", ""},
      {{"--headless", "--fast", "--frames", "1"}, 0, "Ended at frame 1.", ""},
  };
  GameDir g;
  for (const Case& c : cases) {
    gameRun_t r = g.run(c.args);
    // Names the case in failure messages by its first two arguments.
    std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.status, c.status) << shown << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << shown << "\n" << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << shown << "\n" << r.err;
    // A usage error (status 2) must be refused before start-up prints its directories.
    if (c.status == 2) {
      EXPECT_EQ(r.out.find("Directories:"), std::string::npos) << shown;
    }
  }
}

TEST(EndToEnd, BadReplayLineIsNamedAndNothingRuns) {
  GameDir g;
  g.write("bad.rpl", "# fine\n1 B down\n2 JUMP down\n");
  gameRun_t r = g.run({"--headless", "--fast", "--frames", "5", "--replay", "bad.rpl"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.rpl: line 3: unknown button 'JUMP'"), std::string::npos) << r.err;
  // A bad replay stops the run before any frame.
  EXPECT_EQ(r.out.find("Ended at frame"), std::string::npos);
}

TEST(EndToEnd, RecordingAReplayGivesTheSameScript) {
  // Two buttons change in frames 41 and 42, so the recording must keep each frame's events and
  // their order.
  const std::string script =
      "1 HELP1 down\n2 HELP1 up\n30 RIGHT down\n31 RIGHT up\n40 B down\n41 RIGHT down\n"
      "41 AUX2 down\n42 RIGHT up\n42 AUX2 up\n60 B up\n70 A down\n70 A up\n71 QUIT\n";
  // A replay presses the handheld's buttons: a pad layout in desktop.ini
  // must not change what it presses, and is not written by it.
  for (const std::string desktopIni : {"", "scale=2\npad.B=9\npad.A=2\npad.HELP1=0\npad.RIGHT=13\n"}) {
    // Labels failures with the desktop.ini text in use.
    SCOPED_TRACE(desktopIni);
    GameDir g;
    if (!desktopIni.empty()) g.write("desktop.ini", desktopIni);
    g.write("in.rpl", script);
    gameRun_t r = g.run({"--headless", "--fast", "--frames", "100", "--replay", "in.rpl",
                         "--record", "out.rpl"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Ended at frame 71."), std::string::npos) << r.out;
    // Parsed events are compared, not text, so comments or spacing written by the recorder do not
    // matter; only frame, button and up or down do.
    std::vector<replayEvent_t> want, got;
    std::string err;
    ASSERT_TRUE(replayParse(script, want, err)) << err;
    ASSERT_TRUE(replayParse(g.read("out.rpl"), got, err)) << err << "\n" << g.read("out.rpl");
    ASSERT_EQ(got.size(), want.size()) << g.read("out.rpl");
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].frame, want[i].frame) << "event " << i;
      EXPECT_EQ(got[i].button, want[i].button) << "event " << i;
      EXPECT_EQ(got[i].down, want[i].down) << "event " << i;
    }
    // An absent desktop.ini must stay absent (read as empty) and a present one keep its bytes.
    EXPECT_EQ(g.exists("desktop.ini") ? g.read("desktop.ini") : "", desktopIni);
  }
}

TEST(EndToEnd, SameScriptGivesTheSameRun) {
  GameDir g;
  g.write("in.rpl", "2 B down\n3 B up\n9 QUIT\n");
  // No --frames: the run ends at QUIT in frame 9, after the shot of frame 8.
  std::vector<std::string> args = {"--headless", "--fast", "--replay", "in.rpl", "--shot",
                                   "8:a.png"};
  gameRun_t first = g.run(args);
  std::string firstShot = g.read("a.png");
  gameRun_t second = g.run(args);
  EXPECT_EQ(first.status, 0);
  // Two runs from the same script must print the same output and write a byte-identical
  // screenshot.
  EXPECT_EQ(first.out, second.out);
  EXPECT_FALSE(firstShot.empty());
  EXPECT_EQ(firstShot, g.read("a.png"));
}
