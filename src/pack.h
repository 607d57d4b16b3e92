#pragma once
// Packs of levels and the asset lookup over them.

#include <string>

// The asset lookup: "<current pack>/<path>/<fn>" when that is a regular file,
// otherwise the same name in the default pack (returned unchecked).
std::string packGetFile(const std::string& path, const std::string& fn);
