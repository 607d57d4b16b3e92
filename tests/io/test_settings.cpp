// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/notice.h"
#include "platform/safefile.h"
#include "support/data_testutil.h"
#include "io/settings.h"
#include "io/userfiles.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testutil;

namespace {

// Sets up the user paths and then the settings, with the setup output swallowed. getConfigDir() is
// the scratch working directory, so settings.ini sits directly in it.
class Settings : public testing::Test {
 protected:
  void SetUp() override {
    initUserPaths();
    captureStdout([] { initSettings(); });
  }
  std::string file() { return readFile(std::string(getConfigDir()) + "/settings.ini"); }
  void writeSettings(const std::string& text) {
    writeFile(std::string(getConfigDir()) + "/settings.ini", text);
  }
  ScratchDir dir;
};

}  // namespace

// Fields that are never set in a test keep these defaults, and later tests rely on them, such as
// soundVol 64 and playerName `player`.
TEST_F(Settings, DefaultsWithoutFileAndNoMessageBeyondTheHeading) {
  settings_t* s = setting();
  EXPECT_EQ(s->wizVol, 52);
  EXPECT_EQ(s->soundVol, 64);
  EXPECT_EQ(s->musicVol, 72);
  EXPECT_EQ(s->showFps, 0);
  EXPECT_EQ(s->wizClock, 500);
  EXPECT_EQ(s->arcadeMode, 0);
  EXPECT_EQ(s->particles, 1);
  EXPECT_EQ(s->packDir, "packs/tavrick");
  EXPECT_EQ(s->playerName, "player");
  EXPECT_EQ(s->musicDir, ".");
  EXPECT_EQ(s->userMusic, 0);
  EXPECT_EQ(s->disableMusic, 0);
  EXPECT_EQ(s->uploadStats, 1);
  EXPECT_EQ(s->online, 0);
  EXPECT_EQ(s->firstRun, 1);
  // With no file, loadSettings prints only its heading line. The check by bare name works because
  // the configuration directory is the working directory.
  EXPECT_EQ(captureStdout([] { loadSettings(); }), "loadSetting():\n");
  EXPECT_FALSE(exists("settings.ini")) << "reading must not create the file";
}

TEST_F(Settings, WrittenFormLineByLine) {
  settings_t* s = setting();
  s->soundVol = 8;
  s->musicVol = 128;
  s->wizClock = 533;
  s->wizVol = 0;
  s->showFps = 1;
  s->particles = 0;
  s->arcadeMode = 1;
  s->packDir = "packs/other";
  s->playerName = "Ann";
  s->musicDir = "/home/ann/music";
  s->userMusic = 1;
  s->disableMusic = 1;
  s->uploadStats = 0;
  s->highContrast = 1;
  s->online = 1;
  // A successful save prints nothing.
  EXPECT_EQ(captureStdout([] { saveSettings(); }), "");
  // Fifteen lines in a fixed order, including one comment line. Neither `online` nor `firstRun` is
  // ever written.
  std::vector<std::string> want = {
      "soundvol=8",          "musicvol=128",   "# wizclock/vol is ignored on PC.",
      "wizclock=533",        "wizvolume=0",    "showfps=1",
      "particles=0",         "arcademode=1",   "packdir=packs/other",
      "playername=Ann",      "musicdir=/home/ann/music",
      "usermusic=1",         "disablemusic=1", "uploadstats=0",
      "highcontrast=1"};
  std::string text = file();
  EXPECT_EQ(lines(text), want);
  // The file must end with a line end and use LF alone, never CR LF.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(Settings, RoundTripClearsFirstRun) {
  settings_t* s = setting();
  s->soundVol = 16;
  s->musicDir = "a=b c";  // a second '=' and a blank belong to the value
  s->playerName = "0123456789";
  s->online = 1;
  saveSettings();
  // The record is copied before the reload, then given the two values a load must produce.
  // firstRun becomes 0 because the saved file has an uploadstats line, and online reverts to its
  // default because it is not stored.
  settings_t before = *s;
  captureStdout([] { loadSettings(); });
  EXPECT_EQ(s->firstRun, 0);
  EXPECT_EQ(s->online, 0) << "never stored";
  before.firstRun = 0;
  before.online = 0;
  EXPECT_EQ(s->soundVol, before.soundVol);
  EXPECT_EQ(s->musicDir, before.musicDir);
  EXPECT_EQ(s->playerName, before.playerName);
  EXPECT_EQ(s->packDir, before.packDir);
  EXPECT_EQ(s->wizClock, before.wizClock);
}

TEST_F(Settings, ReadingRules) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(const settings_t&)> check;
  };
  // Three hundred characters is well past 127, yet still inside the 4096-byte line limit tested
  // next.
  std::string longDir(300, 'd');
  Case cases[] = {
      {"no uploadstats line keeps the first run and its default",
       "soundvol=3\n",
       [](const settings_t& s) {
         EXPECT_EQ(s.firstRun, 1);
         EXPECT_EQ(s.uploadStats, 1);
         EXPECT_EQ(s.soundVol, 3);
       }},
      {"uploadstats=0 ends the first run", "uploadstats=0\n",
       [](const settings_t& s) {
         EXPECT_EQ(s.firstRun, 0);
         EXPECT_EQ(s.uploadStats, 0);
       }},
      {"a 12-character name is cut to 10", "playername=abcdefghijkl\n",
       [](const settings_t& s) { EXPECT_EQ(s.playerName, "abcdefghij"); }},
      {"a blank before the digits", "soundvol= 40\n",
       [](const settings_t& s) { EXPECT_EQ(s.soundVol, 40); }},
      {"the later line wins, CR LF ends, comments and unknown keys",
       "musicvol=1\r\n#musicvol=99\r\nmusicvol =7\r\nMusicvol=8\r\nvolume\r\nmusicvol=2\r\n",
       [](const settings_t& s) { EXPECT_EQ(s.musicVol, 2); }},
      {"a line far beyond 127 characters is read whole", "musicdir=" + longDir + "\nshowfps=1\n",
       [longDir](const settings_t& s) {
         EXPECT_EQ(s.musicDir, longDir);
         EXPECT_EQ(s.showFps, 1);
       }},
      {"a line beyond 4096 bytes is cut there, the rest of it skipped",
       "musicdir=" + std::string(5000, 'd') + "\nshowfps=1\n",
       [](const settings_t& s) {
         // The cut falls at 4096 bytes counted from the start of the line, key included. That
         // leaves 4096 - 9 = 4087 characters of value after `musicdir=`. The next line is still
         // read normally.
         EXPECT_EQ(s.musicDir, std::string(4096 - 9, 'd'));
         EXPECT_EQ(s.showFps, 1);
       }},
      {"texts are taken whole, blanks kept, empty allowed", "packdir= packs/x \nplayername=\n",
       [](const settings_t& s) {
         EXPECT_EQ(s.packDir, " packs/x ");
         EXPECT_EQ(s.playerName, "");
       }},
      {"the three game modes: relaxed is the newest value of the old key", "arcademode=2\n",
       [](const settings_t& s) {
         EXPECT_EQ(s.arcadeMode, GAMEMODE_RELAXED);
         EXPECT_TRUE(settingRelaxed(s));
         EXPECT_FALSE(settingArcade(s)) << "relaxed is no kind of arcade";
       }},
      {"an older file's arcade mode", "arcademode=1\n",
       [](const settings_t& s) {
         EXPECT_TRUE(settingArcade(s));
         EXPECT_FALSE(settingRelaxed(s));
       }},
      {"binary junk and no final line end", std::string("\0\xff=\x01\nparticles=0", 16),
       [](const settings_t& s) { EXPECT_EQ(s.particles, 0); }},
  };
  // Each case writes its own file and reloads. A load resets everything to the defaults first, so
  // no case sees an earlier case's values.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSettings(c.file);
    captureStdout([] { loadSettings(); });
    c.check(*setting());
  }
}

// A number that is not a whole one in its range keeps the default and says
// so: a wrapped or half-read value would be a volume nobody chose.
TEST_F(Settings, BadNumbersWarnAndKeepTheDefault) {
  // A fresh settings_t holds the defaults that each rejected line must leave in place.
  const settings_t defaults;
  struct Case {
    const char* line;
    // A pointer to the member lets one loop check a different field for each line.
    int settings_t::*field;
  } cases[] = {
      {"soundvol=loud", &settings_t::soundVol},
      {"soundvol=", &settings_t::soundVol},
      {"soundvol=40x", &settings_t::soundVol},
      {"soundvol=0x40", &settings_t::soundVol},
      {"soundvol=129", &settings_t::soundVol},
      {"musicvol=-1", &settings_t::musicVol},
      {"musicvol=4294967368", &settings_t::musicVol},  // 72 once wrapped to 32 bits
      {"wizclock=99999999999999999999", &settings_t::wizClock},
      {"wizvolume=-5", &settings_t::wizVol},
      {"particles=2", &settings_t::particles},
      {"arcademode=3", &settings_t::arcadeMode},
      {"showfps= 1 ", &settings_t::showFps},
      {"uploadstats=yes", &settings_t::uploadStats},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeSettings(std::string(c.line) + "\n");
    const std::string out = captureStdout([] { loadSettings(); });
    EXPECT_EQ(setting()->*c.field, defaults.*c.field);
    // The warning quotes the whole line as it appears in the file, blanks included.
    EXPECT_NE(out.find("Warning: '" + std::string(c.line) + "' is not a number"), std::string::npos) << out;
  }
  // Edge values are numbers like any other.
  writeSettings("soundvol=0\nmusicvol=128\nwizclock=2147483647\nparticles=0\n");
  const std::string out = captureStdout([] { loadSettings(); });
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_EQ(setting()->soundVol, 0);
  EXPECT_EQ(setting()->musicVol, 128);
  EXPECT_EQ(setting()->wizClock, 2147483647);
  EXPECT_EQ(setting()->particles, 0);
}

// Loading a file without soundvol or playername brings those back to their defaults rather than
// keeping the values from the previous load.
TEST_F(Settings, ReloadResetsToDefaultsFirst) {
  writeSettings("soundvol=3\nplayername=Bob\n");
  captureStdout([] { loadSettings(); });
  writeSettings("musicvol=5\n");
  captureStdout([] { loadSettings(); });
  EXPECT_EQ(setting()->soundVol, 64);
  EXPECT_EQ(setting()->playerName, "player");
  EXPECT_EQ(setting()->musicVol, 5);
}

// The saved file still has 15 lines. The text after the line break comes back neither as part of
// musicdir nor as a playername line.
TEST_F(Settings, LineBreakInsideATextCannotForgeAnotherKey) {
  setting()->musicDir = "/music\nplayername=evil";
  saveSettings();
  captureStdout([] { loadSettings(); });
  EXPECT_EQ(setting()->musicDir, "/music");
  EXPECT_EQ(setting()->playerName, "player");
  EXPECT_EQ(lines(file()).size(), 15u);
}

// The 400-character musicdir makes the new file too large for the file-size limit below, so the
// write fails partway through.
TEST_F(Settings, FailedWriteKeepsTheOldFile) {
  setting()->soundVol = 11;
  saveSettings();
  std::string old = file();
  ASSERT_FALSE(old.empty());

  // A disk that fills up in the middle of the save.
  setting()->soundVol = 99;
  setting()->musicDir = std::string(400, 'm');
  // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default. Ignoring it
  // makes the write fail with EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 128;  // room for the message, not for the file
  setrlimit(RLIMIT_FSIZE, &small);
  std::string out = captureStdout([] { saveSettings(); });
  // The limit is restored at once so that later reads and writes in the test are not cut short.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(out, "saveSettings(); Error: Couldn't open 'settings.ini' for writing.\n");
  EXPECT_EQ(noticeText(), "Settings not saved: " + saveErrorText(EFBIG)) << "the player is told";
  EXPECT_EQ(file(), old);
  // The file on disk is unchanged and the notice names EFBIG. The directory listing shows that no
  // partial or temporary file remains.
  EXPECT_EQ(setting()->soundVol, 99) << "the record in memory keeps working";
  // Nothing but the settings and the user directories is left behind.
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"editorlevels", "highscores", "settings.ini"}));
}

// settings.ini kept as a link into the player's dotfiles: a save changes the
// linked file and keeps the link; a link to nothing is told on screen and
// creates nothing.
TEST_F(Settings, SavesThroughALinkAndTellsOfADanglingOne) {
  // The link holds an absolute path into `dotfiles`, a folder under the scratch directory.
  const std::string link = std::string(getConfigDir()) + "/settings.ini";
  writeFile("dotfiles/settings.ini", "soundvol=3\n");
  ASSERT_EQ(symlink((dir.path() + "/dotfiles/settings.ini").c_str(), link.c_str()), 0);
  captureStdout([] { loadSettings(); });
  EXPECT_EQ(setting()->soundVol, 3);
  setting()->soundVol = 12;
  saveSettings();
  // The save lands in the linked file, and lstat confirms that settings.ini is still a link.
  EXPECT_EQ(lines(readFile("dotfiles/settings.ini"))[0], "soundvol=12");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // With the target gone, the link dangles. The save must report ENOENT without creating a file at
  // the target or replacing the link.
  ASSERT_EQ(unlink("dotfiles/settings.ini"), 0);
  const std::string out = captureStdout([] { saveSettings(); });
  EXPECT_EQ(out, "saveSettings(); Error: Couldn't open 'settings.ini' for writing.\n");
  EXPECT_EQ(noticeText(), "Settings not saved: " + saveErrorText(ENOENT));
  EXPECT_FALSE(exists("dotfiles/settings.ini"));
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(Settings, UnwritableDirectoryReportsAndLeavesNothing) {
  // The configuration directory is the working directory: replace the file's
  // place by something that cannot be written over.
  mkdir("settings.ini", 0755);
  // A file inside the directory makes it visible that the failed save leaves the directory and its
  // contents alone.
  writeFile("settings.ini/keep", "x");
  std::string out = captureStdout([] { saveSettings(); });
  EXPECT_EQ(out, "saveSettings(); Error: Couldn't open 'settings.ini' for writing.\n");
  EXPECT_EQ(readFile("settings.ini/keep"), "x");
}
