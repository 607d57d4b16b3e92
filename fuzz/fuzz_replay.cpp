// SPDX-License-Identifier: GPL-3.0-or-later
// A replay script: whatever parses must write and parse back the same.
#include "cli/replay.h"
#include "fuzz_util.h"

// Parses each input as a replay script: a failure must name a line and leave no events, and a
// success must write a text that parses back to events with the same frame, button and down state.
FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<replayEvent_t> events;
  std::string err;
  if (!replayParse(fuzzText(data, size), events, err)) {
    if (err.compare(0, 5, "line ") != 0) fuzzFail("an error that names no line: " + err);
    if (!events.empty()) fuzzFail("a failed parse left events");
    return 0;
  }
  const std::string written = replayText(events);
  std::vector<replayEvent_t> back;
  if (!replayParse(written, back, err)) fuzzFail("a written script does not parse: " + err);
  if (back.size() != events.size()) fuzzFail("a written script has a different length");
  // Events are compared one by one in order, so a reordered read-back fails too.
  for (size_t i = 0; i < back.size(); ++i)
    if (back[i].frame != events[i].frame || back[i].button != events[i].button ||
        back[i].down != events[i].down)
      fuzzFail("a written script reads back different");
  return 0;
}
