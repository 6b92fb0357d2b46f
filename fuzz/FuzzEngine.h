#pragma once
// The one headless engine the fuzz targets that need an engine share: opening one per input
// would spend the run on start-up instead of on the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"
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

// Reads bytes as the text of a scene file into the shared engine with the component kinds
// registered so far, then leaves the scene empty again. A bad file must be reported as an
// AssetError; nothing may crash, hang or overflow.
inline void LoadSceneText(const uint8_t* data, size_t size) {
  qe::Engine& engine = SharedEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const qe::JsonDocument doc = qe::JsonDocument::Parse(text, "fuzz.json");
    qe::SceneLoader::Load(engine, doc);
  } catch (const qe::AssetError&) {
  }
  ClearScene(engine);
}

}  // namespace fuzz
