#pragma once
// The sound subsystem's part of building the game: its component loaders, and the sound
// player's scene file with the hub's references into it.
#include <string>

namespace qe {
class Engine;
}

namespace game {

class PlayerController;

void RegisterAudioComponents();
// Loads scenes/audio.json, registers the sound components' fields and methods and points the
// hub's referenceAudioScript at the sound player. False with a message naming file and line.
bool LoadAudio(qe::Engine& engine, PlayerController& hub, std::string* error);

}  // namespace game
