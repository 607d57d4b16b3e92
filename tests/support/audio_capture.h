// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What SDL's disk audio driver wrote: raw 16-bit little-endian stereo at
// 44.1 kHz, analysed the way an ear would judge it: where sounds begin,
// the largest jump between two samples, and how close the sum came to
// full scale.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace capture {

constexpr int RATE = 44100;

struct pcm_t {
  std::vector<int16_t> left, right;
  size_t frames() const { return left.size(); }
};

inline pcm_t readRaw(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  pcm_t p;
  for (size_t i = 0; i + 3 < raw.size(); i += 4) {
    auto at = [&raw](size_t k) {
      return static_cast<int16_t>(static_cast<uint8_t>(raw[k]) | (static_cast<uint8_t>(raw[k + 1]) << 8));
    };
    p.left.push_back(at(i));
    p.right.push_back(at(i + 2));
  }
  return p;
}

inline int peak(const pcm_t& p) {
  int m = 0;
  for (size_t i = 0; i < p.frames(); ++i) m = std::max({m, std::abs(int{p.left[i]}), std::abs(int{p.right[i]})});
  return m;
}

// Samples at full scale (either sign), the mark of a clipped sum.
inline int fullScaleSamples(const pcm_t& p) {
  int n = 0;
  for (size_t i = 0; i < p.frames(); ++i)
    n += (p.left[i] >= 32767 || p.left[i] <= -32767) + (p.right[i] >= 32767 || p.right[i] <= -32767);
  return n;
}

struct step_t {
  int size = 0;
  size_t frame = 0;
};

// The largest jump between neighbouring samples of either channel in
// [from, to).
inline step_t largestStep(const pcm_t& p, size_t from = 1, size_t to = SIZE_MAX) {
  step_t s;
  to = std::min(to, p.frames());
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
    const int d = std::max(std::abs(p.left[i] - p.left[i - 1]), std::abs(p.right[i] - p.right[i - 1]));
    if (d > s.size) s = {d, i};
  }
  return s;
}

// Where sounds start: the first frame above threshold after at least
// quietFrames frames at or below quiet. Returns the frames of the onsets and
// the peak level of the 5 ms that follow each.
struct onset_t {
  size_t frame = 0;
  int level = 0;
};
inline std::vector<onset_t> onsets(const pcm_t& p, int threshold, int quiet = 64, size_t quietFrames = 220) {
  std::vector<onset_t> out;
  bool armed = true;
  size_t silent = 0;
  for (size_t i = 0; i < p.frames(); ++i) {
    const int a = std::max(std::abs(int{p.left[i]}), std::abs(int{p.right[i]}));
    if (a <= quiet) {
      if (++silent >= quietFrames) armed = true;
    } else {
      silent = 0;
    }
    if (armed && a > threshold) {
      onset_t o{i, 0};
      for (size_t k = i; k < std::min(p.frames(), i + RATE / 200); ++k)
        o.level = std::max({o.level, std::abs(int{p.left[k]}), std::abs(int{p.right[k]})});
      out.push_back(o);
      armed = false;
    }
  }
  return out;
}

// The longest run of frames at or below quiet between first and last, the
// gap a listener hears as silence.
inline size_t longestQuiet(const pcm_t& p, size_t first, size_t last, int quiet = 64) {
  size_t best = 0, run = 0;
  last = std::min(last, p.frames());
  for (size_t i = first; i < last; ++i) {
    const int a = std::max(std::abs(int{p.left[i]}), std::abs(int{p.right[i]}));
    run = a <= quiet ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

inline double ms(size_t frames) { return frames * 1000.0 / RATE; }

}  // namespace capture
