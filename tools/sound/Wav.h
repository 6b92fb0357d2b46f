#pragma once
// 16-bit PCM WAV files, the format every backend reads.
#include <string>

#include "Clip.h"

namespace snd {

// Writes through a temporary file and a rename, so an interrupted build never leaves a
// truncated clip behind. False with a message naming the file.
bool WriteWav(const std::string& path, const Clip& clip, std::string* error);

}  // namespace snd
