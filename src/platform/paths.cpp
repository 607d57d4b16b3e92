// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include "platform/safeopen.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifndef TAVRICK_DATA_RELPATH
// The data's place relative to the executable's directory; a build can define it, and an absolute
// value is used as it stands.
#define TAVRICK_DATA_RELPATH "../share/tavrick"
#endif

namespace {
bool isDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Same directory by identity, so links and spellings ("/x/./y") agree.
bool sameDir(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The path without "..", "." and links, for the start-up lines; the path as
// given when the system cannot resolve it.
std::string canonicalPath(const std::string& p) {
  // realpath with a null buffer returns memory from malloc, so free releases it; when the path
  // cannot be resolved, the working-directory form is used.
  std::unique_ptr<char, decltype(&std::free)> r(realpath(p.c_str(), nullptr), &std::free);
  return r ? std::string(r.get()) : absolutePath(p);
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

bool isDataDir(const std::string& dir) {
  return isDir(dir + "/data") && isDir(dir + "/packs/000_tavrick");
}

bool findDataDir(const std::string& envDir, const std::string& exePath, const std::string& relDir,
                 dataLocation_t& out, std::string& err) {
  auto found = [&](const std::string& dir) {
    // Data in the working directory is reported as ".", which marks the player's files to be
    // written beside it.
    out.inWorkingDir = sameDir(dir, ".");
    out.dir = out.inWorkingDir ? std::string(".") : canonicalPath(dir);
    return true;
  };
  if (!envDir.empty()) {
    if (isDataDir(envDir)) return found(envDir);
    err = "TAVRICK_DATA_DIR is " + envDir + ", which holds no game data (data/ and packs/000_tavrick/)";
    return false;
  }
  if (isDataDir(".")) return found(".");
  std::string installed;
  if (!exePath.empty()) {
    size_t slash = exePath.rfind('/');
    // For "/usr/bin/tavrick" bin is "/usr/bin" and installed becomes "/usr/bin/../share/tavrick";
    // a name without a slash counts as being in ".".
    std::string bin = slash == std::string::npos ? std::string(".") : exePath.substr(0, slash);
    installed = !relDir.empty() && relDir[0] == '/' ? relDir : bin + "/" + relDir;
    if (isDataDir(installed)) return found(installed);
  }
  err = "no game data (data/ and packs/000_tavrick/) in the working directory";
  if (!installed.empty()) err += " or in " + installed;
  err += "; run the game from its source tree, or set TAVRICK_DATA_DIR";
  return false;
}

std::string selfExePath() {
  std::vector<char> buf(256);
  for (;;) {
    // readlink neither terminates nor reports truncation, so a result that fills the buffer might
    // be cut short and is read again with twice the room: 256, 512, and so on.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

bool locateGameData(dataLocation_t& out, std::string& err) {
  return findDataDir(envOr("TAVRICK_DATA_DIR"), selfExePath(), TAVRICK_DATA_RELPATH, out, err);
}

namespace {
// $HOME, else the account's own home directory; "" when neither is usable.
std::string homeDir() {
  std::string home = envOr("HOME");
  // A relative $HOME is ignored like an unset one; a lookup failure, including a buffer too small
  // for the entry, gives no home.
  if (home.empty() || home[0] != '/') {
    // No usable $HOME: the account's own home directory.
    std::vector<char> buf(16384);
    struct passwd pw, *res = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) != 0 || !res || !res->pw_dir ||
        res->pw_dir[0] != '/')
      return std::string();
    home = res->pw_dir;
  }
  // A trailing slash is dropped so "/home/p/" + "/" + homeRel has no double slash; "/" alone is
  // kept.
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}
}  // namespace

std::string xdgBaseDir(const char* var, const std::string& homeRel) {
  std::string v = envOr(var);
  if (!v.empty() && v[0] == '/') return v;
  const std::string home = homeDir();
  if (home.empty()) return home;
  return home + "/" + homeRel;
}

std::string xdgUserDirFromText(const std::string& text, const std::string& key, const std::string& home) {
  std::string found;
  size_t start = 0;
  // Using <= lets the last line count without a final newline; after it start passes the end and
  // the loop stops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // The line must begin with key=" exactly, so indented lines and comment lines are skipped.
    if (line.rfind(key + "=\"", 0) != 0) continue;
    std::string v = line.substr(key.size() + 2);
    const size_t q = v.find('"');
    if (q == std::string::npos) continue;
    v.resize(q);
    if (v.rfind("$HOME", 0) == 0) {
      // "$HOME/Music" becomes home + "/Music"; "$HOMEX" is rejected, and a bare "$HOME" becomes
      // home, which the final check turns into "".
      const std::string rest = v.substr(5);
      if (!rest.empty() && rest[0] != '/') continue;
      v = home + rest;
    } else if (v.empty() || v[0] != '/') {
      continue;
    }
    while (v.size() > 1 && v.back() == '/') v.pop_back();
    found = v;  // the last line for the key wins, as the shell's would
  }
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // Both sides are trimmed alike: with home "/home/p/" and "$HOME", v and h are both "/home/p", so
  // the result is "".
  return found == h ? std::string() : found;
}

std::string xdgMusicDir() {
  const std::string home = homeDir();
  if (home.empty()) return home;
  std::string text;
  const std::string dirs = xdgBaseDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
  // The file is read up to 64 KiB; a failed read, or a named directory that does not exist, falls
  // back to home.
  if (safeReadFile(dirs, 64 * 1024, text) == FileStatus::Ok) {
    std::string music = xdgUserDirFromText(text, "XDG_MUSIC_DIR", home);
    struct stat st;
    if (!music.empty() && stat(music.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return music;
  }
  return home;
}

std::string absolutePath(const std::string& p) {
  if (p.empty() || p[0] == '/') return p;
  std::vector<char> buf(256);
  // getcwd fails with ERANGE when the buffer is short, so it doubles; any other error leaves p
  // unchanged.
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return p;
    buf.resize(buf.size() * 2);
  }
  std::string cwd = buf.data();
  if (p == ".") return cwd;
  // With cwd "/" the path "./a" becomes "/a"; with cwd "/home" it becomes "/home/a".
  return (cwd == "/" ? std::string() : cwd) + "/" + (p.rfind("./", 0) == 0 ? p.substr(2) : p);
}

bool makeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  // The search starts at index 1 so the leading slash of an absolute path makes no empty part;
  // "/a/b/c" creates "/a", then "/a/b". mkdir failures are ignored, and only the final isDir
  // decides the result.
  for (size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1)) {
    std::string part = dir.substr(0, pos);
    if (!isDir(part)) mkdir(part.c_str(), 0700);
  }
  if (!isDir(dir)) mkdir(dir.c_str(), 0700);
  return isDir(dir);
}
