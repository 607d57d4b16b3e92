// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one container: a singly linked list of untyped pointers behind a
// sentinel head. The list never owns its elements. Board lists and particle
// systems rely on the walk-and-remove semantics of listRemoveItem.

struct listItem {
  void* data = nullptr;
  listItem* next = nullptr;
};

listItem* initList();
void listAddData(listItem* start, void* data);
void listInsertData(listItem* start, void* data, int p);
listItem* listRemoveItem(listItem* start, listItem* item);
int listSize(listItem* start);
void* listGetItemData(listItem* start, int index);
void freeList(listItem* start);

// Typed access for callers that know what they stored.
template <typename T>
T* listData(listItem* node) {
  return static_cast<T*>(node->data);
}
template <typename T>
T* listGet(listItem* start, int index) {
  return static_cast<T*>(listGetItemData(start, index));
}
