// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/data_testutil.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace testutil;

namespace {
// The two directories that make a data directory.
void makeData(const std::string& dir) {
  mkdirs(dir + "/data");
  mkdirs(dir + "/packs/000_tavrick");
}

// Gives the permission bits of a directory, including the setuid, setgid and sticky bits kept by
// the 07777 mask. It returns -1 when stat fails and -2 when the path exists but is not a
// directory, so a missing directory and a file in its place fail a mode check in different ways.
int modeOf(const std::string& p) {
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return -1;
  return S_ISDIR(st.st_mode) ? static_cast<int>(st.st_mode & 07777) : -2;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // Keeps the current value before changing it so the destructor can put it back. A null value
  // unsets the variable, which lets a case test "unset" apart from "empty".
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Restores exactly the earlier state: a variable that was unset before is unset again rather
  // than left empty.
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};
}  // namespace

TEST(DataDir, WhereTheDataIsDecidesTheKindOfRun) {
  ScratchDir scratch;
  // Kept as an absolute path because each case below changes into work and must be able to come
  // back.
  const std::string root = scratch.path();
  // Three candidate places: the working directory, an install tree beside
  // an executable, and an override.
  mkdirs("work");
  // Made relative to the scratch directory, the same place root + "/work" names later.
  makeData("inst/share/tavrick");
  makeData("override");
  mkdirs("inst/bin");
  mkdirs("half/data/menu");  // no default pack: not a data directory
  // Joined with the relative "../share/tavrick" given to findDataDir, this leads from inst/bin to
  // the data made at inst/share/tavrick.
  const std::string exe = root + "/inst/bin/tavrick";
  // A data directory found in the working directory is expected as "." with inWorkingDir set, even
  // when the override names that directory by its absolute path. In the "nowhere" case the
  // executable sits in work, so "../share/tavrick" points at root/share/tavrick, which holds
  // nothing.
  struct Case {
    const char* name;
    bool workHasData;
    std::string env, exe;
    bool ok;
    std::string dir;  // expected, "" when not found
    bool inWorkingDir;
  } cases[] = {
      {"working directory first", true, "", exe, true, ".", true},
      {"beside the executable", false, "", exe, true, root + "/inst/share/tavrick", false},
      {"override wins over both", true, root + "/override", exe, true, root + "/override", false},
      {"override naming the working directory", true, root + "/work", exe, true, ".", true},
      {"override without data is an error", true, root + "/half", exe, false, "", false},
      {"nowhere", false, "", root + "/work/tavrick", false, "", false},
      {"executable unknown", false, "", "", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recreated empty for each case so that data made by an earlier case with workHasData does not
    // leak into the next one.
    ASSERT_EQ(system(("rm -rf '" + root + "/work' && mkdir '" + root + "/work'").c_str()), 0);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    if (c.workHasData) makeData(".");
    dataLocation_t loc;
    std::string err;
    EXPECT_EQ(findDataDir(c.env, c.exe, "../share/tavrick", loc, err), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(loc.dir, c.dir);
      EXPECT_EQ(loc.inWorkingDir, c.inWorkingDir);
    } else {
      // Every failure must say "no game data". When an override was given, it must also quote
      // TAVRICK_DATA_DIR with its value, so the user sees which setting pointed nowhere.
      EXPECT_NE(err.find("no game data"), std::string::npos) << err;
      if (!c.env.empty()) {
        EXPECT_NE(err.find("TAVRICK_DATA_DIR is " + c.env), std::string::npos) << err;
      }
    }
    // Returns to the scratch root so the next case's rm -rf does not remove the current directory
    // from under the process.
    ASSERT_EQ(chdir(root.c_str()), 0);
  }
}

// The executable is reached through a symbolic link, and its data through "..". The reported
// directory must equal what realpath gives, with neither component left in it.
TEST(DataDir, InstalledDataIsShownWithoutDotsOrLinks) {
  ScratchDir scratch;
  makeData("real/share/tavrick");
  mkdirs("real/bin");
  ASSERT_EQ(symlink((scratch.path() + "/real").c_str(), "link"), 0);
  mkdirs("work");
  // Moving into an empty directory rules out the working-directory candidate, so only the
  // executable's location can supply the data.
  ASSERT_EQ(chdir("work"), 0);
  dataLocation_t loc;
  std::string err;
  ASSERT_TRUE(findDataDir("", scratch.path() + "/link/bin/tavrick", "../share/tavrick", loc, err)) << err;
  // With a null buffer, realpath allocates the result, which is freed after the comparison.
  char* real = realpath((scratch.path() + "/real/share/tavrick").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(loc.dir, real);
  std::free(real);
}

// Only an absolute value of the variable is used. An unset, empty or relative value falls back to
// HOME plus the suffix, and a trailing slash on HOME gives no doubled slash.
TEST(XdgDirs, AbsoluteVariableElseHome) {
  struct Case {
    const char* var;   // XDG_CONFIG_HOME
    const char* home;  // HOME
    std::string want;
  } cases[] = {
      {"/x/conf", "/h", "/x/conf"},
      {nullptr, "/h", "/h/.config"},
      {"", "/h", "/h/.config"},
      {"relative/conf", "/h", "/h/.config"},  // relative values are ignored
      {nullptr, "/h/", "/h/.config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var ? c.var : "(unset)");
    // Both variables are set for this case only and restored when the loop body ends.
    EnvVar v("XDG_CONFIG_HOME", c.var), h("HOME", c.home);
    EXPECT_EQ(xdgBaseDir("XDG_CONFIG_HOME", ".config"), c.want);
  }
  // Without $HOME the account's home directory still gives an absolute path.
  EnvVar v("XDG_CONFIG_HOME", nullptr), h("HOME", nullptr);
  std::string d = xdgBaseDir("XDG_CONFIG_HOME", ".config");
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0], '/');
}

TEST(XdgDirs, MusicDirectoryFromUserDirsText) {
  struct Case {
    const char* what;
    std::string text;
    std::string want;
  } cases[] = {
      {"the usual line", "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "/h/Music"},
      {"an absolute path", "XDG_MUSIC_DIR=\"/srv/tunes/\"\n", "/srv/tunes"},
      {"the last line wins", "XDG_MUSIC_DIR=\"$HOME/A\"\nXDG_MUSIC_DIR=\"$HOME/B\"", "/h/B"},
      {"the home directory itself means none", "XDG_MUSIC_DIR=\"$HOME/\"\n", ""},
      {"other keys are not it", "XDG_MUSIC_DIRS=\"$HOME/x\"\nXDG_VIDEOS_DIR=\"$HOME/V\"\n", ""},
      {"a relative path is ignored", "XDG_MUSIC_DIR=\"Music\"\n", ""},
      {"$HOMEx is not $HOME", "XDG_MUSIC_DIR=\"$HOMEx/M\"\n", ""},
      {"no closing quote", "XDG_MUSIC_DIR=\"$HOME/Music\n", ""},
      {"unquoted", "XDG_MUSIC_DIR=$HOME/Music\n", ""},
      {"empty text", "", ""},
  };
  // The third argument stands for $HOME. The cases show the rules: the last matching line wins,
  // and the value must be quoted and closed. $HOME must be followed by a slash or the end, a
  // trailing slash is dropped, and a value that is only the home directory means none.
  for (const Case& c : cases) EXPECT_EQ(xdgUserDirFromText(c.text, "XDG_MUSIC_DIR", "/h"), c.want) << c.what;
}

TEST(XdgDirs, MusicDirectoryIsTheHomeWithoutAUsableEntry) {
  ScratchDir dir;
  mkdirs("home/Songs");
  mkdirs("conf");
  // Both variables point into the scratch tree, so the user's own user-dirs.dirs is never read.
  EnvVar h("HOME", (dir.path() + "/home").c_str()), c("XDG_CONFIG_HOME", (dir.path() + "/conf").c_str());
  EXPECT_EQ(xdgMusicDir(), dir.path() + "/home") << "no user-dirs.dirs";
  // The same file is rewritten between calls, so each result shows the file being read again
  // rather than an earlier answer being kept.
  writeFile("conf/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Songs\"\n");
  EXPECT_EQ(xdgMusicDir(), dir.path() + "/home/Songs");
  writeFile("conf/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Gone\"\n");
  EXPECT_EQ(xdgMusicDir(), dir.path() + "/home") << "a directory that is not there";
}

TEST(XdgDirs, MadeOwnerOnlyWithTheirParentsAndExistingOnesKept) {
  ScratchDir scratch;
  mkdirs("keep");
  ASSERT_EQ(chmod("keep", 0755), 0);
  // With no umask, the modes checked below are exactly the modes makeDirs asks for.
  mode_t oldMask = umask(0);  // the mode must come from us, not the umask
  bool ok = makeDirs(scratch.path() + "/keep/a/b");
  umask(oldMask);
  EXPECT_TRUE(ok);
  EXPECT_EQ(modeOf("keep"), 0755);
  EXPECT_EQ(modeOf("keep/a"), 0700);
  EXPECT_EQ(modeOf("keep/a/b"), 0700);
  writeFile("file", "x");
  // A path that runs through a regular file cannot be created and must report failure.
  EXPECT_FALSE(makeDirs(scratch.path() + "/file/sub"));
}

// A relative path is joined to the working directory with any leading "./" removed. "." gives the
// directory itself, an absolute path is returned unchanged, and an empty path stays empty.
TEST(Paths, AbsolutePathAgainstTheWorkingDirectory) {
  ScratchDir scratch;
  // A null buffer makes getcwd allocate, and the copy is taken before freeing it.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_NE(cwd, nullptr);
  const std::string here = cwd;
  std::free(cwd);
  EXPECT_EQ(absolutePath("a/b.png"), here + "/a/b.png");
  EXPECT_EQ(absolutePath("./c.tvl"), here + "/c.tvl");
  EXPECT_EQ(absolutePath("."), here);
  EXPECT_EQ(absolutePath("/abs/d"), "/abs/d");
  EXPECT_EQ(absolutePath(""), "");
}
