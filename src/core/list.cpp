// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list.h"

listItem* initList() { return new listItem(); }

// Walks to the last node before appending, so each add costs one step per element already held;
// start must be the sentinel head, never null.
void listAddData(listItem* start, void* data) {
  listItem* it = start;
  while (it->next) it = it->next;
  it->next = new listItem{data, nullptr};
}

// Position 0 is the sentinel, so p = 0 inserts at the front and p = listSize appends; a negative p
// or one past the end inserts nothing.
void listInsertData(listItem* start, void* data, int p) {
  int pos = 0;
  for (listItem* it = start; it; it = it->next, ++pos) {
    if (pos == p) {
      it->next = new listItem{data, it->next};
      return;
    }
  }
}

listItem* listRemoveItem(listItem* start, listItem* item) {
  for (listItem* prev = start; prev->next; prev = prev->next) {
    if (prev->next == item) {
      // The unlinked node keeps its next pointer so a caller walking the list
      // may continue from it.
      prev->next = item->next;
      // The node before item is returned, so a walker can step back to it and carry on with its
      // next; item itself is not deleted.
      return prev;
    }
  }
  return nullptr;
}

int listSize(listItem* start) {
  int n = 0;
  for (listItem* it = start->next; it; it = it->next) ++n;
  return n;
}

void* listGetItemData(listItem* start, int index) {
  if (index < 0) return nullptr;
  int i = 0;
  for (listItem* it = start->next; it; it = it->next, ++i)
    if (i == index) return it->data;
  return nullptr;
}

// The sentinel is deleted along with every node; the data pointers are left to whoever stored
// them.
void freeList(listItem* start) {
  while (start) {
    listItem* next = start->next;
    delete start;
    start = next;
  }
}
