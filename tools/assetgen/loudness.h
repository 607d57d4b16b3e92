// SPDX-License-Identifier: GPL-3.0-or-later
// How loud a sound is to a listener, as one number: the RMS level (dB of
// full scale) over the sound's body, the 10 ms stretches no more than 20 dB
// below its loudest one. A short click and a long chord of the same body
// level sound about as loud; the silence an effect ends in does not count.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ag {

inline float bodyLoudnessDb(const std::vector<float>& s, int channels, int rate) {
  const size_t ch = size_t(std::max(1, channels));
  const size_t frames = s.size() / ch;
  const size_t win = std::max<size_t>(1, size_t(rate) / 100);
  std::vector<double> ms;
  for (size_t at = 0; at < frames; at += win) {
    size_t end = std::min(frames, at + win);
    double sum = 0;
    for (size_t i = at * ch; i < end * ch; i++) sum += double(s[i]) * s[i];
    ms.push_back(sum / double((end - at) * ch));
  }
  if (ms.empty()) return -120.0f;
  double top = *std::max_element(ms.begin(), ms.end());
  if (top <= 0) return -120.0f;
  double sum = 0;
  size_t n = 0;
  for (double m : ms)
    if (m >= top / 100) {
      sum += m;
      n++;
    }
  return float(10 * std::log10(sum / double(n)));
}

}  // namespace ag
