// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real game binary in a fresh temporary directory, for end-to-end
// tests. The directory gets links to the repository's data/ and packs/ (when
// they exist), so the game finds its files while writing only there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct gameRun_t {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

class GameDir {
 public:
  GameDir() {
    std::string tmpl = ::testing::TempDir() + "tavrick-run-XXXXXX";
    if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = tmpl;
    for (const char* sub : {"data", "packs"}) {
      std::string src = std::string(TAVRICK_SOURCE_DIR) + "/" + sub;
      struct stat st;
      if (stat(src.c_str(), &st) == 0 && symlink(src.c_str(), path(sub).c_str()) != 0)
        ADD_FAILURE() << "cannot link " << src;
    }
  }
  ~GameDir() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& rel) const { return dir_ + "/" + rel; }

  void write(const std::string& rel, const std::string& text) const {
    std::ofstream(path(rel), std::ios::binary) << text;
  }
  std::string read(const std::string& rel) const {
    std::ifstream f(path(rel), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool exists(const std::string& rel) const {
    struct stat st;
    return stat(path(rel).c_str(), &st) == 0;
  }

  // Runs the game with `-C dir` and the given arguments (add --headless and
  // --fast yourself; tests normally want both).
  gameRun_t run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {TAVRICK_BINARY, "-C", dir_};
    all.insert(all.end(), args.begin(), args.end());
    return runRaw(all);
  }

  // Runs a command line as given (argv[0] first), capturing both streams.
  gameRun_t runRaw(const std::vector<std::string>& argv) const {
    std::string cmd;
    for (const std::string& a : argv) cmd += quote(a) + " ";
    std::string outFile = dir_ + "/.stdout", errFile = dir_ + "/.stderr";
    cmd += ">" + quote(outFile) + " 2>" + quote(errFile) + " </dev/null";
    int rc = std::system(cmd.c_str());
    gameRun_t r;
    r.status = (rc != -1 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return r;
  }

 private:
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string dir_;
};
