// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests of the data modules: each test runs in its own
// process, so it may move into a fresh temporary directory and build the
// files it needs there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testutil {

// Makes a fresh directory, changes into it, and goes back and removes it at
// the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    char* cwd = getcwd(nullptr, 0);
    old_ = cwd ? cwd : ".";
    std::free(cwd);
    std::string tmpl = std::string(P_tmpdir) + "/tavrick-data-XXXXXX";
    std::vector<char> t(tmpl.begin(), tmpl.end());
    t.push_back('\0');
    if (!mkdtemp(t.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = t.data();
    if (chdir(dir_.c_str()) != 0) ADD_FAILURE() << "chdir failed";
  }
  ~ScratchDir() {
    if (chdir(old_.c_str()) != 0) return;
    std::string cmd = "chmod -R u+rwx '" + dir_ + "' && rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
  }
  const std::string& path() const { return dir_; }

 private:
  std::string old_, dir_;
};

inline void mkdirs(const std::string& path) {
  std::string cur;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (!cur.empty()) cur += "/";
    cur += part;
    mkdir(cur.c_str(), 0755);
  }
}

// Writes a file, making its directories first.
inline void writeFile(const std::string& path, const std::string& content) {
  std::string::size_type slash = path.rfind('/');
  if (slash != std::string::npos) mkdirs(path.substr(0, slash));
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Names in a directory, sorted, without "." and "..".
inline std::vector<std::string> listDir(const std::string& path) {
  std::vector<std::string> out;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) out.push_back(l);
  return out;
}

// Everything a block of code prints on standard output.
template <typename F>
std::string captureStdout(F&& f) {
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A level file with the given header lines and an empty board.
inline std::string levelText(const std::string& header) {
  std::string s = header + "[data]\n";
  for (int r = 0; r < 11; ++r) s += "0000000000000000000000\n";
  return s;
}

}  // namespace testutil
