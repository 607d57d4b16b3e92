// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace ag {
namespace {
// Used where a phase in cycles (0 to 1) becomes radians, as in Osc::sine, and where a cutoff in
// hertz becomes a step per sample for the filters.
const float kTwoPi = 6.28318530718f;

// The deleter for the unique_ptr in writeOgg, so the file is closed on every way out, including
// the throws.
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};

// An Ogg page is its header bytes followed by its body bytes, written in that order.
void writePage(FILE* f, const ogg_page& pg) {
  std::fwrite(pg.header, 1, size_t(pg.header_len), f);
  std::fwrite(pg.body, 1, size_t(pg.body_len), f);
}
}  // namespace

// Creates any missing parent folders and writes the three Vorbis header packets on pages of their
// own. It then feeds the samples in chunks of 1024 frames, draining every finished block into
// packets and pages after each chunk. Once all samples are in, a zero-length write marks the end
// of the stream.
void writeOgg(const std::string& path, const Pcm& pcm, float quality, int serial) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) throw std::runtime_error("cannot write " + path);

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, kRate, quality)) throw std::runtime_error("vorbis init failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  // The title is the file name without its folder or extension: "out/sfx/click.ogg" gives "click".
  vorbis_comment_add_tag(&vc, "TITLE", p.stem().c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "Tavrick");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  ogg_packet hdr, hdrComm, hdrCode;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) writePage(f.get(), pg);

  const size_t chunk = 1024;
  size_t frames = pcm.frames(), pos = 0;
  bool eos = false;
  while (!eos) {
    // The last chunk is shorter, and n reaches 0 once pos equals frames. For an empty buffer that
    // happens on the first pass.
    size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      // Writing zero frames tells the encoder that input has ended, so its last packets carry the
      // end-of-stream mark.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; i++)
        for (int c = 0; c < pcm.channels; c++) buf[c][i] = pcm.s[(pos + i) * size_t(pcm.channels) + size_t(c)];
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // pageout only returns full pages, so a part-filled page waits for the next chunk or the
        // final flush.
        while (ogg_stream_pageout(&os, &pg)) {
          writePage(f.get(), pg);
          if (ogg_page_eos(&pg)) eos = true;
        }
      }
    }
    // After the end-marking write, flush forces out the last partial page. eos is set either way,
    // so the loop ends even if no page carried the mark.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &pg)) {
        writePage(f.get(), pg);
        if (ogg_page_eos(&pg)) eos = true;
      }
      eos = true;
    }
  }
  // Freed in the reverse of the order they were set up.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

// Removes each channel's mean, then scales every sample so the largest magnitude equals peak. For
// example, mono {0.2, 0.4} has mean 0.3 and becomes {-0.1, 0.1}; with peak 0.9 it becomes {-0.9,
// 0.9}. An all-equal buffer ends as zeros and is not scaled. The empty check avoids dividing by
// zero frames.
void normalise(Pcm& p, float peak) {
  if (p.s.empty()) return;
  for (int c = 0; c < p.channels; c++) {
    double sum = 0;
    for (size_t i = size_t(c); i < p.s.size(); i += size_t(p.channels)) sum += p.s[i];
    float dc = float(sum / double(p.frames()));
    for (size_t i = size_t(c); i < p.s.size(); i += size_t(p.channels)) p.s[i] -= dc;
  }
  float m = 0;
  for (float v : p.s) m = std::max(m, std::fabs(v));
  if (m > 0) for (float& v : p.s) v *= peak / m;
}

// Applies raised-cosine ramps whose lengths are ms * kRate / 1000 frames, capped at the sound's
// length, so 10 ms gives 441 frames. The very first and very last frames get gain 0. If the two
// ramps overlap on a short sound, their gains multiply.
void fadeEnds(Pcm& p, float inMs, float outMs) {
  size_t n = p.frames();
  size_t fi = std::min(n, size_t(inMs * kRate / 1000)), fo = std::min(n, size_t(outMs * kRate / 1000));
  for (size_t i = 0; i < fi; i++) {
    float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(fi));
    for (int c = 0; c < p.channels; c++) p.s[i * size_t(p.channels) + size_t(c)] *= g;
  }
  for (size_t i = 0; i < fo; i++) {
    float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(fo));
    // Walks back from the last frame, so i = 0 silences the final frame.
    for (int c = 0; c < p.channels; c++) p.s[(n - 1 - i) * size_t(p.channels) + size_t(c)] *= g;
  }
}

// MIDI note 69 is 440 Hz and each semitone multiplies by 2^(1/12), so note 81 gives 880 Hz.
float noteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

Biquad Biquad::lowpass(float hz, float q) { Biquad b; b.setLowpass(hz, q); return b; }
Biquad Biquad::bandpass(float hz, float q) { Biquad b; b.setBandpass(hz, q); return b; }
Biquad Biquad::highpass(float hz, float q) {
  Biquad b;
  float w = kTwoPi * hz / kRate, cw = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
  // Every coefficient is divided by a0, so run needs no division. Unlike the other two shapes, hz
  // is not clamped here.
  b.b0 = (1 + cw) / 2 / a0; b.b1 = -(1 + cw) / a0; b.b2 = (1 + cw) / 2 / a0;
  b.a1 = -2 * cw / a0; b.a2 = (1 - al) / a0;
  return b;
}
void Biquad::setLowpass(float hz, float q) {
  // The clamp keeps the cutoff between 10 Hz and 19845 Hz (0.45 * 44100), below half the sample
  // rate.
  hz = std::clamp(hz, 10.0f, kRate * 0.45f);
  float w = kTwoPi * hz / kRate, cw = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
  b0 = (1 - cw) / 2 / a0; b1 = (1 - cw) / a0; b2 = (1 - cw) / 2 / a0;
  a1 = -2 * cw / a0; a2 = (1 - al) / a0;
}
void Biquad::setBandpass(float hz, float q) {
  hz = std::clamp(hz, 10.0f, kRate * 0.45f);
  float w = kTwoPi * hz / kRate, cw = std::cos(w), al = std::sin(w) / (2 * q), a0 = 1 + al;
  // With al as the numerator, the gain at hz is 1.
  b0 = al / a0; b1 = 0; b2 = -al / a0;
  a1 = -2 * cw / a0; a2 = (1 - al) / a0;
}
// Uses a transposed direct form: z1 and z2 carry state between calls, so each Biquad must see a
// single signal in sample order.
float Biquad::run(float x) {
  float y = b0 * x + z1;
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

// Returns the correction for a jump of -2 at phase 0. Within dt after the wrap, t maps to 0..1;
// within dt before it, t maps to -1..0; elsewhere it returns 0.
float polyBlep(float t, float dt) {
  if (t < dt) { t /= dt; return t + t - t * t - 1; }
  if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
  return 0;
}

float Osc::saw(float hz) {
  float dt = hz / kRate;
  // The plain ramp runs from -1 to 1, and the correction smooths its drop at the wrap.
  float v = 2 * phase - 1 - polyBlep(phase, dt);
  phase += dt;
  if (phase >= 1) phase -= 1;
  return v;
}
float Osc::pulse(float hz, float width) {
  float dt = hz / kRate;
  float v = phase < width ? 1.0f : -1.0f;
  v += polyBlep(phase, dt);
  // t2 is the phase measured from width, plus 1 while still before width so it stays in 0..1. That
  // lets the same correction smooth the downward jump at width.
  float t2 = phase - width + (phase < width ? 1.0f : 0.0f);
  v -= polyBlep(t2, dt);
  phase += dt;
  if (phase >= 1) phase -= 1;
  return v;
}
float Osc::sine(float hz) {
  float v = std::sin(kTwoPi * phase);
  phase += hz / kRate;
  if (phase >= 1) phase -= 1;
  return v;
}
float Osc::tri(float hz) {
  // Rises from -1 to 1 over the first half cycle and falls back over the second. Neither this nor
  // the sine has a jump, so neither needs a correction.
  float v = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
  phase += hz / kRate;
  if (phase >= 1) phase -= 1;
  return v;
}

// Six parallel combs and three all-passes in series per side. The right side's delay lines are 23
// samples longer than the left's, so the two sides differ. size is the comb feedback and damp the
// loss of highs in it.
Reverb::Reverb(float size, float damp) {
  const int cl[6] = {1116, 1188, 1277, 1356, 1422, 1491};
  const int al[3] = {556, 441, 341};
  for (int i = 0; i < 6; i++) {
    Comb a, b;
    a.buf.assign(size_t(cl[i]), 0.0f);
    b.buf.assign(size_t(cl[i] + 23), 0.0f);
    a.fb = b.fb = size;
    a.damp = b.damp = damp;
    combL.push_back(a);
    combR.push_back(b);
  }
  for (int i = 0; i < 3; i++) {
    AllPass a, b;
    a.buf.assign(size_t(al[i]), 0.0f);
    b.buf.assign(size_t(al[i] + 23), 0.0f);
    apL.push_back(a);
    apR.push_back(b);
  }
}
float Reverb::Comb::run(float x) {
  float y = buf[i];
  // store is a one-pole low-pass of the delayed output; it feeds back scaled by fb.
  store = y * (1 - damp) + store * damp;
  buf[i] = x + store * fb;
  if (++i >= buf.size()) i = 0;
  return y;
}
float Reverb::AllPass::run(float x) {
  float b = buf[i];
  float y = -x + b;
  buf[i] = x + b * 0.5f;
  if (++i >= buf.size()) i = 0;
  return y;
}
void Reverb::run(float inL, float inR, float& outL, float& outR) {
  // Both sides are fed the same mono sum, scaled down before six comb outputs are added. Only the
  // reverberated signal is returned.
  float in = (inL + inR) * 0.5f * 0.06f;
  float l = 0, r = 0;
  for (auto& c : combL) l += c.run(in);
  for (auto& c : combR) r += c.run(in);
  for (auto& a : apL) l = a.run(l);
  for (auto& a : apR) r = a.run(r);
  outL = l;
  outR = r;
}

}  // namespace ag
