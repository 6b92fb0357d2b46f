#pragma once
// The game's rendered clips by name: "jump_1" is <sound folder>/jump_1.wav. The clips are
// made from their recipes by the build (assets/sounds, tools/sound); a clip is read once and
// shared by every source that plays it.
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace qe {

class AudioLibrary {
 public:
  explicit AudioLibrary(std::string folder = {}) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }
  void SetFolder(std::string folder);

  // Throws AssetError naming the file when the clip cannot be read.
  AudioClipPtr Get(std::string_view name);
  // As Get, but null with the message in *error.
  AudioClipPtr TryGet(std::string_view name, std::string* error);
  std::string PathOf(std::string_view name) const;

 private:
  std::string folder_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

// What the game asked to hear: every named sound request and where, kept until someone
// reads them (the console's "sounds"). Bounded, so a game that is never inspected does not
// grow it without end.
struct SoundRequest {
  std::string name;
  float x = 0, y = 0;
  float volume = 1;
  bool dropped = false;  // every voice that could play it was busy
};

class SoundRequestLog {
 public:
  static constexpr size_t kMaxKept = 512;
  void Note(SoundRequest r);
  // The last request noted found no free voice.
  void MarkLastDropped() {
    if (!requests_.empty()) requests_.back().dropped = true;
  }
  // The requests since the last Take, oldest first.
  std::vector<SoundRequest> Take();
  const std::vector<SoundRequest>& pending() const { return requests_; }

 private:
  std::vector<SoundRequest> requests_;
};

}  // namespace qe
