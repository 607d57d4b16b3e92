#include "assets.h"
namespace ag {
void makeMusic(const Ctx&) {}
}
