// SPDX-License-Identifier: GPL-3.0-or-later
// The teleport text of a level file's "teleport" lines: whatever it adds
// must write as a line that reads back as the same teleport.
#include "core/teleport.h"
#include "fuzz_util.h"

FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = fuzzText(data, size);
  listItem* l = initList();
  const int added = teleAddFromString(l, in, "fuzz");
  if (added != (listSize(l) == 1 ? 1 : 0)) fuzzFail("the result does not match the list");
  if (added) {
    const std::optional<std::string> lines = teleMkStrings(l);
    const std::string key = "teleport=";
    if (!lines || lines->compare(0, key.size(), key) != 0 || lines->back() != '\n')
      fuzzFail("a teleport writes no teleport line");
    listItem* back = initList();
    if (!teleAddFromString(back, lines->substr(key.size(), lines->size() - key.size() - 1), "fuzz"))
      fuzzFail("a written teleport does not read back");
    const telePort_t* a = listData<telePort_t>(l->next);
    const telePort_t* b = listData<telePort_t>(back->next);
    if (a->sx != b->sx || a->sy != b->sy || a->dx != b->dx || a->dy != b->dy)
      fuzzFail("a written teleport reads back different");
    teleFreeList(back);
  }
  teleFreeList(l);
  return 0;
}
