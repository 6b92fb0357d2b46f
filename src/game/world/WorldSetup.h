#pragma once
// Loads the world's own scene file (weather overlays, cave darkness, speech bubble, bigfoot
// template) and binds the hub's world references and picture lists
// (world/hub_references.json), plus the level objects and water sets of the maps present.
#include <string>

#include "engine/Engine.h"

namespace game {

class PlayerController;

// Call after the map files are loaded (and after RegisterWorldComponents). False with a message
// naming the file and line when a file is missing or wrong.
bool LoadWorld(qe::Engine& engine, PlayerController& hub, std::string* error);

// Binds the map content the hub points at by its names: the ten level objects, the seven
// water sets ("Forest Pond Level", "Forest Pond Water", ...), the tutorial's currents on Falls
// Creek and the cave gold pickups. Content not yet made stays unbound.
void BindLevels(qe::Engine& engine, PlayerController& hub);

}  // namespace game
