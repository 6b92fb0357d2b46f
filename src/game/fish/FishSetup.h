#pragma once
// Loads the fish templates (scenes/fish.json) and binds them to the hub
// (fish/hub_references.json), and makes the fish and the maps' spawners known to the console.
// Call after the map files are loaded.
#include <string>

#include "engine/Engine.h"

namespace game {

class PlayerController;

// Call after RegisterFishComponents. False with a message naming the file and line when a file
// is missing or wrong.
bool LoadFish(qe::Engine& engine, PlayerController& hub, std::string* error);

}  // namespace game
