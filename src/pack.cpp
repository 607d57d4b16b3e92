#include "pack.h"

namespace {
const char* const DEFAULT_PACK = "packs/000_tavrick";
}  // namespace

// Until the pack registry exists, the default pack is the only pack, and the
// lookup names its file whether or not it exists: the caller's load reports a
// missing one.
std::string packGetFile(const std::string& path, const std::string& fn) {
  return std::string(DEFAULT_PACK) + "/" + path + "/" + fn;
}
