// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Directory listing for the player's own music: the parent entry, the
// subdirectories and the .ogg/.mp3 files of one directory, in the order the
// directory yields them.

#include "core/list.h"

#include <string>

struct fileListItem_t {
  std::string fullName;  // "<dir>/<name>", "<dir>/.." for the parent entry
  std::string name;      // "[..]", "[<subdir>]" or the file name
  int dir = 0;           // 1 for the parent entry and subdirectories
};

// Replaces the current list by a listing of path.
void fileListMake(const std::string& path);
// The current list (fileListItem_t*), null when there is none.
listItem* fileList();
void fileListFree();
