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

// Binds the ten level objects and seven water sets that exist in the scene by their names
// ("Forest Pond Level", "Forest Pond Water", ...); maps not yet made stay unbound.
void BindLevels(qe::Engine& engine, PlayerController& hub);

}  // namespace game
