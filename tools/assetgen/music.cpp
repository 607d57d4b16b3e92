// SPDX-License-Identifier: GPL-3.0-or-later
// The tunes: a menu tune and the level songs. Each is composed here from a
// chord progression, a generated but repeated melody, bass and drums, and
// rendered as one seamless loop: every note and every reverb tail that runs
// past the end is wrapped around to the start.
//
// A song is a short intro and a long body: its sections come back changed
// (another bass figure, another lead voice, an arpeggio more or less, the
// tune's ending answered differently), and a small ornament at the end of
// each bar is chosen so that no bar sounds exactly like one heard before.
// Over two minutes pass before anything repeats exactly, which is when the
// whole file starts again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets.h"
#include "audio.h"
#include "canvas.h"
#include "loudness.h"

namespace ag {
namespace {

const float kTwoPi = 6.28318530718f;

struct Loop {
  size_t len = 0;              // frames
  std::vector<float> l, r;     // dry mix
  std::vector<float> sl, sr;   // reverb send
  explicit Loop(size_t n) : len(n), l(n), r(n), sl(n), sr(n) {}
  void add(size_t at, float v, float pan, float send) {
    size_t i = at % len;
    float gl = std::sqrt(0.5f * (1 - pan)), gr = std::sqrt(0.5f * (1 + pan));
    l[i] += v * gl;
    r[i] += v * gr;
    sl[i] += v * gl * send;
    sr[i] += v * gr * send;
  }
};

struct Song {
  std::string file;
  int serial;
  float bpm;
  int root;                    // midi note of the key's tonic (bass octave)
  std::vector<int> scale;      // semitones of the mode
  int bars;
  uint64_t seed;
  // Per bar: scale degree of the chord root (0 = tonic), and the section
  // letter: 'I' intro, 'A', 'B', 'C' bridge.
  std::vector<int> chords;
  std::string sections;
  int leadVoice;               // 0 pulse lead, 1 bell, 2 soft saw
  float swing;
  // 0 the default pack's band; 1 machines: sixteenth hats, a metal clank
  // on the off-beats and a pumping bass; 2 portals: no snare, a slow kick,
  // bell arpeggios in every section and more room.
  int style = 0;
};

// ---------------------------------------------------------------- instruments

struct Ctx2 {
  Loop& loop;
  size_t step;  // frames per sixteenth
};

float adsr(float t, float dur, float a, float d, float s, float rel) {
  float v;
  if (t < a) v = t / a;
  else if (t < a + d) v = 1 - (1 - s) * (t - a) / d;
  else v = s;
  if (t > dur) v *= std::max(0.0f, 1 - (t - dur) / rel);
  return v;
}

void bassNote(Loop& L, size_t at, float dur, int midi, float vol) {
  Osc o, sub;
  Biquad lp;
  float hz = noteHz(float(midi));
  size_t n = size_t((dur + 0.08f) * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    lp.setLowpass(300 + 1400 * std::exp(-t * 14), 1.2f);
    float v = lp.run(o.saw(hz)) * 0.7f + sub.sine(hz) * 0.6f;
    L.add(at + i, v * adsr(t, dur, 0.004f, 0.12f, 0.7f, 0.06f) * vol, 0.0f, 0.05f);
  }
}

void padChord(Loop& L, size_t at, float dur, const std::vector<int>& notes, float vol) {
  size_t n = size_t((dur + 0.5f) * kRate);
  int k = 0;
  for (int m : notes) {
    for (int d = -1; d <= 1; d += 2) {
      Osc o;
      o.phase = 0.13f * float(k + 1);
      Biquad lp = Biquad::lowpass(1400, 0.6f);
      float hz = noteHz(float(m)) * (1 + d * 0.0035f);
      float pan = d * 0.55f;
      for (size_t i = 0; i < n; i++) {
        float t = float(i) / kRate;
        float v = lp.run(o.saw(hz)) * adsr(t, dur, 0.25f, 0.3f, 0.8f, 0.45f);
        L.add(at + i, v * vol * 0.075f, pan, 0.6f);
      }
      k++;
    }
  }
}

void leadNote(Loop& L, size_t at, float dur, int midi, float vol, int voice) {
  Osc o, o2;
  Biquad lp = Biquad::lowpass(voice == 2 ? 2200 : 3800, 0.8f);
  float hz = noteHz(float(midi));
  size_t n = size_t((dur + (voice == 1 ? 0.8f : 0.12f)) * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float vib = 1 + 0.006f * std::sin(kTwoPi * 5.2f * t) * std::min(1.0f, std::max(0.0f, (t - 0.15f) / 0.2f));
    float v;
    if (voice == 0) {
      v = lp.run(o.pulse(hz * vib, 0.3f) * 0.6f + o2.saw(hz * vib * 1.003f) * 0.25f) * adsr(t, dur, 0.006f, 0.1f, 0.75f, 0.08f);
    } else if (voice == 1) {
      // Bell-ish: a sine with a decaying overtone, no sustain.
      float e = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.35f);
      v = (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * hz * 3.0f * t) * std::exp(-t / 0.08f) +
           0.15f * std::sin(kTwoPi * hz * 2.0f * t)) * e * 0.8f;
      if (t > dur + 0.7f) v *= std::max(0.0f, 1 - (t - dur - 0.7f) / 0.1f);
    } else {
      v = lp.run(o.saw(hz * vib) * 0.5f + o2.saw(hz * vib * 0.996f) * 0.5f) * adsr(t, dur, 0.03f, 0.2f, 0.7f, 0.12f);
    }
    L.add(at + i, v * vol, 0.15f, 0.35f);
  }
}

void pluck(Loop& L, size_t at, int midi, float vol, float pan) {
  float hz = noteHz(float(midi));
  size_t n = size_t(0.35f * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float e = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.09f);
    float v = (std::sin(kTwoPi * hz * t) * 0.8f + 0.25f * std::sin(kTwoPi * hz * 4 * t) * std::exp(-t / 0.02f)) * e;
    if (t > 0.3f) v *= (0.35f - t) / 0.05f;
    L.add(at + i, v * vol, pan, 0.4f);
  }
}

void kick(Loop& L, size_t at, float vol) {
  size_t n = size_t(0.3f * kRate);
  float ph = 0;
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float hz = 45 + 110 * std::exp(-t * 30);
    ph += hz / kRate;
    float e = std::min(1.0f, t / 0.001f) * std::exp(-t / 0.12f);
    if (t > 0.25f) e *= (0.3f - t) / 0.05f;
    L.add(at + i, std::sin(kTwoPi * ph) * e * vol, 0.0f, 0.0f);
  }
}

void snare(Loop& L, size_t at, float vol, uint32_t seed) {
  Noise nz(seed);
  Biquad bp = Biquad::bandpass(1900, 0.8f), hp = Biquad::highpass(600);
  size_t n = size_t(0.22f * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float e = std::min(1.0f, t / 0.001f);
    float noise = hp.run(bp.run(nz.next())) * std::exp(-t / 0.06f) * 2.2f;
    float tone = std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.04f) * 0.6f;
    float v = (noise + tone) * e;
    if (t > 0.18f) v *= (0.22f - t) / 0.04f;
    L.add(at + i, v * vol, -0.05f, 0.25f);
  }
}

void hat(Loop& L, size_t at, float vol, bool open, uint32_t seed) {
  Noise nz(seed);
  Biquad hp = Biquad::highpass(7000, 0.7f);
  float decay = open ? 0.09f : 0.022f;
  size_t n = size_t((open ? 0.3f : 0.08f) * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float e = std::min(1.0f, t / 0.0008f) * std::exp(-t / decay);
    float v = hp.run(nz.next()) * e;
    float tail = open ? 0.3f : 0.08f;
    if (t > tail - 0.02f) v *= (tail - t) / 0.02f;
    L.add(at + i, v * vol, 0.3f, 0.05f);
  }
}

void clank(Loop& L, size_t at, float vol, uint32_t seed) {
  const float ratio[4] = {1.0f, 2.32f, 4.25f, 6.63f};
  Noise nz(seed);
  Biquad hp = Biquad::highpass(3000);
  size_t n = size_t(0.2f * kRate);
  for (size_t i = 0; i < n; i++) {
    float t = float(i) / kRate;
    float v = 0;
    for (int k = 0; k < 4; k++) v += std::sin(kTwoPi * 523.0f * ratio[k] * t) * std::exp(-t * (1 + k) / 0.05f) / float(1 + k);
    v += hp.run(nz.next()) * std::exp(-t / 0.01f) * 0.5f;
    v *= std::min(1.0f, t / 0.0008f);
    if (t > 0.16f) v *= (0.2f - t) / 0.04f;
    L.add(at + i, v * vol, 0.35f, 0.2f);
  }
}

// ---------------------------------------------------------------- composition

struct Note {
  int step, len, degree;
};

int degreeToMidi(const Song& s, int degree, int octaveBase) {
  int n = int(s.scale.size());
  int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
  int idx = degree - oct * n;
  return octaveBase + 12 * oct + s.scale[size_t(idx)];
}

bool isChordTone(int degree, int chordRoot, int n) {
  int d = ((degree - chordRoot) % n + n) % n;
  return d == 0 || d == 2 || d == 4;
}

// One two-bar phrase (32 sixteenths) over two chords.
std::vector<Note> phrase(const Song& s, Rng& rng, int c0, int c1, int start, bool resolve) {
  static const std::vector<std::vector<std::pair<int, int>>> rhythms = {
      {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}, {16, 4}, {20, 4}, {24, 8}},
      {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
      {{0, 6}, {6, 2}, {8, 4}, {12, 4}, {16, 2}, {18, 2}, {20, 2}, {22, 2}, {24, 8}},
      {{2, 2}, {4, 2}, {6, 4}, {10, 2}, {12, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 6}},
      {{0, 3}, {3, 3}, {6, 2}, {8, 8}, {16, 3}, {19, 3}, {22, 2}, {24, 8}},
  };
  const auto& rh = rhythms[size_t(rng.irange(0, int(rhythms.size()) - 1))];
  int n = int(s.scale.size());
  std::vector<Note> out;
  int cur = start;
  for (size_t i = 0; i < rh.size(); i++) {
    int st = rh[i].first, len = rh[i].second;
    int chord = st < 16 ? c0 : c1;
    bool strong = st % 8 == 0;
    bool last = i + 1 == rh.size();
    if (last && resolve) {
      // Land on the tonic nearest to where the line is.
      int best = cur, bd = 99;
      for (int d = cur - 4; d <= cur + 4; d++)
        if (((d % n) + n) % n == 0 && std::abs(d - cur) < bd) { bd = std::abs(d - cur); best = d; }
      cur = best;
    } else if (strong || last) {
      int best = cur, bd = 99;
      for (int d = cur - 3; d <= cur + 3; d++)
        if (isChordTone(d, chord, n) && std::abs(d - cur) < bd && !(d == cur && rng.uni() < 0.5f)) { bd = std::abs(d - cur); best = d; }
      cur = best;
    } else {
      float r = rng.uni();
      int mv = r < 0.35f ? 1 : r < 0.7f ? -1 : r < 0.8f ? 2 : r < 0.9f ? -2 : 0;
      cur += mv;
    }
    cur = std::clamp(cur, 2, 11);
    out.push_back({st, len, cur});
  }
  return out;
}

Pcm renderSong(const Song& s, float& repeatSeconds) {
  size_t step = size_t(std::lround(kRate * 60.0 / s.bpm / 4));
  size_t barLen = step * 16;
  Loop L(barLen * size_t(s.bars));
  Rng rng(s.seed);
  float stepSec = float(step) / kRate;
  int n = int(s.scale.size());
  auto stepAt = [&](int bar, int st) {
    size_t swingOff = (st % 2 == 1) ? size_t(s.swing * float(step)) : 0;
    return size_t(bar) * barLen + size_t(st) * step + swingOff;
  };

  // Melodies: one per section letter, made of two-bar phrases, the first
  // phrase repeated so the tune is recognisable.
  std::vector<std::vector<Note>> melodyA, melodyB, melodyC;
  auto makeMelody = [&](int firstBar, int bars) {
    std::vector<std::vector<Note>> m;
    std::vector<Note> p1 = phrase(s, rng, s.chords[size_t(firstBar)], s.chords[size_t(firstBar + 1)], 7, false);
    std::vector<Note> p2 = phrase(s, rng, s.chords[size_t(firstBar + 2)], s.chords[size_t(firstBar + 3)], p1.back().degree, false);
    for (int b = 0; b < bars; b += 2) {
      int k = (b / 2) % 4;
      if (k == 0 || k == 2) {
        std::vector<Note> p = p1;
        if (k == 2) p.back().degree += (p.back().degree % n == 0) ? 0 : 1;  // a small answer
        m.push_back(p);
      } else if (k == 1) {
        m.push_back(p2);
      } else {
        int c0 = s.chords[size_t(firstBar + b)], c1 = s.chords[size_t(firstBar + b + 1)];
        m.push_back(phrase(s, rng, c0, c1, p2.front().degree, true));
      }
    }
    return m;
  };
  int firstA = int(s.sections.find('A')), firstB = int(s.sections.find('B'));
  int firstC = int(s.sections.find('C'));
  if (firstA >= 0) melodyA = makeMelody(firstA, 8);
  if (firstB >= 0) melodyB = makeMelody(firstB, 8);
  if (firstC >= 0) melodyC = makeMelody(firstC, 4);

  int sectionBar = 0;
  int variant = 0;  // how many times this section letter was heard before
  std::vector<std::string> heard;  // what each bar plays, to keep bars from repeating
  std::string counts(128, '\0');
  Rng orn(s.seed * 7 + 3);
  for (int bar = 0; bar < s.bars; bar++) {
    char sec = s.sections[size_t(bar)];
    if (bar == 0 || s.sections[size_t(bar - 1)] != sec) {
      sectionBar = 0;
      variant = counts[size_t(sec)]++;
    }
    bool lastOfSection = bar + 1 == s.bars || s.sections[size_t(bar + 1)] != sec;
    int chord = s.chords[size_t(bar)];
    int bassRoot = degreeToMidi(s, chord, s.root);
    bool intro = sec == 'I';
    // What this bar plays, as text: two bars alike in it sound alike.
    std::string what = std::string(1, sec) + char('0' + variant % 3) + std::to_string(sectionBar % 8) + ',' +
                       std::to_string(chord) + (lastOfSection ? "!" : "");

    // Pad: the chord in close position around middle C.
    std::vector<int> triad;
    for (int k = 0; k < 3; k++) {
      int m = degreeToMidi(s, chord + 2 * k, s.root + 24);
      while (m > s.root + 24 + 14) m -= 12;
      triad.push_back(m);
    }
    padChord(L, stepAt(bar, 0), 16 * stepSec, triad, intro ? 0.8f : 1.0f);

    // Bass.
    static const int bassA[][3] = {{0, 3, 0}, {3, 1, 0}, {6, 2, 12}, {8, 3, 0}, {11, 1, 7}, {12, 2, 0}, {14, 2, 12}};
    static const int bassI[][3] = {{0, 6, 0}, {8, 6, 0}};
    if (intro) {
      for (auto& b : bassI) bassNote(L, stepAt(bar, b[0]), float(b[1]) * stepSec, bassRoot + b[2], 0.3f);
    } else if (s.style == 1) {
      // A pumping eighth-note bass, the octave on the off-beats.
      // A pumping eighth-note bass, the octave on the off-beats; when the
      // section comes back, the fifth takes the octave's place.
      int up = variant % 2 ? degreeToMidi(s, chord + 4, s.root) - bassRoot : 12;
      for (int st = 0; st < 16; st += 2) bassNote(L, stepAt(bar, st), 1.6f * stepSec, bassRoot + (st % 4 == 2 ? up : 0), 0.3f);
    } else if (variant % 3 == 1) {
      // A walking figure: root, third, fifth, sixth.
      static const int walk[4] = {0, 2, 4, 5};
      for (int q = 0; q < 4; q++)
        bassNote(L, stepAt(bar, q * 4), 3.4f * stepSec, degreeToMidi(s, chord + walk[q], s.root), 0.34f);
    } else {
      for (auto& b : bassA) {
        int semis = b[2] == 7 ? degreeToMidi(s, chord + 4, s.root) - bassRoot : b[2];
        bassNote(L, stepAt(bar, b[0]), float(b[1]) * stepSec * 0.9f, bassRoot + semis, 0.36f);
      }
    }

    // Drums.
    uint32_t ds = uint32_t(bar * 16 + 1);
    if (s.style == 2) {
      // Portals: a heartbeat kick and soft hats, nothing sharp.
      if (bar % 2 == 0) kick(L, stepAt(bar, 0), intro ? 0.35f : 0.5f);
      if (!intro) kick(L, stepAt(bar, 10), 0.3f);
      for (int st = 2; st < 16; st += 4) hat(L, stepAt(bar, st), 0.05f, st == 14, ds + uint32_t(st));
    } else if (s.style == 1 && !intro) {
      // Machines: a four-on-the-floor press with clanks between the blows.
      for (int st : {0, 4, 8, 12}) kick(L, stepAt(bar, st), 0.55f);
      snare(L, stepAt(bar, 4), 0.26f, ds);
      snare(L, stepAt(bar, 12), 0.26f, ds + 7);
      for (int st : {6, 14}) clank(L, stepAt(bar, st), lastOfSection && st == 14 ? 0.22f : 0.13f, ds + uint32_t(st));
      for (int st = 0; st < 16; st++) hat(L, stepAt(bar, st), st % 4 == 2 ? 0.1f : 0.05f, false, ds + 100 + uint32_t(st));
    } else if (intro) {
      kick(L, stepAt(bar, 0), 0.45f);
      for (int st = 0; st < 16; st += 2) hat(L, stepAt(bar, st), 0.08f, false, ds + uint32_t(st));
    } else {
      bool busy = sec == 'B';
      kick(L, stepAt(bar, 0), 0.62f);
      kick(L, stepAt(bar, 8), 0.58f);
      if (busy || sectionBar % 2 == 1) kick(L, stepAt(bar, 10), 0.4f);
      if (lastOfSection) {
        snare(L, stepAt(bar, 4), 0.34f, ds);
        for (int st : {10, 12, 13, 14, 15}) snare(L, stepAt(bar, st), st == 12 ? 0.34f : 0.22f, ds + uint32_t(st));
      } else {
        snare(L, stepAt(bar, 4), 0.34f, ds);
        snare(L, stepAt(bar, 12), 0.34f, ds + 7);
      }
      for (int st = 0; st < 16; st += (busy ? 1 : 2)) {
        bool open = st == 14 && !lastOfSection;
        float v = (st % 4 == 0) ? 0.13f : (st % 2 == 0 ? 0.09f : 0.055f);
        hat(L, stepAt(bar, st), v, open, ds + 100 + uint32_t(st));
      }
    }

    // Arpeggio in the B and C sections: chord tones up and down.
    bool arp = sec == 'B' || sec == 'C' || (s.style == 2 && !intro) || (sec == 'A' && variant % 2 == 1);
    what += arp ? "a" : "-";
    if (arp) {
      static const int pat[8] = {0, 2, 4, 7, 4, 2, 0, 2};
      for (int st = 0; st < 16; st++) {
        int d = pat[st % 8];
        int m = degreeToMidi(s, chord + (d == 7 ? 7 : d), s.root + 36);
        pluck(L, stepAt(bar, st), m, st % 4 == 0 ? 0.13f : 0.09f, -0.45f);
      }
    }

    // Melody.
    const std::vector<std::vector<Note>>* mel = sec == 'A' ? &melodyA : sec == 'B' ? &melodyB : sec == 'C' ? &melodyC : nullptr;
    if (mel && !mel->empty()) {
      const std::vector<Note>& ph = (*mel)[size_t(sectionBar / 2) % mel->size()];
      int half = sectionBar % 2;
      // A section heard again is sung by another voice, and every third
      // time an octave higher.
      int voice = (s.leadVoice + variant) % 3;
      int octave = variant % 3 == 2 ? 12 : 0;
      for (const Note& nt : ph) {
        if (nt.step / 16 != half) continue;
        int m = degreeToMidi(s, nt.degree, s.root + 24) + octave;
        // The melody leads: the softer voices get more level to match.
        float vol = voice == 1 ? 0.42f : voice == 2 ? 0.4f : 0.27f;
        leadNote(L, stepAt(bar, nt.step % 16), float(nt.len) * stepSec * 0.92f, m, vol, voice);
        what += ' ' + std::to_string(nt.step) + ':' + std::to_string(nt.len) + ':' + std::to_string(m) + ':' + char('0' + voice);
      }
    }
    // The ornament: one soft plucked chord tone late in the bar, the first
    // choice that makes the bar unlike every bar before it.
    static const int ornSteps[4] = {14, 15, 13, 11};
    int first = orn.irange(0, 23);
    for (int k = 0; k < 24; k++) {
      int c = (first + k) % 24;
      int st = ornSteps[c % 4], deg = chord + 2 * ((c / 4) % 3) + 7 * (c / 12);
      std::string mine = what + " o" + std::to_string(st) + ':' + std::to_string(deg);
      if (k == 23 || std::find(heard.begin(), heard.end(), mine) == heard.end()) {
        pluck(L, stepAt(bar, st), degreeToMidi(s, deg, s.root + 36), intro ? 0.05f : 0.07f, 0.45f);
        heard.push_back(mine);
        break;
      }
    }
    sectionBar++;
  }
  // How long until a bar comes back exactly: the first bar that repeats one
  // before it, or else the whole song, after which the file starts again.
  int firstRepeat = s.bars;
  for (int b = 0; b < s.bars && firstRepeat == s.bars; b++)
    for (int e = 0; e < b; e++)
      if (heard[size_t(b)] == heard[size_t(e)]) {
        firstRepeat = b;
        break;
      }
  repeatSeconds = float(firstRepeat) * float(barLen) / kRate;

  // Reverb, run twice around the loop so its tail wraps into the start.
  Reverb rv(0.84f, 0.3f);
  std::vector<float> wl(L.len), wr(L.len);
  for (int pass = 0; pass < 2; pass++)
    for (size_t i = 0; i < L.len; i++) {
      float ol, orr;
      rv.run(L.sl[i], L.sr[i], ol, orr);
      if (pass == 1) { wl[i] = ol; wr[i] = orr; }
    }
  Pcm p;
  p.channels = 2;
  p.s.resize(L.len * 2);
  for (size_t i = 0; i < L.len; i++) {
    p.s[2 * i] = L.l[i] + wl[i] * 0.9f;
    p.s[2 * i + 1] = L.r[i] + wr[i] * 0.9f;
  }
  // Gentle saturation keeps the peaks round before the final level.
  float m = 0;
  for (float v : p.s) m = std::max(m, std::fabs(v));
  for (float& v : p.s) v = std::tanh(1.2f * v / m) / std::tanh(1.2f);
  return p;
}

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

std::vector<int> rep(std::vector<int> v, int times) {
  std::vector<int> out;
  for (int i = 0; i < times; i++) out.insert(out.end(), v.begin(), v.end());
  return out;
}

std::vector<int> cat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The body made long: the sections of the song's first pass (its intro, then
// the first run of each letter) come round again in a longer form until the
// whole lasts at least two minutes, ending where the intro can follow.
Song lengthen(Song s) {
  std::vector<int> prog[128];
  for (int bar = 0; bar < s.bars; bar++) {
    char sec = s.sections[size_t(bar)];
    bool firstRun = true;
    for (int b = 0; b < bar; b++)
      if (s.sections[size_t(b)] == sec && s.sections[size_t(b + 1)] != sec) firstRun = false;
    if (firstRun) prog[size_t(sec)].push_back(s.chords[size_t(bar)]);
  }
  const std::string form = "ABACBACAB";
  std::string sections(prog[size_t('I')].size(), 'I');
  std::vector<int> chords = prog[size_t('I')];
  const float barSec = 4 * 60.0f / s.bpm;
  for (size_t k = 0; float(chords.size()) * barSec < 125.0f; k++) {
    char sec = form[k % form.size()];
    if (prog[size_t(sec)].empty()) sec = 'A';
    sections.append(prog[size_t(sec)].size(), sec);
    chords.insert(chords.end(), prog[size_t(sec)].begin(), prog[size_t(sec)].end());
  }
  s.sections = sections;
  s.chords = chords;
  s.bars = int(chords.size());
  return s;
}

std::vector<Song> songs() {
  std::vector<Song> v;
  // The menu tune: unhurried, bells over pads.
  v.push_back({"data/menu-music.ogg", 201, 92, 41, kMajor, 24, 11,
               cat({{0, 3, 5, 4}, rep({0, 4, 5, 3}, 2), rep({3, 4, 2, 5}, 2), {0, 4, 3, 4}}),
               "IIIIAAAAAAAABBBBBBBBCCCC", 1, 0.0f});
  // Level song one: bright and bouncy.
  v.push_back({std::string(kPack) + "/song1.ogg", 202, 116, 36, kMajor, 32, 23,
               cat({{0, 3, 4, 4}, rep({0, 4, 5, 3}, 2), rep({5, 3, 0, 4}, 2), rep({0, 4, 5, 3}, 2), {3, 4, 0, 4}}),
               "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 0, 0.0f});
  // Level song two: minor, a little mysterious, with swing.
  v.push_back({std::string(kPack) + "/song2.ogg", 203, 100, 33, kMinor, 28, 37,
               cat({{0, 5, 3, 6}, rep({0, 5, 2, 6}, 2), rep({3, 4, 0, 0}, 2), rep({0, 5, 2, 6}, 1), {3, 4, 5, 6}}),
               "IIIIAAAAAAAABBBBBBBBCCCCCCCC", 2, 0.12f});
  // Level song three: driving, dorian.
  v.push_back({std::string(kPack) + "/song3.ogg", 204, 124, 38, kDorian, 32, 53,
               cat({{0, 3, 0, 3}, rep({0, 3, 6, 4}, 2), rep({2, 3, 4, 4}, 2), rep({0, 3, 6, 4}, 2), {6, 3, 4, 4}}),
               "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 0, 0.0f});
  // The machines pack: driving, minor, metal percussion.
  auto machine = [](const char* name, int serial, float bpm, int root, const std::vector<int>& scale, uint64_t seed,
                    std::vector<int> chords, const char* sections, int lead) {
    Song s{std::string(kMachinesPack) + "/" + name, serial, bpm, root, scale, int(chords.size()), seed, chords, sections, lead, 0.0f};
    s.style = 1;
    return s;
  };
  v.push_back(machine("works1.ogg", 301, 126, 40, kMinor, 71,
                      cat({{0, 0, 5, 6}, rep({0, 5, 3, 6}, 2), rep({5, 6, 0, 0}, 2), rep({0, 5, 3, 6}, 2), {3, 4, 6, 4}}),
                      "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 0));
  v.push_back(machine("works2.ogg", 302, 118, 38, kDorian, 83,
                      cat({{0, 3, 0, 3}, rep({0, 6, 3, 4}, 2), rep({2, 3, 0, 4}, 2), {0, 6, 3, 4}}),
                      "IIIIAAAAAAAABBBBBBBBCCCC", 2));
  v.push_back(machine("works3.ogg", 303, 134, 35, kMinor, 97,
                      cat({{0, 6, 0, 6}, rep({0, 3, 4, 4}, 2), rep({5, 6, 3, 4}, 2), rep({0, 3, 4, 4}, 2), {5, 6, 4, 4}}),
                      "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 0));
  // The portals pack: slow, dreamy, lydian and minor, bells over pads.
  const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
  auto portal = [](const char* name, int serial, float bpm, int root, const std::vector<int>& scale, uint64_t seed,
                   std::vector<int> chords, const char* sections, int lead, float swing) {
    Song s{std::string(kPortalsPack) + "/" + name, serial, bpm, root, scale, int(chords.size()), seed, chords, sections, lead, swing};
    s.style = 2;
    return s;
  };
  v.push_back(portal("gates1.ogg", 401, 84, 41, kLydian, 113,
                     cat({{0, 1, 0, 1}, rep({0, 1, 4, 3}, 2), rep({5, 1, 3, 4}, 2), {0, 1, 4, 3}}),
                     "IIIIAAAAAAAABBBBBBBBCCCC", 1, 0.0f));
  v.push_back(portal("gates2.ogg", 402, 90, 37, kMinor, 127,
                     cat({{0, 5, 0, 5}, rep({0, 5, 6, 4}, 2), rep({3, 6, 2, 5}, 2), {0, 5, 6, 4}}),
                     "IIIIAAAAAAAABBBBBBBBCCCC", 1, 0.1f));
  v.push_back(portal("gates3.ogg", 403, 96, 39, kLydian, 139,
                     cat({{0, 4, 0, 4}, rep({0, 4, 1, 5}, 2), rep({3, 1, 4, 4}, 2), rep({0, 4, 1, 5}, 2), {3, 1, 4, 4}}),
                     "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 2, 0.0f));
  // The junctions pack: the works' drive and the gates' bells in turn,
  // mixolydian and dorian, a train's steady beat.
  const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
  auto junction = [](const char* name, int serial, float bpm, int root, const std::vector<int>& scale, uint64_t seed,
                     std::vector<int> chords, const char* sections, int lead, float swing, int style) {
    Song s{std::string(kJunctionsPack) + "/" + name, serial, bpm, root, scale, int(chords.size()), seed, chords, sections, lead, swing};
    s.style = style;
    return s;
  };
  v.push_back(junction("line1.ogg", 501, 112, 38, kMixolydian, 151,
                       cat({{0, 6, 0, 6}, rep({0, 6, 3, 4}, 2), rep({3, 6, 0, 4}, 2), rep({0, 6, 3, 4}, 2), {5, 6, 4, 4}}),
                       "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 0, 0.08f, 1));
  v.push_back(junction("line2.ogg", 502, 88, 36, kDorian, 163,
                       cat({{0, 3, 0, 3}, rep({0, 3, 6, 4}, 2), rep({5, 3, 6, 4}, 2), {0, 4, 6, 3}}),
                       "IIIIAAAAAAAABBBBBBBBCCCC", 1, 0.0f, 2));
  v.push_back(junction("line3.ogg", 503, 128, 40, kMixolydian, 177,
                       cat({{0, 4, 0, 4}, rep({0, 6, 4, 3}, 2), rep({6, 3, 0, 4}, 2), rep({0, 6, 4, 3}, 2), {3, 6, 4, 4}}),
                       "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 2, 0.0f, 1));
  // The Masters pack: stately and grave, harmonic minor, the bell lead of
  // a hall; the default band's drums, slower.
  const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
  auto master = [](const char* name, int serial, float bpm, int root, const std::vector<int>& scale, uint64_t seed,
                   std::vector<int> chords, const char* sections, int lead, float swing) {
    return Song{std::string(kMastersPack) + "/" + name, serial, bpm, root, scale, int(chords.size()), seed, chords, sections, lead, swing};
  };
  v.push_back(master("hall1.ogg", 601, 88, 38, kHarmonicMinor, 211,
                     cat({{0, 4, 0, 4}, rep({0, 5, 3, 4}, 2), rep({5, 3, 1, 4}, 2), rep({0, 5, 3, 4}, 2), {3, 1, 4, 4}}),
                     "IIIIAAAAAAAABBBBBBBBAAAAAAAACCCC", 1, 0.0f));
  v.push_back(master("hall2.ogg", 602, 104, 36, kHarmonicMinor, 223,
                     cat({{0, 3, 0, 4}, rep({0, 3, 5, 4}, 2), rep({2, 5, 3, 4}, 2), {0, 3, 4, 4}}),
                     "IIIIAAAAAAAABBBBBBBBCCCC", 2, 0.08f));
  for (Song& s : v) s = lengthen(s);
  return v;
}

}  // namespace

constexpr float kSongLoudnessDb = -16.0f;

void makeMusic(const Ctx& c) {
  int n = 0;
  for (const Song& s : songs()) {
    if (!c.mine(n++)) continue;
    float repeat = 0;
    Pcm p = renderSong(s, repeat);
    // On the error stream: the regeneration check runs the generator in a
    // pipeline, where standard output goes nowhere.
    std::fprintf(stderr, "%s: %d bars, %.0f s, first exact repeat after %.0f s\n", s.file.c_str(), s.bars,
                double(p.frames()) / kRate, double(repeat));
    if (repeat < 120) throw std::runtime_error(s.file + ": a bar repeats within two minutes");
    // Every song at one loudness, so that none stands out when the next
    // level changes the tune.
    normalise(p, 1.0f);
    float gain = std::pow(10.0f, (kSongLoudnessDb - bodyLoudnessDb(p.s, p.channels, kRate)) / 20);
    if (gain > 0.85f) throw std::runtime_error(s.file + ": too quiet to reach the songs' loudness");
    for (float& v : p.s) v *= gain;
    writeOgg(c.path(s.file), p, 0.12f, s.serial);
  }
}

}  // namespace ag
