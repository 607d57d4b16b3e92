// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two kinds of level lists: one per pack, made when the pack is read, and
// the list of the player's own levels in the user level directory. Files are
// numbered from 0; a list ends at the first number that cannot be read.

#include "core/list.h"

#include <optional>
#include <string>

struct levelInfo_t;

// A new list of "<dir>/levels/level<i>.tvl" for i = 0, 1, ... followed by the
// completion entry, whose only value is imgFile: the asset lookup's
// "complete.png", made while the pack being listed is current.
void makeLevelList(listItem** list, const std::string& dir);
// Releases a list made by makeLevelList and every description in it.
void freeLevelList(listItem** list);

void makeUserLevelList();
// Adds the level in fn unless an entry with that exact file is listed.
void addUserLevel(const std::string& fn);
// File of user level num; nullopt when num is not a listed level.
std::optional<std::string> userLevelFile(int num);
int getNumUserLevels();
// Where a new user level goes: "<user level dir>/level<i>.tvl" with the first
// i whose file does not exist, so that no level of the player's is ever
// written over, whatever gaps the numbering has.
std::string nextFreeUserLevelFile();
// Whether fn names a file of that form (the editor's --edit may name any).
bool isUserLevelFile(const std::string& fn);
// The user level list (levelInfo_t*), for the editor's list.
listItem* userLevels();
