// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Every file the game writes (settings, high scores, the editor's levels) goes
// through here, so that a full disk, a crash or a pulled card in the middle of
// a save can never leave a half-written file where the player's data was.
//
// The content is written to a temporary file beside the target, flushed to the
// disk and only then renamed over the old file. On any failure the temporary
// file is removed, the old file stays exactly as it was, and false is
// returned; the caller prints its own message.
bool writeFileAtomic(const std::string& path, const std::string& content);

enum class WriteMode {
  Replace,    // an existing file is replaced (unless it is read-only)
  NoReplace,  // an existing file is never touched: the save fails with EEXIST
};
// The same, telling why: 0 on success, else the errno of what failed. A
// target the player made read-only is refused (EACCES) rather than renamed
// over, which the directory's permissions alone would allow.
int writeFileAtomicErr(const std::string& path, const std::string& content,
                       WriteMode mode = WriteMode::Replace);
// A failed save's errno in a few words for the screen: "read-only",
// "disk full", "file exists", or the system's own text.
std::string saveErrorText(int err);

// Removes the temporary files of saves that never finished (the game was
// killed half-way) from dir: only names of the form ".tmp-PID-N" whose
// process is gone, never anything else. Returns how many were removed.
int removeStaleTempFiles(const std::string& dir);
