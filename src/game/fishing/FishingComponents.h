#pragma once
// The fishing subsystem's scene-file components.
namespace game {

void RegisterFishingComponents();

}  // namespace game
