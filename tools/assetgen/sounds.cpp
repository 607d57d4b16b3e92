#include "assets.h"
namespace ag {
void makeSounds(const Ctx&) {}
}
