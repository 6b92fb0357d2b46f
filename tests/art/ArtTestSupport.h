#pragma once
// What the art tests share: the repository's own assets, and a headless engine whose sprite
// library the shipped animator controllers load into.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/AnimatorController.h"

namespace arttest {

inline const std::string kAssets = QUILLMERE_TEST_DATA "/../../assets";

class ArtTest : public testing::Test {
 protected:
  ArtTest() : engine(Config()) {}
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    return c;
  }
  // A controller from the assets, by its path there.
  std::shared_ptr<const qe::AnimatorController> Controller(const std::string& file) {
    return qe::AnimatorController::LoadFile(kAssets + "/" + file, engine.renderer().sprites());
  }
  qe::Engine engine;
};

}  // namespace arttest
