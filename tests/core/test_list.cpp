// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/list.h"
#include "core/strutil.h"

#include <climits>
#include <vector>

namespace {
// Starts at l->next: l itself is a head node whose data is not part of the contents.
std::vector<int> contents(listItem* l) {
  std::vector<int> out;
  for (listItem* it = l->next; it; it = it->next) out.push_back(*listData<int>(it));
  return out;
}
}  // namespace

TEST(List, FreshListIsEmpty) {
  listItem* l = initList();
  EXPECT_EQ(listSize(l), 0);
  EXPECT_EQ(listGetItemData(l, 0), nullptr);
  freeList(l);
}

TEST(List, InsertPositions) {
  struct Case { int pos; std::vector<int> want; } cases[] = {
      {0, {9, 1, 2}}, {1, {1, 9, 2}}, {2, {1, 2, 9}}, {3, {1, 2}}, {-1, {1, 2}}};
  for (const Case& c : cases) {
    int a = 1, b = 2, n = 9;
    listItem* l = initList();
    listAddData(l, &a);
    listAddData(l, &b);
    listInsertData(l, &n, c.pos);
    EXPECT_EQ(contents(l), c.want) << "position " << c.pos;
    freeList(l);
  }
}

TEST(List, RemoveReturnsPredecessorAndKeepsNext) {
  int a = 1, b = 2, c = 3;
  listItem* l = initList();
  listAddData(l, &a);
  listAddData(l, &b);
  listAddData(l, &c);
  listItem* first = l->next;
  listItem* second = first->next;
  listItem* third = second->next;
  // Returns the node before the removed one; for the first item that is the head l.
  EXPECT_EQ(listRemoveItem(l, first), l);
  EXPECT_EQ(first->next, second);  // a walker may continue from the removed node
  // first is no longer in the list, so the call returns nullptr and changes nothing.
  EXPECT_EQ(listRemoveItem(l, first), nullptr);
  EXPECT_EQ(listRemoveItem(l, third), second);
  EXPECT_EQ(contents(l), std::vector<int>{2});
  EXPECT_EQ(listGetItemData(l, 1), nullptr);
  // The removed nodes are the caller's to delete; freeList only sees what is still linked.
  delete first;
  delete third;
  freeList(l);
}

TEST(Strings, SplitVals) {
  struct Case { const char* in; char ch; int ret; const char* set; const char* val; } cases[] = {
      {"#name=x", '=', 0, "", ""},
      {"no separator", '=', 0, "", ""},
      {"key=", '=', 1, "key", ""},
      {"=value", '=', 1, "", "value"},
      {" a = b=c", '=', 1, " a ", " b=c"},
      {"3:4", ':', 1, "3", "4"},
  };
  for (const Case& c : cases) {
    std::string set = "old", val = "old";
    EXPECT_EQ(splitVals(c.ch, c.in, set, val), c.ret) << c.in;
    EXPECT_EQ(set, c.set) << c.in;
    EXPECT_EQ(val, c.val) << c.in;
  }
}

TEST(Strings, StripNewLineAndCharrpos) {
  std::string s = "line\r\n";
  stripNewLine(s);
  EXPECT_EQ(s, "line");
  s = "a\nb";
  stripNewLine(s);
  // Everything from the first line-end character on is cut, including any text after it.
  EXPECT_EQ(s, "a");
  EXPECT_EQ(charrpos("packs/x", '/'), 5);
  // charrpos gives the index of the last ch. It returns 0 both when ch is absent and when ch is
  // only at index 0.
  EXPECT_EQ(charrpos("nothing", '/'), 0);
  EXPECT_EQ(charrpos("/start", '/'), 0);
  EXPECT_EQ(charrpos("a/b/c", '/'), 3);
}

TEST(Strings, LenientInt) {
  struct Case { const char* in; int want; } cases[] = {
      {"42", 42}, {"  -7x", -7}, {"abc", 0}, {"", 0}, {"+3", 3},
      {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(lenientInt(c.in), c.want) << c.in;
}

TEST(Strings, StrictInt) {
  struct Case { const char* in; long long lo, hi; bool ok; long long want; } cases[] = {
      {"42", 0, 100, true, 42},
      {"-7", -10, 10, true, -7},
      {"+3", 0, 9, true, 3},
      {"0", 0, 1, true, 0},
      {"4294967298", 0, 2147483647, false, 0},   // would wrap through 32 bits
      {"99999999999999999999999", LLONG_MIN, LLONG_MAX, false, 0},
      {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
      {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0},
      {"-1", 0, 1, false, 0},
      {"2", 0, 1, false, 0},
      {"0x10", 0, 100, false, 0},
      {"30 ", 0, 100, false, 0},
      {" 30", 0, 100, false, 0},
      {"12abc", 0, 100, false, 0},
      {"", 0, 100, false, 0},
      {"-", -5, 5, false, 0},
  };
  for (const Case& c : cases) {
    long long out = 12345;
    EXPECT_EQ(strictInt(c.in, c.lo, c.hi, out), c.ok) << c.in;
    // On failure out keeps its earlier value, 12345.
    EXPECT_EQ(out, c.ok ? c.want : 12345) << c.in;
  }
}
