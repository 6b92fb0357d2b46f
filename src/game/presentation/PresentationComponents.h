#pragma once
// Scene-file loaders for the small presentation components.
namespace game {

void RegisterPresentationComponents();

}  // namespace game
