// SPDX-License-Identifier: GPL-3.0-or-later
// Sound building blocks: a sample buffer, a few oscillators and filters,
// and the Ogg Vorbis writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr int kRate = 44100;

struct Pcm {
  int channels = 1;
  std::vector<float> s;  // interleaved
  size_t frames() const { return s.size() / size_t(channels); }
};

// Encodes at the given Vorbis quality (-0.1 .. 1.0) with a fixed stream
// serial, so the same samples always give the same file.
void writeOgg(const std::string& path, const Pcm& pcm, float quality, int serial);

// Scales so that the loudest sample is at `peak` (below full scale), takes
// away any DC offset and, for effects, ramps both ends so nothing clicks.
void normalise(Pcm& p, float peak);
void fadeEnds(Pcm& p, float inMs, float outMs);

float noteHz(float midi);

struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  static Biquad lowpass(float hz, float q = 0.707f);
  static Biquad highpass(float hz, float q = 0.707f);
  static Biquad bandpass(float hz, float q = 1.0f);
  void setLowpass(float hz, float q = 0.707f);
  void setBandpass(float hz, float q = 1.0f);
  float run(float x);
};

struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
  float next() {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    return float(int32_t(s)) / 2147483648.0f;
  }
};

// Band-limited saw and pulse (polyBLEP).
float polyBlep(float t, float dt);
struct Osc {
  float phase = 0;
  float saw(float hz);
  float pulse(float hz, float width = 0.5f);
  float sine(float hz);
  float tri(float hz);
};

// A small stereo reverb for the music (combs and all-passes).
struct Reverb {
  Reverb(float size, float damp);
  void run(float inL, float inR, float& outL, float& outR);
 private:
  struct Comb { std::vector<float> buf; size_t i = 0; float fb, damp, store = 0; float run(float x); };
  struct AllPass { std::vector<float> buf; size_t i = 0; float run(float x); };
  std::vector<Comb> combL, combR;
  std::vector<AllPass> apL, apR;
};

}  // namespace ag
