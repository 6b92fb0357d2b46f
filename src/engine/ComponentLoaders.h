#pragma once
// Scene-file loaders for the engine's own components (sprites, animators, cameras, lines,
// bodies, colliders, audio sources and the interface elements). Registered once per process.
namespace qe {

void RegisterEngineComponentLoaders();

}  // namespace qe
