#pragma once
// The one headless engine the fuzz targets that need an engine share: opening one per input
// would spend the run on start-up instead of on the input.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"

namespace fuzz {

inline qe::Engine& SharedEngine() {
  static qe::Engine* engine = [] {
    qe::EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.assetRoot = QUILLMERE_FUZZ_ASSETS;
    auto* e = new qe::Engine(config, qe::MakeHeadlessBackend());
    std::string why;
    if (!e->Open(&why)) __builtin_trap();
    return e;
  }();
  return *engine;
}

// Leaves the scene empty for the next input.
inline void ClearScene(qe::Engine& engine) {
  engine.scene().DestroyAll();
}

}  // namespace fuzz
