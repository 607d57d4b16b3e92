// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound fixtures made by the tests themselves: WAV tones (effects, and songs
// the mixer cannot seek in) and Ogg Vorbis tones (songs as the game ships
// them, which the mixer can start at a position).

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace sndtest {

// mkdtemp replaces the trailing six X's in place, so the template is copied into a writable,
// NUL-terminated buffer; an empty string means the directory could not be made.
inline std::string makeTempDir() {
  std::string tmpl = "/tmp/tavrick-sound-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

// An empty path returns at once, so rm -rf never runs on "''".
inline void removeTree(const std::string& dir) {
  if (dir.empty()) return;
  // chmod runs first so that rm can enter directories a test left without owner permissions.
  std::string cmd = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
  // A failing command is ignored, since removal is only a best-effort cleanup.
  if (std::system(cmd.c_str()) != 0) return;
}

// A stereo 16-bit 44.1 kHz sine tone as a WAV file.
inline void writeTone(const std::string& path, int ms, double freq = 440.0, int amplitude = 8000) {
  // Each frame holds one sample per channel, both the same. For example, 500 ms gives 22050 frames
  // and 44100 samples.
  const int frames = 44100 * ms / 1000;
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * freq * i / 44100.0));
    pcm[2 * i] = v;
    pcm[2 * i + 1] = v;
  }
  auto le32 = [](std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto le16 = [](std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
  };
  // Each sample takes 2 bytes, so 500 ms gives 88200 bytes. The RIFF size of 36 + dataLen counts
  // everything after the first 8 bytes.
  const uint32_t dataLen = static_cast<uint32_t>(pcm.size() * 2);
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  le32(f, 36 + dataLen);
  f.write("WAVEfmt ", 8);
  // This is a 16-byte fmt chunk: PCM, 2 channels, 44100 Hz, byte rate 44100 × 4, block align 4
  // (two 16-bit channels), 16 bits per sample.
  le32(f, 16);
  le16(f, 1);  // PCM
  le16(f, 2);
  le32(f, 44100);
  le32(f, 44100 * 4);
  le16(f, 4);
  le16(f, 16);
  f.write("data", 4);
  le32(f, dataLen);
  // Samples go out little-endian whatever the host's byte order.
  for (int16_t s : pcm) le16(f, static_cast<uint16_t>(s));
}

// The same tone as an Ogg Vorbis file. Returns false when the encoder fails.
inline bool writeOggTone(const std::string& path, int ms, double freq = 440.0, float amplitude = 0.25f) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // On failure only vi has been set up, so it is the only thing cleared.
  if (vorbis_encode_init_vbr(&vi, 2, 44100, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  std::ofstream f(path, std::ios::binary);
  auto writePage = [&f](const ogg_page& og) {
    f.write(reinterpret_cast<const char*>(og.header), og.header_len);
    f.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  ogg_packet head, comm, code;
  // The three Vorbis header packets must come before any audio; flushing puts them on pages of
  // their own.
  vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
  ogg_stream_packetin(&os, &head);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) writePage(og);

  const int frames = 44100 * ms / 1000;
  int done = 0;
  bool ended = false, eos = false;
  while (!eos) {
    if (done < frames) {
      // Audio is fed in chunks of at most 1024 frames.
      const int n = std::min(1024, frames - done);
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        float v = amplitude * static_cast<float>(std::sin(2 * M_PI * freq * (done + i) / 44100.0));
        buf[0][i] = v;
        buf[1][i] = v;
      }
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else if (!ended) {
      // Writing zero frames tells the encoder the input has ended, so it drains its last blocks
      // and marks the final page end of stream.
      vorbis_analysis_wrote(&vd, 0);
      ended = true;
    }
    bool produced = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        produced = true;
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // If input has ended and a pass yields no packet and no end-of-stream page, the remaining
    // pages are flushed and the loop stops instead of spinning.
    if (ended && !produced && !eos) {
      while (ogg_stream_flush(&os, &og)) writePage(og);
      break;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // The result is true only when every write to f succeeded.
  return static_cast<bool>(f);
}

}  // namespace sndtest
