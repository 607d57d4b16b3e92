// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: quiet readers and a loud failure.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>

// The readers report what they skip on standard output; a fuzzer feeds them
// nothing but bad input, millions of times. libFuzzer itself writes to
// standard error, which stays.
inline void fuzzQuietStdout() {
  std::fflush(stdout);
  int fd = ::open("/dev/null", O_WRONLY);
  if (fd >= 0) {
    ::dup2(fd, 1);
    ::close(fd);
  }
}

inline std::string fuzzText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise (a round trip that does not come back the same) is a
// finding like a crash: say what, and abort so libFuzzer keeps the input.
[[noreturn]] inline void fuzzFail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

#define FUZZ_QUIET_INIT                                         \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {          \
    fuzzQuietStdout();                                          \
    return 0;                                                   \
  }
