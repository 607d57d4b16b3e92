#pragma once
#include <string>

// Every file the game writes (settings, high scores, the editor's levels) goes
// through here, so that a full disk, a crash or a pulled card in the middle of
// a save can never leave a half-written file where the player's data was.
//
// The content is written to a temporary file beside the target, flushed to the
// disk and only then renamed over the old file. On any failure the temporary
// file is removed, the old file stays exactly as it was, and false is
// returned; the caller prints its own message.
bool writeFileAtomic(const std::string& path, const std::string& content);
