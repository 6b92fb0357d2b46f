#pragma once
// Builds the interface from its content files: the canvas with every panel, control and HUD
// element, the hub's references into it, and the agreement's link addresses.
#include <string>

#include "engine/Engine.h"

namespace game {

class PlayerController;

// Loads the screen files (ScreenNames.h) under the asset root, gives each button whose
// sprite has a "<frame>_pressed" twin that twin as its pressed picture, and, with a hub,
// binds the hub's screen references and sprite lists (ui/hub_references.json) and reads the
// link addresses (ui/settings.json). False with a message naming the file and line when a
// file is missing or wrong; objects already made are then left in the scene.
bool LoadScreens(qe::Engine& engine, PlayerController* hub, std::string* error);

}  // namespace game
