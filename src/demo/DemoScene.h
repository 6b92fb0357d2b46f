#pragma once
// The engine demo scene shown until the game's own start-up takes over: sprites, a line,
// Chinese text and a button, to show the engine working end to end.
#include "engine/Engine.h"

namespace demo {

// Builds the scene; returns false with a message naming the missing asset.
bool BuildDemoScene(qe::Engine& engine, std::string* error);

}  // namespace demo
