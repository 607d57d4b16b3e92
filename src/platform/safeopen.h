// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file the game reads that someone else may have made (a pack's levels,
// info.ini and pictures, the player's settings and high scores, sounds,
// songs, replay scripts) is opened through here. Packs come from strangers'
// archives, which can carry symlinks to devices, named pipes and files made
// to be huge; none of those may hang the game, eat its memory or be taken
// for the file that should be there.
//
// A file is opened without waiting (a named pipe with nobody writing would
// block a plain open for ever), then the open descriptor, not the name, is
// examined: only a regular file, links followed, is read. Anything else, and
// a regular file larger than its kind allows, is refused with one message
// that names it and says why; the caller goes on as if it were missing.
// No SDL here: the rules' level reader uses it too.

#include <cstddef>
#include <string>

enum class FileStatus {
  Ok,       // opened (or read) whole
  Missing,  // not there: nothing printed, the caller decides if that is worth a word
  Refused,  // there but not to be read: already reported
};

// The largest level file, info.ini, settings.ini, high-score file or replay
// script we read; the real ones are a few kilobytes at most.
constexpr std::size_t TEXT_FILE_MAX = 1024 * 1024;

// An open file descriptor, closed when the holder goes.
class SafeFile {
 public:
  SafeFile() = default;
  explicit SafeFile(int fd) : fd_(fd) {}
  ~SafeFile();
  SafeFile(SafeFile&& o) noexcept : fd_(o.release()) {}
  SafeFile& operator=(SafeFile&& o) noexcept;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over; the holder no longer closes it.
  int release();

 private:
  int fd_ = -1;
};

// Opens path for reading when it is a regular file of at most maxBytes.
FileStatus safeOpen(const std::string& path, std::size_t maxBytes, SafeFile& out);

// Reads such a file whole into out (emptied first).
FileStatus safeReadFile(const std::string& path, std::size_t maxBytes, std::string& out);

// Prints the refusal of path with the reason why, for readers that refuse a
// file for what is in it (a picture too large to decode). Each path is
// reported once per run, so a file looked at again and again (a level's
// preview in the level choice) does not fill the output.
void safeReportRefused(const std::string& path, const std::string& why);
