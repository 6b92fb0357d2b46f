#pragma once
// Scene-file loaders for the core components (the hub, movement zones, the joystick reader).
// Call once before loading scene or map files.
namespace game {

void RegisterCoreComponents();

}  // namespace game
