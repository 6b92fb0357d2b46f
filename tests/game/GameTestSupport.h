#pragma once
// The whole game built from its content files, headless, with the agreement accepted: the
// start of every test that plays the real game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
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

// A new, empty folder for one test's save, named after the test and this process.
inline std::filesystem::path FreshDir(const std::string& name) {
  std::filesystem::path d = std::filesystem::temp_directory_path() /
                            ("quillmere-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// How a test's game is set up: GameOptions(seed).Saves(dir).Size(w, h) and so on.
struct GameOptions {
  uint64_t seed = 1;
  std::string dataDir;  // empty: the platform's own
  qe::PlatformKind platform = qe::PlatformKind::Desktop;
  int width = 1280, height = 720;
  bool agreed = true;  // the agreement accepted, as every test past the title wants
  bool drawn = false;  // a renderer behind the headless window, for tests that read pixels

  explicit GameOptions(uint64_t s) : seed(s) {}
  GameOptions& Saves(std::string dir) { return dataDir = std::move(dir), *this; }
  GameOptions& On(qe::PlatformKind k) { return platform = k, *this; }
  GameOptions& Size(int w, int h) { return width = w, height = h, *this; }
  GameOptions& NotAgreed() { return agreed = false, *this; }
  GameOptions& Drawn() { return drawn = true, *this; }
};

struct BuiltGame {
  std::unique_ptr<qe::Engine> engine;
  game::PlayerController* hub = nullptr;

  explicit BuiltGame(uint64_t seed) : BuiltGame(GameOptions(seed)) {}
  explicit BuiltGame(const GameOptions& o) {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = o.seed;
    c.platform = o.platform;
    c.width = o.width;
    c.height = o.height;
    c.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
    if (!o.dataDir.empty()) c.dataDir = o.dataDir + "/";
    engine = std::make_unique<qe::Engine>(c);
    std::string error;
    if (o.drawn) {
      EXPECT_TRUE(engine->Open(&error)) << error;
    }
    EXPECT_TRUE(game::BuildGame(*engine, &error)) << error;
    hub = game::FindHubComponent(*engine);
    if (hub && o.agreed) hub->agreedToPrivacyPolicyAndTermsOfService = true;
  }
};

}  // namespace gametest
