// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/rand.h"

#include <cstdint>

namespace {
// glibc's additive generator with its default seed of 1: 34 words made from
// the seed by a multiplicative step, 310 outputs thrown away, then each word
// the sum of the ones 31 and 3 places back, returned without its lowest bit.
struct additive_t {
  uint32_t r[34];
  int at = 0;  // where the next word goes, in the ring of the last 34

  additive_t() {
    int32_t word = 1;
    r[0] = 1;
    for (int i = 1; i < 31; ++i) {
      // 16807 * word mod (2^31 - 1), without overflowing 32 bits.
      const int32_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      r[i] = static_cast<uint32_t>(word);
    }
    for (int i = 31; i < 34; ++i) r[i] = r[i - 31];
    at = 0;
    for (int i = 34; i < 344; ++i) next();
  }
  uint32_t next() {
    // The ring holds words i-34 .. i-1 at positions i % 34.
    const uint32_t v = r[(at + 34 - 31) % 34] + r[(at + 34 - 3) % 34];
    r[at] = v;
    at = (at + 1) % 34;
    return v;
  }
};

additive_t gen;
}  // namespace

int gfxRand() { return static_cast<int>(gen.next() >> 1); }

void gfxRandReset() { gen = additive_t(); }
