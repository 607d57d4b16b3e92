// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safefile.h"

#include "platform/storage.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name every temporary file of a save starts with.
constexpr const char* TEMP_PREFIX = ".tmp-";

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string dirOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The rename is only durable once the directory entry is on the disk too.
// Failing here is not worth failing the save for: the data itself is safe.
void syncDir(const std::string& path) {
  int dfd = ::open(dirOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

// Follows a chain of symbolic links to the file they finally name, so that a
// save changes the linked file and the player's links stay links (a dotfiles
// folder, a shared card). A path that is no link comes back as it is. A link
// whose end does not exist yet is an error: creating a file somewhere the
// link points at would be a guess about where the player wants it.
int resolveLinks(const std::string& path, std::string& target) {
  std::string cur = path;
  // The kernel gives up after 40 links in a path; so do we.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    if (::lstat(cur.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      // The first name not existing is a plain new file; a missing end of a
      // link is a dangling link.
      if (hops > 0) return ENOENT;
      target = cur;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = cur;
      return 0;
    }
    std::string next;
    next.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 256);
    for (;;) {
      ssize_t n = ::readlink(cur.c_str(), &next[0], next.size());
      if (n < 0) return errno;
      if (static_cast<size_t>(n) < next.size()) {
        next.resize(static_cast<size_t>(n));
        break;
      }
      // The link changed under us and grew: read it again with more room.
      next.resize(next.size() * 2);
    }
    if (next.empty()) return ENOENT;
    // A relative link is relative to the directory holding the link.
    cur = next[0] == '/' ? next : dirOf(cur) + "/" + next;
  }
  return ELOOP;
}

}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& content) {
  return writeFileAtomicErr(path, content) == 0;
}

int writeFileAtomicErr(const std::string& linkPath, const std::string& content, WriteMode mode) {
  struct stat st;
  // A new file must not appear where any name is, a link included.
  if (mode == WriteMode::NoReplace && ::lstat(linkPath.c_str(), &st) == 0) return EEXIST;
  std::string path;
  if (int err = resolveLinks(linkPath, path)) return err;
  if (::stat(path.c_str(), &st) == 0) {
    if (mode == WriteMode::NoReplace) return EEXIST;
    if (::access(path.c_str(), W_OK) != 0) return errno;
    // A file without a single write bit was made read-only on purpose; the
    // superuser's access() says yes to it all the same.
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  }
  // Same directory as the target, so the rename never crosses file systems,
  // and a short name of its own: the target's name plus a suffix could pass
  // the length limit of a name. The process id and a counter keep two saves
  // apart.
  static unsigned counter = 0;
  std::string prefix = dirOf(path) + "/" + TEMP_PREFIX + std::to_string(::getpid()) + "-";
  std::string tmp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    tmp = prefix + std::to_string(counter++);
    // 0666 before the umask, like a file opened with fopen.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int err = 0;
  if (!writeAll(fd, content) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err) {
    // A new file must never land on one that appeared meanwhile: link fails
    // where rename would replace.
    if (mode == WriteMode::NoReplace) {
      if (::link(tmp.c_str(), path.c_str()) != 0) err = errno;
      ::unlink(tmp.c_str());
      if (err) return err;
    } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
      err = errno;
    }
  }
  if (err) {
    ::unlink(tmp.c_str());
    return err;
  }
  syncDir(path);
  storagePersist();
  return 0;
}

std::string saveErrorText(int err) {
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM: return "read-only";
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EEXIST: return "file exists";
    default: return std::strerror(err);
  }
}

int removeStaleTempFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  const std::string prefix = TEMP_PREFIX;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // ".tmp-" digits "-" digits, and nothing else.
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size() || dash > 9) continue;
    if (rest.find_first_not_of("0123456789-") != std::string::npos) continue;
    if (rest.find('-', dash + 1) != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    // A save of a game still running (another copy, or this one) is left alone.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}
