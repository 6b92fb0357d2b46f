#pragma once
// Builds the whole game into an engine: registers the component loaders, sets the collision
// layers, loads the angler's scene, the maps, the world overlays and the interface, binds the
// hub's references, registers the hub for the console and lets start-up run.
#include <string>

namespace qe {
class Engine;
}

namespace game {

class PlayerController;

// False with a message naming the file (and line) when a content file is missing or wrong.
bool BuildGame(qe::Engine& engine, std::string* error);

// Teaches the scene loader every component kind of the engine and the game (BuildGame does it
// first; a tool that reads scene files without building the game calls it alone).
void RegisterGameComponents();

// The hub on "Player", or null before BuildGame has loaded it.
PlayerController* FindHubComponent(qe::Engine& engine);

}  // namespace game
