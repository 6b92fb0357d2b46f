#pragma once
// Scene-file loaders for the fish components. Call once before loading map files.
namespace game {

void RegisterFishComponents();

}  // namespace game
