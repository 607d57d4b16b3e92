// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/notice.h"

namespace {
constexpr const char* NOT_KEPT = "Saves last only until the page closes: browser storage is off or full";
constexpr int NOT_KEPT_MS = 4000;
}  // namespace

extern "C" {
// The page calls this when copying the saves into its storage failed.
EMSCRIPTEN_KEEPALIVE void tavrickStorageFailed() { noticeShow(NOT_KEPT, NOT_KEPT_MS); }
}

void storagePersist() {
  // Several saves in a row start one copy each; the browser runs them in
  // order, and a copy that fails says so once.
  EM_ASM({
    if (!Module.tavrickStorage) return;
    FS.syncfs(false, function(err) {
      if (err) { console.log('tavrick: saving to the browser failed: ' + err); _tavrickStorageFailed(); }
    });
  });
}

void storageCheck() {
  if (EM_ASM_INT({ return Module.tavrickStorage ? 0 : 1; })) tavrickStorageFailed();
}
#else
void storagePersist() {}
void storageCheck() {}
#endif
