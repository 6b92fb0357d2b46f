#pragma once
// Scene-file loaders for the small presentation components, and their instances made known
// to the console.
namespace qe {
class Engine;
}

namespace game {

void RegisterPresentationComponents();
// Call once every scene and interface file is loaded.
void RegisterPresentationInstances(qe::Engine& engine);

}  // namespace game
