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

// Console lines for a player's cast from the south shore of Forest Pond: aim with Space,
// confirm, six mouse strokes along the facing, release on a stroke toward the water. The fly
// lands 0.6 ahead, at (3.0, 2.0).
inline std::string ShoreCastScript() {
  std::string s = R"(click "Accept Button"
set completedTutorial true
set exp 1000
set clickDelay 100
call SwitchToLevel "Forest Pond"
step 5
move Player 3.0 1.4
step 30
key down Space
step 1
key up Space
step 20
key down Space
step 1
key up Space
mouse down 640 360
step 1
)";
  for (int i = 0; i < 3; ++i) s += "mouse move 640 260\nstep 1\nmouse move 640 460\nstep 1\n";
  return s + "mouse up 640 460\n";
}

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
