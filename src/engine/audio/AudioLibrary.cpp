/*
 * Turns a sound name into a clip, reading the disk on the first successful request and answering
 * later ones from a map keyed by name. Get wraps TryGet and turns its message into an exception.
 * The request log is separate: Note appends and Take empties it.
 */
#include "engine/audio/AudioLibrary.h"

#include <filesystem>

#include "engine/core/JsonDocument.h"

namespace qe {

void AudioLibrary::SetFolder(std::string folder) {
  // The cache is keyed by name alone, so clips from the old folder would otherwise keep answering.
  folder_ = std::move(folder);
  clips_.clear();
}

std::string AudioLibrary::PathOf(std::string_view name) const {
  return (std::filesystem::path(folder_) / (std::string(name) + ".wav")).string();
}

AudioClipPtr AudioLibrary::TryGet(std::string_view name, std::string* error) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string path = PathOf(name);
  std::error_code ec;
  // The browser build packs its clips as Ogg Vorbis, a tenth of the size.
  const std::string ogg = std::filesystem::path(path).replace_extension(".ogg").string();
  // The .wav wins when both files exist.
  const bool compressed =
      !std::filesystem::is_regular_file(path, ec) && std::filesystem::is_regular_file(ogg, ec);
  if (!compressed && !std::filesystem::is_regular_file(path, ec)) {
    if (error)
      *error = path + ": no such sound (clips are rendered by the build from assets/sounds)";
    return nullptr;
  }
  AudioClipPtr clip = compressed ? AudioClip::LoadOgg(ogg, error) : AudioClip::LoadWav(path, error);
  // Failures are not cached, so a later request tries the disk again.
  if (!clip) return nullptr;
  clips_.emplace(std::string(name), clip);
  return clip;
}

AudioClipPtr AudioLibrary::Get(std::string_view name) {
  std::string error;
  AudioClipPtr clip = TryGet(name, &error);
  if (!clip) throw AssetError(error);
  return clip;
}

void SoundRequestLog::Note(SoundRequest r) {
  if (requests_.size() >= kMaxKept) requests_.erase(requests_.begin());
  requests_.push_back(std::move(r));
}

std::vector<SoundRequest> SoundRequestLog::Take() {
  std::vector<SoundRequest> out;
  out.swap(requests_);
  return out;
}

}  // namespace qe
