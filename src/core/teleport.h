// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Teleports: one-way links from a source cell to a destination cell, kept in
// the level description's teleList, and their text form in level files.

#include <optional>
#include <string>

#include "core/list.h"

struct telePort_t {
  int sx = 0, sy = 0;
  int dx = 0, dy = 0;
};

void teleAddToList(listItem* l, int sx, int sy, int dx, int dy);
// Parses "sx,sy:dx,dy" and appends the teleport. A malformed text, or one
// whose cells lie outside the board, is reported and skipped; where (the
// file and line, when known) goes into the report of the latter. 1 when added.
int teleAddFromString(listItem* l, const std::string& str, const std::string& where = "");
void teleRemoveFromList(listItem* l, int sx, int sy);
// The level-file lines of every teleport in list order; nothing for an empty list.
std::optional<std::string> teleMkStrings(listItem* l);
void teleFreeList(listItem* l);
