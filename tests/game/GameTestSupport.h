#pragma once
// The whole game built from its content files, headless, with the agreement accepted: the
// start of every test that plays the real game.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"

namespace gametest {

struct BuiltGame {
  std::unique_ptr<qe::Engine> engine;
  game::PlayerController* hub = nullptr;

  explicit BuiltGame(uint64_t seed) {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = seed;
    c.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
    engine = std::make_unique<qe::Engine>(c);
    std::string error;
    EXPECT_TRUE(game::BuildGame(*engine, &error)) << error;
    hub = game::FindHubComponent(*engine);
    if (hub) hub->agreedToPrivacyPolicyAndTermsOfService = true;
  }
};

}  // namespace gametest
