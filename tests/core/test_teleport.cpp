// SPDX-License-Identifier: GPL-3.0-or-later
// Teleports: the list, its text form and bricks jumping in play.
#include <gtest/gtest.h>

#include <tuple>

#include "support/board_fixture.h"

using fixture::Level;

namespace {
using Tele = std::tuple<int, int, int, int>;
std::vector<Tele> teleports(listItem* l) {
  std::vector<Tele> out;
  for (listItem* it = l->next; it; it = it->next) {
    const telePort_t* t = listData<telePort_t>(it);
    out.emplace_back(t->sx, t->sy, t->dx, t->dy);
  }
  return out;
}
}  // namespace

TEST(TeleportText, ParsesOrRefuses) {
  struct Case {
    const char* text;
    bool added;
    Tele want;
  } cases[] = {
      {"3,4:7,8", true, {3, 4, 7, 8}},
      {"10,10:0,0", true, {10, 10, 0, 0}},
      {" 1,+2:03,4xyz", true, {1, 2, 3, 4}},  // lenient numbers, tail ignored
      {"a,b:c,d", true, {0, 0, 0, 0}},        // no digits read as 0
      {"3,4;7,8", false, {}},                 // no colon
      {"3:7,8", false, {}},                   // no comma in the source
      {"3,4:7", false, {}},                   // no comma in the destination
      {"#3,4:7,8", false, {}},                // reads as a comment
      {"", false, {}},
      {"11,0:0,0", false, {}},  // cells off the board are refused when read
      {"0,0:0,-1", false, {}},
      {"99999999999,0:0,0", false, {}},
  };
  for (const Case& c : cases) {
    listItem* l = initList();
    testing::internal::CaptureStdout();
    EXPECT_EQ(teleAddFromString(l, c.text), c.added ? 1 : 0) << c.text;
    std::string out = testing::internal::GetCapturedStdout();
    if (c.added) {
      EXPECT_EQ(teleports(l), std::vector<Tele>{c.want}) << c.text;
      EXPECT_EQ(out, "");
    } else {
      EXPECT_TRUE(teleports(l).empty()) << c.text;
      EXPECT_NE(out.find(std::string("'") + c.text + "'"), std::string::npos) << out;
    }
    teleFreeList(l);
  }
  listItem* l = initList();
  testing::internal::CaptureStdout();
  teleAddFromString(l, "3,4;7,8");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "teleAddFromString failed because of string '3,4;7,8'\n");
  teleFreeList(l);
}

TEST(TeleportText, WrittenLinesAndRemoval) {
  listItem* l = initList();
  EXPECT_EQ(teleMkStrings(l), std::nullopt);
  teleAddToList(l, 1, 2, 3, 4);
  teleAddToList(l, 10, 0, 0, 10);
  EXPECT_EQ(teleMkStrings(l), std::optional<std::string>("teleport=1,2:3,4\nteleport=10,0:0,10\n"));
  teleAddToList(l, 3, 4, 5, 5);
  teleAddToList(l, 3, 4, 6, 6);
  teleRemoveFromList(l, 3, 4);  // both from (3,4) go; the one ending there stays
  EXPECT_EQ(teleports(l), (std::vector<Tele>{{1, 2, 3, 4}, {10, 0, 0, 10}}));
  teleRemoveFromList(l, 1, 2);
  teleRemoveFromList(l, 10, 0);
  EXPECT_EQ(teleMkStrings(l), std::nullopt);
  teleFreeList(l);
}

TEST(Teleporting, ChainsFollowListOrder) {
  // P = (0,10), Q = (5,10), R = (10,10).
  struct Case {
    std::vector<Tele> list;
    const char* afterOne;
    const char* afterTwo;
  } cases[] = {
      {{{0, 10, 5, 10}, {5, 10, 10, 10}}, "..........1", "..........1"},
      {{{5, 10, 10, 10}, {0, 10, 5, 10}}, ".....1", "..........1"},
      // Two from one source: the first takes the brick.
      {{{0, 10, 3, 10}, {0, 10, 7, 10}}, "...1", "...1"},
      // Destination taken: the brick waits.
      {{{0, 10, 1, 10}}, "12", "12"},
  };
  for (const Case& c : cases) {
    Level lv({std::string(c.list.size() == 1 ? "12" : "1")});
    for (const Tele& t : c.list)
      teleAddToList(lv.info.teleList, std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t));
    lv.step();
    EXPECT_EQ(lv.picture(), c.afterOne);
    lv.step();
    EXPECT_EQ(lv.picture(), c.afterTwo);
  }
}

TEST(Teleporting, JumpKeepsTheBrickWholeAndMakesItsEffects) {
  Level lv({"1.", "##", "..", "##"});
  teleAddToList(lv.info.teleList, 0, 7, 1, 9);
  brickType* b = lv.at(0, 7);
  b->dmx = 1;
  lv.cur.x = lv.cur.dx = 0;
  lv.cur.y = lv.cur.dy = 7;
  lv.cur.lock = 1;
  doTelePort(&lv.pf, &lv.cur);
  EXPECT_EQ(lv.picture(), "|##|.1|##");
  EXPECT_EQ(b->sx, 1);
  EXPECT_EQ(b->dx, 1);
  EXPECT_EQ(b->sy, 9);
  EXPECT_EQ(b->dy, 9);
  EXPECT_EQ(b->pxx, 20);
  EXPECT_EQ(b->pxy, 180);
  EXPECT_EQ(b->dmx, 1);  // a queued push survives the jump
  ASSERT_EQ(lv.events.size(), 1u);
  const BoardEvent& e = lv.events[0];
  EXPECT_EQ(e.kind, BoardEventKind::Teleported);
  EXPECT_EQ(e.brick, b);
  EXPECT_EQ(std::make_tuple(e.fromPx, e.fromPy, e.px, e.py), std::make_tuple(0, 140, 20, 180));
  // The held brick took the cursor along.
  EXPECT_EQ(b->curLock, 1);
  EXPECT_EQ(lv.cur.x, 1);
  EXPECT_EQ(lv.cur.dx, 1);
  EXPECT_EQ(lv.cur.y, 9);
  EXPECT_EQ(lv.cur.dy, 9);
  EXPECT_EQ(lv.cur.px, 16);
  EXPECT_EQ(lv.cur.py, 176);
}

TEST(Teleporting, OnlyBricksAtRestJump) {
  // A brick sliding through the source waits until it rests there.
  Level lv({"1....", "#####"});
  teleAddToList(lv.info.teleList, 1, 9, 4, 9);
  brickType* b = lv.at(0, 9);
  ASSERT_EQ(curMoveBrick(&lv.pf, b, 1), 1);
  for (int i = 0; i < 4; ++i) lv.step();
  EXPECT_EQ(lv.moving(), 1);
  lv.step();
  EXPECT_EQ(lv.picture(), "....1|#####");
  // Movers, walls and the other objects stay put; so does everything when the
  // description holds a teleport off the board (the editor can make any).
  Level other({"HV<>G#"});
  for (int x = 0; x < 6; ++x) teleAddToList(other.info.teleList, x, 10, x, 5);
  teleAddToList(other.info.teleList, 11, 10, 7, 10);
  teleAddToList(other.info.teleList, 0, 10, 0, -1);
  doTelePort(&other.pf, nullptr);
  EXPECT_EQ(other.picture(), "HV<>G#");
}
