// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int state = -1;  // -1: not decided yet
}  // namespace

// The environment is read once, on the first call; traceSetOn overrides it at any time.
bool traceOn() {
  if (state < 0) {
    const char* v = std::getenv("TAVRICK_DEBUG");
    // Only exactly "1" turns traces on; "true" or "01" leave them off.
    state = v && std::strcmp(v, "1") == 0;
  }
  return state == 1;
}

void traceSetOn(bool on) { state = on; }

void trace(const char* fmt, ...) {
  if (!traceOn()) return;
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
}
