// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the input, split at zero bytes, is the argument list.
#include "cli/cli.h"
#include "fuzz_util.h"

#include <vector>

// Splits each fuzz input at zero bytes into arguments after the program name, parses them with
// cliParse, and aborts through fuzzFail when a refusal gives no reason or an accepted line holds a
// negative count or an incomplete screenshot.
FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"tavrick"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  // The last piece counts even when empty: "a\0" gives the arguments "a" and "".
  if (size > 0) args.push_back(cur);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  // argv ends in a null pointer like a C main's, and its pointers stay valid only while args
  // lives.
  argv.push_back(nullptr);
  cliOptions_t opt;
  std::string err;
  const bool ok = cliParse(static_cast<int>(args.size()), argv.data(), opt, err);
  if (!ok && err.empty()) fuzzFail("a refused command line without a reason");
  if (ok && (opt.frames < 0 || opt.scale < 0 || opt.playLives < 0)) fuzzFail("a negative count accepted");
  for (const cliShot_t& s : opt.shots)
    if (ok && (s.frame < 1 || s.file.empty())) fuzzFail("a screenshot without its frame or file");
  return 0;
}
