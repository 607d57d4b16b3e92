#include "assets.h"
namespace ag {
void makeLevelPreviews(const Ctx&, const ThemeArt&) {}
}
