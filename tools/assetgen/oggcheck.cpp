// SPDX-License-Identifier: GPL-3.0-or-later
// oggcheck: decodes the game's Ogg files and checks what a listener would
// notice: clipping, clicks at the start or end, a loop seam that jumps, a
// song of the wrong length or format.
//
//   oggcheck [--spectrogram OUT.png] effect|song FILE...
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "png.h"

namespace {

// Decodes each Ogg Vorbis file named on the command line into one interleaved float buffer, prints
// a one-line summary of it, prints a PROBLEM line for each check it fails, and exits 1 if any file
// could not be decoded or had a problem. An optional --spectrogram pair comes first. The next word
// picks the rules: "effect" means short with quiet ends, and any other word is checked as a
// looping stereo song. decode fills a Decoded, and main measures it and may pass it to
// spectrogram, which rewrites the same PNG for every file, so the picture left is that of the last
// file.
struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<float> s;  // interleaved
};

// Returns false only when the file cannot be opened. The read loop stops on the end of the stream
// (0) and on an error (negative) alike, and keeps whatever was read before that point. Frames are
// appended channel by channel, so sample c of frame i lands at i*channels+c, which is the layout
// every reader below indexes by.
bool decode(const std::string& path, Decoded& d) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  d.channels = vi->channels;
  d.rate = vi->rate;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; i++)
      for (int c = 0; c < d.channels; c++) d.s.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return true;
}

// Draws one column per 1024 frames, capped at 1200. Each column evaluates 200 separate
// single-frequency windowed sums instead of an FFT. Only the first channel is read, and only every
// second sample of a 2048-frame window starting at the column's frame.
void spectrogram(const Decoded& d, const std::string& out) {
  const int win = 2048, bins = 200;
  size_t frames = d.s.size() / size_t(d.channels);
  int cols = int(std::min<size_t>(1200, frames / 1024));
  ag::Image img(cols, bins);
  for (int x = 0; x < cols; x++) {
    size_t at = frames * size_t(x) / size_t(cols);
    for (int b = 0; b < bins; b++) {
      // Log-spaced bands from 40 Hz to 12 kHz.
      float hz = 40.0f * std::pow(300.0f, float(b) / bins);
      float re = 0, im = 0;
      for (int i = 0; i < win && at + size_t(i) < frames; i += 2) {
        float v = d.s[(at + size_t(i)) * size_t(d.channels)];
        // The Hann taper is computed from i over the whole window, so it still spans all 2048
        // frames although only the even i are visited.
        float w = 0.5f - 0.5f * std::cos(6.2831853f * i / win);
        // The phase uses the true frame index i over the real sample rate, so skipping the odd
        // samples does not shift the frequency that is measured.
        float ph = 6.2831853f * hz * float(i) / float(d.rate);
        re += v * w * std::cos(ph);
        im += v * w * std::sin(ph);
      }
      float db = 20 * std::log10(std::sqrt(re * re + im * im) + 1e-6f);
      // Maps -10 dB to black and +50 dB to full brightness. For example, a sum of magnitude 1
      // gives 0 dB and t = 10/60 ≈ 0.17.
      float t = std::clamp((db + 10) / 60, 0.0f, 1.0f);
      // Rows are flipped so that the lowest band sits at the bottom of the picture.
      img.at(x, bins - 1 - b) = ag::Col{t, t * t, 0.3f + 0.7f * t * t * t, 1};
    }
  }
  ag::writePng(out, img, ag::Png::Opaque);
}

}  // namespace

int main(int argc, char** argv) {
  std::string spectrogramFile;
  int i = 1;
  // --spectrogram is recognised only as the very first argument, and only when a file name follows
  // it.
  if (argc > 2 && std::string(argv[1]) == "--spectrogram") {
    spectrogramFile = argv[2];
    i = 3;
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: oggcheck [--spectrogram OUT.png] effect|song FILE...\n");
    return 2;
  }
  std::string kind = argv[i++];
  int bad = 0;
  for (; i < argc; i++) {
    Decoded d;
    std::string f = argv[i];
    // An empty decode counts as a failure. This also keeps frames - 1 below from wrapping round
    // when there are zero frames.
    if (!decode(f, d) || d.s.empty()) {
      std::printf("%s: cannot decode\n", f.c_str());
      bad++;
      continue;
    }
    size_t frames = d.s.size() / size_t(d.channels);
    float peak = 0, worstJump = 0;
    double sum = 0;
    // Peak and RMS are taken over the samples of all channels together.
    for (float v : d.s) { peak = std::max(peak, std::fabs(v)); sum += double(v) * v; }
    float rms = float(std::sqrt(sum / double(d.s.size())));
    float first = 0, last = 0, seam = 0;
    for (int c = 0; c < d.channels; c++) {
      first = std::max(first, std::fabs(d.s[size_t(c)]));
      last = std::max(last, std::fabs(d.s[(frames - 1) * size_t(d.channels) + size_t(c)]));
      // How far the wave jumps where the loop starts again, compared with
      // the biggest step anywhere in the song.
      seam = std::max(seam, std::fabs(d.s[size_t(c)] - d.s[(frames - 1) * size_t(d.channels) + size_t(c)]));
      for (size_t k = 1; k < frames; k++)
        worstJump = std::max(worstJump, std::fabs(d.s[k * size_t(d.channels) + size_t(c)] - d.s[(k - 1) * size_t(d.channels) + size_t(c)]));
    }
    double secs = double(frames) / double(d.rate);
    std::printf("%s: %.2f s, %d ch, %ld Hz, peak %.3f, rms %.3f, ends %.4f/%.4f, seam %.4f (max step %.4f)\n", f.c_str(),
                secs, d.channels, d.rate, peak, rms, first, last, seam, worstJump);
    std::vector<std::string> problems;
    if (d.rate != 44100) problems.push_back("not 44.1 kHz");
    if (peak >= 0.99f) problems.push_back("clips");
    if (kind == "effect") {
      if (first > 0.02f || last > 0.02f) problems.push_back("clicks at an end");
      if (secs > 2.0) problems.push_back("too long for an effect");
    } else {
      if (d.channels != 2) problems.push_back("not stereo");
      if (secs < 30 || secs > 90) problems.push_back("not 30 to 90 seconds");
      // The seam may jump by 0.05, or by 80% of the largest step found inside the song if that is
      // bigger. For example, a worst step of 0.2 allows a seam of up to 0.16.
      if (seam > std::max(0.05f, worstJump * 0.8f)) problems.push_back("the loop seam jumps");
      if (rms < 0.05f) problems.push_back("too quiet");
    }
    for (auto& p : problems) std::printf("  PROBLEM: %s\n", p.c_str());
    // Each problem adds one to the count, as does each file that could not be decoded.
    bad += int(problems.size());
    if (!spectrogramFile.empty()) spectrogram(d, spectrogramFile);
  }
  return bad ? 1 : 0;
}
