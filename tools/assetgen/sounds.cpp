// SPDX-License-Identifier: GPL-3.0-or-later
// The effects: menu blips, the level samples and the firework sounds.
// Each is a few lines of synthesis; all are mono, short and end in silence.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "assets.h"
#include "audio.h"
#include "loudness.h"

namespace ag {
namespace {

const float kTwoPi = 6.28318530718f;
const float kPi = 3.14159265f;

float env(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

Pcm render(float seconds, const std::function<float(float t)>& f) {
  Pcm p;
  p.s.resize(size_t(seconds * kRate));
  for (size_t i = 0; i < p.s.size(); i++) p.s[i] = f(float(i) / kRate);
  return p;
}

// A soft bell: a sine with a quieter partial above, struck and decaying.
float bell(float t, float hz, float decay) {
  if (t < 0) return 0;
  float e = env(t, 0.002f, decay);
  return e * (std::sin(kTwoPi * hz * t) + 0.35f * std::sin(kTwoPi * hz * 2.76f * t) * std::exp(-t / (decay * 0.4f)) +
              0.2f * std::sin(kTwoPi * hz * 2.0f * t));
}

void save(const Ctx& c, const std::string& rel, Pcm p, float peak, int serial) {
  normalise(p, peak);  // takes the DC away too, so the ramps come after it
  fadeEnds(p, 3.0f, 8.0f);
  writeOgg(c.path(rel), p, 0.4f, serial);
}

Pcm menuMove() {
  return render(0.07f, [](float t) {
    float hz = 900 + 300 * std::min(1.0f, t / 0.03f);
    return env(t, 0.002f, 0.018f) * std::sin(kTwoPi * hz * t) * 0.8f;
  });
}

Pcm menuClick() {
  Noise n(3);
  Biquad bp = Biquad::bandpass(2400, 3);
  // Repeats every 50 ms while the button is held, so it is a soft tick.
  return render(0.03f, [&](float t) {
    return env(t, 0.0008f, 0.005f) * (std::sin(kTwoPi * 1500 * t) * 0.7f + bp.run(n.next()) * 0.5f);
  });
}

Pcm click() {
  Noise n(5);
  Biquad bp = Biquad::bandpass(3200, 2);
  return render(0.05f, [&](float t) { return env(t, 0.0005f, 0.008f) * bp.run(n.next()); });
}

Pcm brickMove() {
  // A short slide: band-passed noise gliding down, over a soft knock.
  Noise n(7);
  Biquad bp;
  return render(0.16f, [&](float t) {
    bp.setBandpass(2600 - 9000 * t, 1.5f);
    float slide = bp.run(n.next()) * env(t, 0.01f, 0.05f);
    float knock = std::sin(kTwoPi * (180 - 300 * t) * t) * env(t, 0.001f, 0.03f);
    return slide * 0.9f + knock * 0.6f;
  });
}

Pcm brickGrab() {
  return render(0.12f, [](float t) {
    float a = bell(t, 660, 0.03f), b = bell(t - 0.035f, 990, 0.04f);
    return a * 0.6f + b * 0.6f;
  });
}

Pcm brickBreak() {
  // A bright pop with a little glassy arpeggio above it.
  Noise n(11);
  Biquad hp = Biquad::highpass(1800);
  return render(0.45f, [&](float t) {
    float pop = hp.run(n.next()) * env(t, 0.001f, 0.025f);
    float thump = std::sin(kTwoPi * (260 - 400 * t) * t) * env(t, 0.001f, 0.04f);
    float ch = bell(t, 1046.5f, 0.12f) * 0.5f + bell(t - 0.05f, 1318.5f, 0.12f) * 0.45f + bell(t - 0.1f, 1568, 0.14f) * 0.4f;
    return pop * 0.5f + thump * 0.5f + ch * 0.5f;
  });
}

Pcm scoreTick() {
  return render(0.045f, [](float t) { return bell(t, 1760, 0.012f) * 0.7f; });
}

Pcm rocketBoom() {
  Noise n(13), m(17);
  Biquad lp = Biquad::lowpass(900), lp2 = Biquad::lowpass(160);
  Biquad hp = Biquad::highpass(2500);
  return render(1.3f, [&](float t) {
    lp.setLowpass(1400 * std::exp(-t * 3) + 120);
    float boom = lp.run(n.next()) * env(t, 0.004f, 0.25f);
    float sub = lp2.run(m.next()) * 3 * env(t, 0.01f, 0.3f);
    // Crackle: sparse clicks of filtered noise later on.
    float cr = 0;
    if (t > 0.15f) {
      float k = std::fmod(t * 37.0f + std::sin(t * 91.0f), 1.0f);
      cr = hp.run(m.next()) * (k < 0.08f ? 1.0f : 0.0f) * env(t - 0.15f, 0.05f, 0.35f);
    }
    return boom * 1.2f + sub * 0.8f + cr * 0.5f;
  });
}

Pcm rocketLaunch() {
  Noise n(19);
  Biquad bp;
  float ph = 0;
  return render(0.8f, [&](float t) {
    bp.setBandpass(500 + 3500 * t, 2.5f);
    float whoosh = bp.run(n.next()) * env(t, 0.08f, 0.35f);
    ph += (1200 + 1800 * t) / kRate;
    float whistle = std::sin(kTwoPi * ph) * 0.15f * env(t, 0.2f, 0.25f);
    return whoosh + whistle;
  });
}

Pcm countdownBeep() {
  return render(0.22f, [](float t) {
    float e = env(t, 0.004f, 0.08f);
    return e * (std::sin(kTwoPi * 659.25f * t) * 0.7f + std::sin(kTwoPi * 1318.5f * t) * 0.15f);
  });
}

Pcm startChime() {
  return render(0.6f, [](float t) {
    float e = env(t, 0.004f, 0.2f);
    return e * (std::sin(kTwoPi * 880 * t) * 0.5f + std::sin(kTwoPi * 1318.5f * t) * 0.35f + std::sin(kTwoPi * 1760 * t) * 0.15f);
  });
}

Pcm timeoutSad() {
  // Three falling notes with a slight wobble: a gentle "oh no".
  Osc o;
  Biquad lp = Biquad::lowpass(1800);
  const float notes[3] = {67, 66, 65};
  return render(1.1f, [&](float t) {
    int i = std::min(2, int(t / 0.25f));
    float lt = t - i * 0.25f;
    float len = i == 2 ? 0.85f : 0.25f;
    float hz = noteHz(notes[i]) * (1 + 0.012f * std::sin(kTwoPi * 5.5f * t));
    if (i == 2) hz *= std::pow(2.0f, -lt * 0.25f);
    float e = std::min(1.0f, lt / 0.01f) * std::max(0.0f, 1 - lt / len) * (i == 2 ? 1.0f : 0.85f);
    return lp.run(o.saw(hz)) * e * 0.6f;
  });
}

Pcm victory() {
  // A little fanfare: C E G C' then a held major chord.
  const float notes[4] = {72, 76, 79, 84};
  Osc o[4];
  Osc chord[3];
  Biquad lp = Biquad::lowpass(3000);
  return render(1.5f, [&](float t) {
    float v = 0;
    for (int i = 0; i < 4; i++) {
      float st = i * 0.1f;
      if (t < st) continue;
      float lt = t - st;
      float e = i < 3 ? env(lt, 0.004f, 0.1f) : env(lt, 0.004f, 0.45f);
      v += o[i].pulse(noteHz(notes[i]), 0.3f) * e * 0.35f;
    }
    if (t > 0.3f) {
      float lt = t - 0.3f;
      float e = std::min(1.0f, lt / 0.02f) * std::exp(-lt / 0.5f);
      const float ch[3] = {60, 64, 67};
      for (int i = 0; i < 3; i++) v += chord[i].saw(noteHz(ch[i])) * e * 0.15f;
    }
    return lp.run(v);
  });
}

Pcm oneWayMove() {
  // A quick conveyor "zip": a rising buzzy sweep, band-limited.
  Osc o;
  Biquad lp = Biquad::lowpass(2500);
  return render(0.14f, [&](float t) {
    float hz = 220 + 900 * t;
    return lp.run(o.pulse(hz, 0.25f)) * env(t, 0.004f, 0.04f) * 0.5f;
  });
}

Pcm teleported() {
  // A shimmering upward sweep with vibrato: something just blinked away.
  float ph = 0, ph2 = 0;
  return render(0.42f, [&](float t) {
    float hz = 500 * std::pow(4.0f, t / 0.42f) * (1 + 0.03f * std::sin(kTwoPi * 30 * t));
    ph += hz / kRate;
    ph2 += hz * 1.5f / kRate;
    float mod = std::sin(kTwoPi * ph2) * 2.0f * std::exp(-t * 4);
    return std::sin(kTwoPi * ph + mod) * env(t, 0.01f, 0.12f) * 0.7f;
  });
}


// ---------------------------------------------------------------- machines

// A struck piece of metal: inharmonic partials that die away at their own rates.
float clang(float t, float hz, float decay) {
  if (t < 0) return 0;
  const float ratio[4] = {1.0f, 2.32f, 4.25f, 6.63f};
  float v = 0;
  for (int i = 0; i < 4; i++) v += std::sin(kTwoPi * hz * ratio[i] * t) * std::exp(-t * (1 + i) / decay) / float(1 + i);
  return v * std::min(1.0f, t / 0.0008f);
}

Pcm mBrickMove() {
  Noise n(31);
  Biquad bp;
  Osc o;
  return render(0.18f, [&](float t) {
    bp.setBandpass(1400 + 1200 * std::sin(t * 40), 2.0f);
    float scrape = bp.run(n.next()) * env(t, 0.01f, 0.07f);
    float buzz = o.pulse(95, 0.3f) * env(t, 0.002f, 0.04f);
    return scrape * 0.9f + buzz * 0.35f;
  });
}

Pcm mBrickGrab() {
  return render(0.14f, [](float t) { return clang(t, 1900, 0.02f) * 0.6f + clang(t - 0.03f, 1500, 0.02f) * 0.6f; });
}

Pcm mBrickBreak() {
  Noise n(33);
  Biquad hp = Biquad::highpass(2500);
  return render(0.5f, [&](float t) {
    float burst = hp.run(n.next()) * env(t, 0.001f, 0.03f);
    // A ratchet running down under the clang.
    float tick = std::fmod(t * (40 - 40 * t), 1.0f) < 0.08f ? hp.run(n.next()) * 0.6f : 0.0f;
    return clang(t, 620, 0.12f) * 0.7f + burst * 0.5f + tick * env(t, 0.02f, 0.15f);
  });
}

Pcm mScoreTick() {
  Noise n(35);
  Biquad bp = Biquad::bandpass(5200, 4);
  return render(0.04f, [&](float t) { return bp.run(n.next()) * env(t, 0.0005f, 0.006f) + clang(t, 3100, 0.006f) * 0.3f; });
}

Pcm mRocketBoom() {
  Noise n(37);
  Biquad lp = Biquad::lowpass(700);
  return render(1.1f, [&](float t) {
    lp.setLowpass(900 * std::exp(-t * 4) + 90);
    return lp.run(n.next()) * env(t, 0.003f, 0.22f) * 1.6f + clang(t - 0.05f, 180, 0.2f) * 0.4f;
  });
}

Pcm mRocketLaunch() {
  // Steam let off a valve.
  Noise n(39);
  Biquad hp = Biquad::highpass(3000), bp;
  return render(0.7f, [&](float t) {
    bp.setBandpass(2500 + 3000 * t, 1.2f);
    return bp.run(hp.run(n.next())) * env(t, 0.05f, 0.3f) * 2.0f;
  });
}

Pcm mCountdown() {
  Osc o;
  Biquad lp = Biquad::lowpass(2200);
  return render(0.2f, [&](float t) { return lp.run(o.pulse(440, 0.5f)) * env(t, 0.003f, 0.07f) * 0.6f; });
}

Pcm mStart() {
  // A factory whistle, two pipes a sixth apart.
  Noise n(41);
  Biquad bp = Biquad::bandpass(3000, 1);
  return render(0.75f, [&](float t) {
    float e = std::min(1.0f, t / 0.05f) * std::max(0.0f, 1 - std::max(0.0f, t - 0.45f) / 0.3f);
    float pipes = std::sin(kTwoPi * 587 * t) * 0.5f + std::sin(kTwoPi * 987 * t) * 0.35f;
    return (pipes + bp.run(n.next()) * 0.25f) * e;
  });
}

Pcm mTimeout() {
  // The machine powers down.
  Osc o;
  Biquad lp = Biquad::lowpass(1500);
  return render(1.0f, [&](float t) {
    float hz = 220 * std::pow(0.25f, t);
    return lp.run(o.saw(hz) + o.saw(hz * 1.01f) * 0.0f) * env(t, 0.01f, 0.5f) * 0.7f;
  });
}

Pcm mVictory() {
  const float notes[5] = {67, 71, 74, 79, 83};
  Osc o[5];
  Biquad lp = Biquad::lowpass(2600);
  return render(1.4f, [&](float t) {
    float v = 0;
    for (int i = 0; i < 5; i++) {
      float st = i * 0.08f;
      if (t < st) continue;
      v += o[i].pulse(noteHz(notes[i]), 0.5f) * env(t - st, 0.003f, i < 4 ? 0.09f : 0.5f) * 0.3f;
    }
    return lp.run(v) + clang(t - 0.4f, 784, 0.35f) * 0.35f;
  });
}

Pcm mOneWay() {
  // Belt links rattling over a roller.
  Noise n(43);
  Biquad bp = Biquad::bandpass(1800, 3);
  return render(0.16f, [&](float t) {
    float gate = std::fmod(t * 90, 1.0f) < 0.25f ? 1.0f : 0.15f;
    return bp.run(n.next()) * gate * env(t, 0.005f, 0.06f) * 1.5f;
  });
}

Pcm mTeleported() {
  // A capsule shot down a pneumatic tube.
  Noise n(45);
  Biquad lp;
  return render(0.45f, [&](float t) {
    lp.setLowpass(4000 * std::exp(-t * 7) + 200, 3);
    return lp.run(n.next()) * env(t, 0.01f, 0.12f) * 1.4f + clang(t - 0.3f, 900, 0.03f) * 0.4f;
  });
}

// ---------------------------------------------------------------- portals

// A glassy tone: a sine and its fifth, slightly detuned, slow decay.
float glass(float t, float hz, float decay) {
  if (t < 0) return 0;
  float e = std::min(1.0f, t / 0.004f) * std::exp(-t / decay);
  return e * (std::sin(kTwoPi * hz * t) + 0.5f * std::sin(kTwoPi * hz * 1.5f * 1.002f * t) + 0.25f * std::sin(kTwoPi * hz * 2.003f * t));
}

Pcm pBrickMove() {
  Noise n(51);
  Biquad bp;
  return render(0.2f, [&](float t) {
    bp.setBandpass(600 + 4000 * t, 2.5f);
    return bp.run(n.next()) * std::sin(kPi * std::min(1.0f, t / 0.2f)) * 1.6f;
  });
}

Pcm pBrickGrab() {
  return render(0.2f, [](float t) { return glass(t, 1174.7f, 0.05f) * 0.5f; });
}

Pcm pBrickBreak() {
  return render(0.6f, [](float t) {
    float v = glass(t, 880, 0.2f) * 0.35f + glass(t - 0.04f, 1108.7f, 0.2f) * 0.3f + glass(t - 0.08f, 1318.5f, 0.22f) * 0.3f;
    float shimmer = std::sin(kTwoPi * 2637 * t + 3 * std::sin(kTwoPi * 7 * t)) * std::exp(-t / 0.1f) * 0.2f;
    return v + shimmer;
  });
}

Pcm pScoreTick() {
  return render(0.05f, [](float t) { return glass(t, 2093, 0.01f) * 0.5f; });
}

Pcm pRocketBoom() {
  Noise n(53);
  Biquad lp = Biquad::lowpass(500);
  return render(1.2f, [&](float t) {
    float boom = lp.run(n.next()) * env(t, 0.01f, 0.25f) * 1.4f;
    return boom + glass(t - 0.08f, 1567.98f, 0.3f) * 0.2f + glass(t - 0.16f, 2093, 0.3f) * 0.15f;
  });
}

Pcm pRocketLaunch() {
  float ph = 0;
  return render(0.7f, [&](float t) {
    ph += (300 + 1800 * t * t + 40 * std::sin(kTwoPi * 9 * t)) / kRate;
    return std::sin(kTwoPi * ph) * env(t, 0.1f, 0.3f) * 0.6f;
  });
}

Pcm pCountdown() {
  return render(0.3f, [](float t) { return glass(t, 987.77f, 0.08f) * 0.5f; });
}

Pcm pStart() {
  return render(0.7f, [](float t) {
    return glass(t, 523.25f, 0.3f) * 0.3f + glass(t - 0.07f, 659.25f, 0.3f) * 0.3f + glass(t - 0.14f, 783.99f, 0.3f) * 0.3f +
           glass(t - 0.21f, 1046.5f, 0.3f) * 0.3f;
  });
}

Pcm pTimeout() {
  float ph = 0;
  return render(1.1f, [&](float t) {
    ph += 600 * std::pow(0.3f, t) * (1 + 0.04f * std::sin(kTwoPi * 6 * t)) / kRate;
    return std::sin(kTwoPi * ph) * env(t, 0.01f, 0.45f) * 0.7f;
  });
}

Pcm pVictory() {
  const float notes[6] = {72, 76, 79, 83, 84, 88};
  return render(1.6f, [&](float t) {
    float v = 0;
    for (int i = 0; i < 6; i++) v += glass(t - i * 0.07f, noteHz(notes[i]), i == 5 ? 0.6f : 0.25f) * 0.2f;
    return v;
  });
}

Pcm pOneWay() {
  Noise n(55);
  Biquad bp;
  return render(0.18f, [&](float t) {
    bp.setBandpass(900 + 1500 * t / 0.18f, 1.5f);
    return bp.run(n.next()) * std::sin(kPi * t / 0.18f) * 1.4f;
  });
}

Pcm pTeleported() {
  // Down into the gate, out the other side.
  float ph = 0;
  return render(0.5f, [&](float t) {
    float hz = t < 0.2f ? 1600 * std::pow(0.2f, t / 0.2f) : 320 * std::pow(6.0f, (t - 0.2f) / 0.3f);
    ph += hz / kRate;
    float mod = std::sin(kTwoPi * ph * 2.01f) * 1.5f;
    return std::sin(kTwoPi * ph + mod) * env(t, 0.01f, 0.18f) * 0.7f;
  });
}

// ---------------------------------------------------------------- junctions

// A rail yard: wheels on joints, points thrown, bells, horns and tunnels.
// Each is dense for its length, so none is the quietest of its twins and
// sets the others' loudness.
float ping(float t, float hz, float decay) {
  if (t < 0) return 0;
  return env(t, 0.001f, decay) * (std::sin(kTwoPi * hz * t) + 0.4f * std::sin(kTwoPi * hz * 2.41f * t));
}

Pcm jBrickMove() {
  // Wheels rolling over a rail joint: a steady rumble with a knock in it.
  Noise n(61);
  Biquad bp = Biquad::bandpass(700, 1.2f);
  return render(0.18f, [&](float t) {
    float e = std::min(1.0f, t / 0.01f) * std::max(0.0f, 1 - std::max(0.0f, t - 0.1f) / 0.08f);
    return (bp.run(n.next()) * 1.4f + std::sin(kTwoPi * 150 * t) * 0.5f) * e;
  });
}

Pcm jBrickGrab() {
  // A signal lever taken: a thump and a latch.
  Noise n(63);
  Biquad lp = Biquad::lowpass(900);
  return render(0.12f, [&](float t) {
    return lp.run(n.next()) * env(t, 0.001f, 0.03f) * 1.4f + ping(t - 0.04f, 2200, 0.02f) * 0.5f;
  });
}

Pcm jBrickBreak() {
  // A level-crossing bell struck twice over a burst of grit.
  Noise n(65);
  Biquad bp = Biquad::bandpass(3000, 1.5f);
  return render(0.45f, [&](float t) {
    return bell(t, 1180, 0.12f) * 0.6f + bell(t - 0.09f, 1180, 0.12f) * 0.5f + bp.run(n.next()) * env(t, 0.002f, 0.05f) * 0.8f;
  });
}

Pcm jScoreTick() {
  return render(0.05f, [](float t) { return ping(t, 1760, 0.012f); });
}

Pcm jRocketBoom() {
  // A burst of steam and a low thud.
  Noise n(67);
  Biquad lp = Biquad::lowpass(800), bp;
  return render(1.0f, [&](float t) {
    lp.setLowpass(1200 * std::exp(-t * 5) + 100);
    bp.setBandpass(1500 + 1500 * t, 0.8f);
    return lp.run(n.next()) * env(t, 0.003f, 0.2f) * 1.5f + bp.run(n.next()) * env(t, 0.05f, 0.3f) * 0.5f;
  });
}

Pcm jRocketLaunch() {
  // A rising whistle over hissing steam.
  Noise n(69);
  Biquad hp = Biquad::highpass(2500);
  float ph = 0;
  return render(0.7f, [&](float t) {
    ph += (700 + 900 * t) / kRate;
    return std::sin(kTwoPi * ph) * env(t, 0.08f, 0.35f) * 0.6f + hp.run(n.next()) * env(t, 0.02f, 0.25f) * 0.7f;
  });
}

Pcm jCountdown() {
  return render(0.22f, [](float t) { return bell(t, 880, 0.08f) * 0.8f; });
}

Pcm jStart() {
  // A two-note horn: the train leaves.
  Osc o, o2;
  Biquad lp = Biquad::lowpass(1800);
  return render(0.8f, [&](float t) {
    float hz = t < 0.35f ? 311 : 392;
    float e = std::min(1.0f, t / 0.03f) * std::max(0.0f, 1 - std::max(0.0f, t - 0.6f) / 0.2f);
    return lp.run(o.saw(hz) * 0.5f + o2.saw(hz * 1.26f) * 0.4f) * e * 0.8f;
  });
}

Pcm jTimeout() {
  // The horn sags: the last train has gone.
  Osc o, o2;
  Biquad lp = Biquad::lowpass(1400);
  return render(1.0f, [&](float t) {
    float hz = 330 * std::pow(0.5f, t);
    float e = std::min(1.0f, t / 0.02f) * std::max(0.0f, 1 - std::max(0.0f, t - 0.55f) / 0.45f);
    return lp.run(o.tri(hz) * 0.6f + o2.tri(hz * 1.19f) * 0.5f) * e;
  });
}

Pcm jVictory() {
  // Three whistles climbing, then a bell.
  return render(1.1f, [](float t) {
    float v = 0;
    const float notes[3] = {784, 988, 1175};
    for (int i = 0; i < 3; i++) {
      float u = t - 0.15f * i;
      if (u >= 0 && u < 0.5f) v += std::sin(kTwoPi * notes[i] * u) * env(u, 0.02f, 0.18f) * 0.5f;
    }
    return v + bell(t - 0.45f, 1568, 0.2f) * 0.5f;
  });
}

Pcm jOneWay() {
  // Points thrown: a clank and the blade sliding across.
  Noise n(71);
  Biquad bp;
  return render(0.25f, [&](float t) {
    bp.setBandpass(900 + 3000 * t, 2);
    return ping(t, 420, 0.04f) * 0.6f + bp.run(n.next()) * env(t, 0.01f, 0.08f) * 1.3f;
  });
}

Pcm jTeleported() {
  // Into a tunnel and out: the roar closes in, then opens again.
  Noise n(73);
  Biquad bp;
  return render(0.5f, [&](float t) {
    float f = t < 0.25f ? 3000 * std::pow(0.15f, t / 0.25f) : 450 * std::pow(6.0f, (t - 0.25f) / 0.25f);
    bp.setBandpass(f, 1.5f);
    return bp.run(n.next()) * std::sin(kPi * t / 0.5f) * 1.8f;
  });
}

// The sounds every pack has its own version of. A player who changes packs
// hears each one as loud as before: the versions are scaled to one
// loudness (over their bodies, not their peaks), the default pack's at its
// own peak, or lower where another version would come too near full scale.
struct Twin {
  const char* file;
  float peak;  // of the default pack's version
  Pcm (*make[4])();  // default, machines, portals, junctions
};
const Twin kTwins[] = {
    {"brickmove.ogg", 0.6f, {brickMove, mBrickMove, pBrickMove, jBrickMove}},
    {"brickgrab.ogg", 0.55f, {brickGrab, mBrickGrab, pBrickGrab, jBrickGrab}},
    {"brickbreak.ogg", 0.75f, {brickBreak, mBrickBreak, pBrickBreak, jBrickBreak}},
    {"scoretick.ogg", 0.4f, {scoreTick, mScoreTick, pScoreTick, jScoreTick}},
    {"rocketboom.ogg", 0.7f, {rocketBoom, mRocketBoom, pRocketBoom, jRocketBoom}},
    {"rocketlaunch.ogg", 0.5f, {rocketLaunch, mRocketLaunch, pRocketLaunch, jRocketLaunch}},
    {"countdown.ogg", 0.65f, {countdownBeep, mCountdown, pCountdown, jCountdown}},
    {"start.ogg", 0.75f, {startChime, mStart, pStart, jStart}},
    {"timeout.ogg", 0.7f, {timeoutSad, mTimeout, pTimeout, jTimeout}},
    {"victory.ogg", 0.8f, {victory, mVictory, pVictory, jVictory}},
    {"onewaymove.ogg", 0.55f, {oneWayMove, mOneWay, pOneWay, jOneWay}},
    {"teleported.ogg", 0.6f, {teleported, mTeleported, pTeleported, jTeleported}},
};

float loudnessDb(const Pcm& p) { return bodyLoudnessDb(p.s, p.channels, kRate); }

// Version `which` of the twin, scaled to the loudness all versions share.
Pcm twinAtCommonLoudness(const Twin& t, int which) {
  // Well below full scale: the encoder's ringing adds to sharp peaks.
  const float ceilingDb = 20 * std::log10(0.8f);
  Pcm mine;
  float target = 0, quietest = 1e9f;
  for (int v = 0; v < 4; v++) {
    Pcm p = t.make[v]();
    normalise(p, 1.0f);
    fadeEnds(p, 3.0f, 8.0f);  // measured as it will be heard
    float l = loudnessDb(p);
    if (v == 0) target = l + 20 * std::log10(t.peak);
    quietest = std::min(quietest, l);
    if (v == which) mine = std::move(p);
  }
  // At peak 1 a version is as loud as it can be; none may go past the ceiling.
  target = std::min(target, quietest + ceilingDb);
  float gain = std::pow(10.0f, (target - loudnessDb(mine)) / 20);
  for (float& v : mine.s) v *= gain;
  return mine;
}

// The Masters pack's version: the default pack's sound played lower, as in
// a hall of stone, with two echoes behind it; then brought to
// the default version's loudness, so the packs still sound alike in volume.
Pcm mastersTwin(const Twin& t) {
  Pcm dry = twinAtCommonLoudness(t, 0);
  const float target = loudnessDb(dry);
  const size_t echo1 = size_t(0.11f * kRate), echo2 = size_t(0.23f * kRate);
  // A fourth down makes the sound a third longer; the long fanfares go down
  // less, so that with their echoes they still end within two seconds.
  const float fits = float(dry.frames()) / (1.95f * kRate - float(echo2));
  const float ratio = std::max(0.75f, fits);
  const size_t len = size_t(float(dry.frames()) / ratio);
  Pcm out;
  out.channels = 1;
  out.s.assign(len + echo2, 0.0f);
  for (size_t i = 0; i < len; i++) {
    float at = float(i) * ratio;
    size_t j = size_t(at);
    float f = at - float(j);
    // Mixed down to one channel: the echoes carry the room, not the panning.
    auto sample = [&](size_t k) {
      if (k >= dry.frames()) return 0.0f;
      float sum = 0;
      for (int ch = 0; ch < dry.channels; ch++) sum += dry.s[k * size_t(dry.channels) + size_t(ch)];
      return sum / float(dry.channels);
    };
    float v = sample(j) * (1 - f) + sample(j + 1) * f;
    out.s[i] += v;
    out.s[i + echo1] += 0.32f * v;
    out.s[i + echo2] += 0.14f * v;
  }
  fadeEnds(out, 3.0f, 20.0f);
  float gain = std::pow(10.0f, (target - loudnessDb(out)) / 20);
  float peak = 0;
  for (float v : out.s) peak = std::max(peak, std::fabs(v) * gain);
  // Never past the ceiling the twins keep: quieter is better than clipped.
  if (peak > 0.8f) gain *= 0.8f / peak;
  for (float& v : out.s) v *= gain;
  return out;
}

void saveTwin(const Ctx& c, const std::string& dir, const Twin& t, int which, int serial) {
  Pcm p = twinAtCommonLoudness(t, which);
  writeOgg(c.path(dir + t.file), p, 0.4f, serial);
}

}  // namespace

void makeSounds(const Ctx& c) {
  save(c, "data/snd/menumove.ogg", menuMove(), 0.6f, 101);
  save(c, "data/snd/menuclick.ogg", menuClick(), 0.35f, 102);
  std::string d = std::string(kPack) + "/themes/snd/";
  save(c, d + "click.ogg", click(), 0.5f, 110);
  int serial = 111;
  for (const Twin& t : kTwins) saveTwin(c, d, t, 0, serial++);
}

void makePackSounds(const Ctx& c, PackStyle st) {
  // click.ogg is never played, so the packs leave it to the default pack.
  bool m = st == PackStyle::Machines;
  std::string d = std::string(m ? kMachinesPack : kPortalsPack) + "/themes/snd/";
  int serial = (m ? 300 : 400) + 1;
  for (const Twin& t : kTwins) saveTwin(c, d, t, m ? 1 : 2, serial++);
}

void makeJunctionSounds(const Ctx& c) {
  std::string d = std::string(kJunctionsPack) + "/themes/snd/";
  int serial = 501;
  for (const Twin& t : kTwins) saveTwin(c, d, t, 3, serial++);
}

void makeMastersSounds(const Ctx& c) {
  std::string d = std::string(kMastersPack) + "/themes/snd/";
  int serial = 601;
  for (const Twin& t : kTwins) writeOgg(c.path(d + t.file), mastersTwin(t), 0.4f, serial++);
}

}  // namespace ag
