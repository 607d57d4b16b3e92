// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safeopen.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string sizeText(std::size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string tooLarge(unsigned long long size, std::size_t maxBytes) {
  return "it is " + std::to_string(size) + " bytes, more than the " + sizeText(maxBytes) +
         " a file of its kind may have";
}

}  // namespace

SafeFile::~SafeFile() {
  if (fd_ >= 0) ::close(fd_);
}

SafeFile& SafeFile::operator=(SafeFile&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}

int SafeFile::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void safeReportRefused(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;
  if (!reported.insert(path + '\n' + why).second) return;
  std::printf("   Warning: '%s' skipped: %s.\n", path.c_str(), why.c_str());
}

FileStatus safeOpen(const std::string& path, std::size_t maxBytes, SafeFile& out) {
  out = SafeFile();
  // O_NONBLOCK: opening a named pipe must not wait for a writer. O_NOCTTY: a
  // terminal device named like a level must not become ours.
  SafeFile f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!f) {
    if (errno == ENOENT || errno == ENOTDIR) return FileStatus::Missing;
    safeReportRefused(path, std::string("it cannot be opened (") + std::strerror(errno) + ")");
    return FileStatus::Refused;
  }
  struct stat st;
  if (::fstat(f.fd(), &st) != 0) {
    safeReportRefused(path, std::string("it cannot be examined (") + std::strerror(errno) + ")");
    return FileStatus::Refused;
  }
  if (!S_ISREG(st.st_mode)) {
    safeReportRefused(path, "it is " + kindOf(st.st_mode) + ", not a regular file");
    return FileStatus::Refused;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    safeReportRefused(path, tooLarge(static_cast<unsigned long long>(st.st_size), maxBytes));
    return FileStatus::Refused;
  }
  // A regular file never blocks anyway; the flag goes so that whoever reads
  // on (the mixer streaming a song) sees a plain descriptor.
  int flags = ::fcntl(f.fd(), F_GETFL);
  if (flags >= 0) ::fcntl(f.fd(), F_SETFL, flags & ~O_NONBLOCK);
  out = std::move(f);
  return FileStatus::Ok;
}

FileStatus safeReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  SafeFile f;
  FileStatus s = safeOpen(path, maxBytes, f);
  if (s != FileStatus::Ok) return s;
  // The size seen at the open is only a hint: the file may grow while it is
  // read, and the bound holds whatever happens. One byte more than allowed
  // is asked for, to tell a file of exactly maxBytes from a longer one.
  for (;;) {
    const std::size_t have = out.size();
    const std::size_t want = std::min<std::size_t>(64 * 1024, maxBytes - have) + 1;
    out.resize(have + want);
    ssize_t n = ::read(f.fd(), &out[have], want);
    if (n < 0 && errno == EINTR) {
      out.resize(have);
      continue;
    }
    if (n < 0) {
      safeReportRefused(path, std::string("it cannot be read (") + std::strerror(errno) + ")");
      out.clear();
      return FileStatus::Refused;
    }
    out.resize(have + static_cast<std::size_t>(n));
    if (n == 0) break;
    if (out.size() > maxBytes) {
      safeReportRefused(path, "it grew past the " + sizeText(maxBytes) + " a file of its kind may have");
      out.clear();
      return FileStatus::Refused;
    }
  }
  return FileStatus::Ok;
}
