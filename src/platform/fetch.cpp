// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fetch.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
// Set by fetchSetArrivedHook; while it is empty, fetchArrived does nothing.
std::function<void(const std::string&)> arrivedHook;
// When set, fetchLater asks this instead of the platform, so tests decide the answer without a
// browser.
std::function<bool(const std::string&)> testAsker;

bool platformAsk(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The page knows which files it can fetch (dist/web/index.html).
  return EM_ASM_INT({ return Module.tavrickFetch ? Module.tavrickFetch(UTF8ToString($0)) : 0; },
                    path.c_str()) != 0;
#else
  (void)path;
  // On the desktop nothing is ever fetched.
  return false;
#endif
}
}  // namespace

bool fetchLater(const std::string& path) { return testAsker ? testAsker(path) : platformAsk(path); }

void fetchSetArrivedHook(std::function<void(const std::string&)> hook) { arrivedHook = std::move(hook); }

void fetchArrived(const std::string& path) {
  if (arrivedHook) arrivedHook(path);
}

void fetchSetAsker(std::function<bool(const std::string&)> asker) { testAsker = std::move(asker); }

#ifdef __EMSCRIPTEN__
// Called from the page by name; a null path is passed on as an empty one.
extern "C" EMSCRIPTEN_KEEPALIVE void tavrickFetched(const char* path) { fetchArrived(path ? path : ""); }
#endif
