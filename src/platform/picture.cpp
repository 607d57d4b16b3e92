// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

#include "platform/threads.h"

#include <SDL.h>
#ifdef TAVRICK_PNG_STB
// Only PNG is read, from memory; no file access or other formats compiled in.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#else
#include <SDL_image.h>
#endif

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

bool pngHeaderSize(const std::string& bytes, uint32_t& w, uint32_t& h) {
  // The signature, then the first chunk, which must be the 13-byte header:
  // its length, "IHDR", then width and height, big-endian.
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&bytes](std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  if (be32(8) != 13) return false;
  w = be32(16);
  h = be32(20);
  return true;
}

namespace {
// report: say why a file is refused (the prefetch leaves that to loadImg).
SurfacePtr decode(const std::string& fileName, const pictureLimits_t& limits, FileStatus* status, bool report);

// A file's identity for the prefetch: the picture decoded from it is used
// only if the file is still the same.
struct fileStamp_t {
  off_t size = -1;
  long long mtimeNs = -1;
  bool operator==(const fileStamp_t& o) const { return size == o.size && mtimeNs == o.mtimeNs; }
};
fileStamp_t stampOf(const std::string& file) {
  struct stat st {};
  // Only regular files are read ahead: anything else is for loadImg to refuse.
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {st.st_size, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct prefetch_t {
  std::thread worker;
  std::mutex lock;
  std::vector<std::string> files;  // what the worker was given
  std::map<std::string, std::pair<fileStamp_t, SurfacePtr>> ready;
  std::atomic<bool> stop{false};
  int taken = 0;  // pictures handed to loadImg since the start
  int takenWhenListed = 0;
  int decodedHere = 0;  // pictures loadImg had to decode itself
  void join() {
    stop = true;
    if (worker.joinable()) worker.join();
    stop = false;
  }
  // The process may end while the worker still decodes.
  ~prefetch_t() { join(); }
} prefetch;

// The prefetched picture of fileName, if it was asked for and is unchanged;
// waits for the worker only when the file is on its list and not yet done.
SurfacePtr takePrefetched(const std::string& fileName) {
  if (std::find(prefetch.files.begin(), prefetch.files.end(), fileName) == prefetch.files.end())
    return nullptr;
  {
    std::lock_guard<std::mutex> g(prefetch.lock);
    if (!prefetch.ready.count(fileName) && prefetch.worker.joinable()) {
      // Not there yet: the worker is still on its way to it.
    } else {
      auto it = prefetch.ready.find(fileName);
      if (it == prefetch.ready.end()) return nullptr;
      auto entry = std::move(it->second);
      prefetch.ready.erase(it);
      ++prefetch.taken;
      return entry.first == stampOf(fileName) ? std::move(entry.second) : nullptr;
    }
  }
  prefetch.worker.join();
  std::lock_guard<std::mutex> g(prefetch.lock);
  auto it = prefetch.ready.find(fileName);
  if (it == prefetch.ready.end()) return nullptr;
  auto entry = std::move(it->second);
  prefetch.ready.erase(it);
  ++prefetch.taken;
  return entry.first == stampOf(fileName) ? std::move(entry.second) : nullptr;
}
}  // namespace

void picturePrefetch(const std::vector<std::string>& files) {
  // The same list again is nothing new, unless loadImg has taken pictures
  // since: those are decoded once more.
  if (files == prefetch.files && prefetch.taken == prefetch.takenWhenListed) return;
  prefetch.join();
  // What is decoded and still wanted stays; only the rest is decoded again
  // (a list asked for once more after loadImg took some of it).
  std::vector<std::string> todo;
  {
    std::lock_guard<std::mutex> g(prefetch.lock);
    for (auto it = prefetch.ready.begin(); it != prefetch.ready.end();)
      it = std::find(files.begin(), files.end(), it->first) == files.end() ? prefetch.ready.erase(it) : std::next(it);
    for (const std::string& file : files)
      if (!prefetch.ready.count(file) && std::find(todo.begin(), todo.end(), file) == todo.end()) todo.push_back(file);
  }
  // Without threads pictures are decoded when they are first wanted.
  if (!PLATFORM_THREADS) return;
  prefetch.files = files;
  prefetch.takenWhenListed = prefetch.taken;
  if (todo.empty()) return;
  prefetch.worker = std::thread([todo] {
    for (const std::string& file : todo) {
      if (prefetch.stop) return;
      // The stamp is taken before reading: a file changed meanwhile is
      // decoded again when it is needed.
      const fileStamp_t stamp = stampOf(file);
      FileStatus st = FileStatus::Missing;
      // Refusals are left to loadImg, which reports them when the picture is
      // really wanted.
      if (stamp.size < 0 || static_cast<std::size_t>(stamp.size) > PICTURE_LIMITS.maxBytes) continue;
      SurfacePtr pic = decode(file, PICTURE_LIMITS, &st, false);
      if (!pic) continue;
      std::lock_guard<std::mutex> g(prefetch.lock);
      prefetch.ready[file] = {stamp, std::move(pic)};
    }
  });
}

void picturePrefetchWait() {
  if (prefetch.worker.joinable()) prefetch.worker.join();
}

int picturePrefetchTaken() { return prefetch.taken; }
int pictureDecodes() { return prefetch.decodedHere; }

SurfacePtr loadImg(const std::string& fileName, const pictureLimits_t& limits, FileStatus* status) {
  if (limits.maxW == PICTURE_LIMITS.maxW && limits.maxH == PICTURE_LIMITS.maxH &&
      limits.maxBytes == PICTURE_LIMITS.maxBytes) {
    if (SurfacePtr pic = takePrefetched(fileName)) {
      if (status) *status = FileStatus::Ok;
      return pic;
    }
  }
  ++prefetch.decodedHere;
  return decode(fileName, limits, status, true);
}

#ifdef TAVRICK_PNG_STB
SurfacePtr decodePng(const std::string& bytes, std::string& why) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                            &w, &h, &n, 3),
      stbi_image_free);
  if (!rgb) {
    why = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    return nullptr;
  }
  return surfaceFromRgb(w, h, rgb.get());
}
#else
SurfacePtr decodePng(const std::string& bytes, std::string& why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(rw ? IMG_LoadPNG_RW(rw) : nullptr,
                                                              SDL_FreeSurface);
  if (rw) SDL_RWclose(rw);
  if (!loaded) {
    why = IMG_GetError();
    if (why.empty()) why = "unknown";
    return nullptr;
  }
  return surfaceFromSdl(loaded.get());
}
#endif

namespace {
SurfacePtr decode(const std::string& fileName, const pictureLimits_t& limits, FileStatus* status, bool report) {
  FileStatus dummy;
  FileStatus& st = status ? *status : dummy;
  std::string bytes;
  st = safeReadFile(fileName, limits.maxBytes, bytes);
  if (st != FileStatus::Ok) return nullptr;
  auto refuse = [&](const std::string& why) {
    if (report) safeReportRefused(fileName, why);
    st = FileStatus::Refused;
    return nullptr;
  };
  uint32_t w = 0, h = 0;
  if (bytes.empty()) return refuse("it is empty");
  if (!pngHeaderSize(bytes, w, h)) return refuse("it is not a PNG picture");
  if (w > static_cast<uint32_t>(limits.maxW) || h > static_cast<uint32_t>(limits.maxH))
    return refuse("it is a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels, larger than the " + std::to_string(limits.maxW) + "x" +
                  std::to_string(limits.maxH) + " a picture here may be");
  std::string why;
  SurfacePtr img = decodePng(bytes, why);
  if (!img && !why.empty()) return refuse("it cannot be read as a picture (" + why + ")");
  if (!img) {
    st = FileStatus::Refused;
    return nullptr;
  }
  setColorKey(img.get(), containsColorKey(img.get()));
  return img;
}
}  // namespace
