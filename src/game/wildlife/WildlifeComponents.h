#pragma once
// The wildlife's components for scene files, and the console's view of every animal.
#include "engine/Engine.h"

namespace game {

void RegisterWildlifeComponents();
// Makes every animal in the scene known to the console. Call after the hub is registered, so
// a bare field name an animal shares with the hub (aiState, facingDirection) keeps meaning
// the hub's.
void RegisterWildlife(qe::Engine& engine);

}  // namespace game
