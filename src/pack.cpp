#include "pack.h"

#include <sys/stat.h>

namespace {
packStateType ps;
}  // namespace

packStateType* packState() { return &ps; }

int isFile(const std::string& fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0) return 0;
  return S_ISREG(st.st_mode) ? 1 : 0;
}

std::string packGetFile(const std::string& path, const std::string& fn) {
  if (ps.cp) {
    std::string own = ps.cp->path + "/" + path + "/" + fn;
    if (isFile(own)) return own;
  }
  return std::string(DEFAULT_PACK_DIR) + "/" + path + "/" + fn;
}

int getNumLevels() { return ps.cp ? ps.cp->numLevels : 0; }
