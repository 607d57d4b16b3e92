// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/teleport.h"

#include <cstdio>

#include "core/board.h"
#include "core/strutil.h"

// Allocates each teleport with new and hands it to the list. teleRemoveFromList and teleFreeList
// delete it, so every item in a teleport list has to come from here. Unlike teleAddFromString,
// this does not check that the cells are on the board.
void teleAddToList(listItem* l, int sx, int sy, int dx, int dy) {
  listAddData(l, new telePort_t{sx, sy, dx, dy});
}

int teleAddFromString(listItem* l, const std::string& str, const std::string& where) {
  std::string src, dst, sxs, sys, dxs, dys;
  // For "3,4:7,8" the text splits at ':' into "3,4" and "7,8", and each of those splits at ','. A
  // failure at any of the three splits rejects the whole text.
  if (!splitVals(':', str, src, dst) || !splitVals(',', src, sxs, sys) ||
      !splitVals(',', dst, dxs, dys)) {
    std::printf("teleAddFromString failed because of string '%s'\n", str.c_str());
    return 0;
  }
  int sx = lenientInt(sxs), sy = lenientInt(sys), dx = lenientInt(dxs), dy = lenientInt(dys);
  // A teleport off the board could never fire and would make every user
  // check its cells; refuse it here, where the text names the culprit.
  if (!onBoard(sx, sy) || !onBoard(dx, dy)) {
    // The " in " and the where text are printed only when where is non-empty, so a caller without
    // a file name gets the plain message.
    std::printf("teleAddFromString refused '%s'%s%s: cells must lie in 0..10\n", str.c_str(),
                where.empty() ? "" : " in ", where.c_str());
    return 0;
  }
  teleAddToList(l, sx, sy, dx, dy);
  return 1;
}

// Removes every teleport whose source cell is (sx, sy), not just the first, and frees both the
// teleport and its list item.
void teleRemoveFromList(listItem* l, int sx, int sy) {
  listItem* it = l->next;
  while (it) {
    // The successor is read before the item may be deleted, so the walk goes on past a removed
    // item.
    listItem* next = it->next;
    telePort_t* t = listData<telePort_t>(it);
    if (t->sx == sx && t->sy == sy) {
      listRemoveItem(l, it);
      delete t;
      delete it;
    }
    it = next;
  }
}

// A null or empty list gives nullopt rather than an empty string. One teleport from 1,2 to 3,4
// gives "teleport=1,2:3,4\n".
std::optional<std::string> teleMkStrings(listItem* l) {
  if (!l || !l->next) return std::nullopt;
  std::string out;
  for (listItem* it = l->next; it; it = it->next) {
    const telePort_t* t = listData<telePort_t>(it);
    out += "teleport=" + std::to_string(t->sx) + "," + std::to_string(t->sy) + ":" +
           std::to_string(t->dx) + "," + std::to_string(t->dy) + "\n";
  }
  return out;
}

void teleFreeList(listItem* l) {
  if (!l) return;
  // The teleports are deleted here, while the items still point at them, before freeList takes the
  // list.
  for (listItem* it = l->next; it; it = it->next) delete listData<telePort_t>(it);
  freeList(l);
}
