#pragma once
// Loads the guide duck and the X on the shore (scenes/tutorial.json, under the Falls Creek
// level), binds them to the hub (tutorial/hub_references.json) and makes the duck known to
// the console. Call after the maps and the interface are loaded: the duck names its portrait
// and gesture images on the interface.
#include <string>

#include "engine/Engine.h"

namespace game {

class PlayerController;

void RegisterTutorialComponents();
// False with a message naming the file and line when a file is missing or wrong.
bool LoadTutorial(qe::Engine& engine, PlayerController& hub, std::string* error);
// Makes the duck known to the console. Call after the hub is registered, so a bare field
// name the two share (facingDirection, aiState) keeps meaning the hub's.
void RegisterTutorialDuck(qe::Engine& engine);

}  // namespace game
