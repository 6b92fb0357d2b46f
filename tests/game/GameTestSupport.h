#pragma once
// The whole game built from its content files, headless, with the agreement accepted: the
// start of every test that plays the real game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"

namespace gametest {

// Console lines for a player's cast from the south shore of Forest Pond (the script says how);
// the fly lands at (3.0, 2.0).
inline std::string ShoreCastScript() {
  std::ifstream in(QUILLMERE_TEST_DATA "/scripts/shore_cast.txt");
  EXPECT_TRUE(in) << "tests/data/scripts/shore_cast.txt";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A new, empty folder for one test's save, named after the test and this process.
inline std::filesystem::path FreshDir(const std::string& name) {
  std::filesystem::path d = std::filesystem::temp_directory_path() /
                            ("quillmere-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// A frame as the player sees it, read back from the engine (GameOptions::Rendered()), in
// window pixels from the bottom left.
struct Frame {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  struct Px {
    int r, g, b;
    bool operator==(const Px&) const = default;
  };
  // Off the frame: {-1, -1, -1}.
  Px At(int x, int yUp) const {
    if (x < 0 || yUp < 0 || x >= w || yUp >= h) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(h - 1 - yUp) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  bool operator==(const Frame& o) const { return rgba == o.rgba; }
};

inline Frame Grab(qe::Engine& e) {
  Frame f;
  std::string error;
  EXPECT_TRUE(e.ReadFrame(&f.rgba, &f.w, &f.h, &error)) << error;
  return f;
}

// How a test's game is set up: GameOptions(seed).Saves(dir).Size(w, h) and so on.
struct GameOptions {
  uint64_t seed = 1;
  std::string dataDir;  // empty: the platform's own
  qe::PlatformKind platform = qe::PlatformKind::Desktop;
  int width = 1280, height = 720;
  bool agreed = true;     // the agreement accepted, as every test past the title wants
  bool rendered = false;  // an off-screen frame to draw into, for tests of what is drawn

  explicit GameOptions(uint64_t s) : seed(s) {}
  GameOptions& Saves(std::string dir) { return dataDir = std::move(dir), *this; }
  GameOptions& On(qe::PlatformKind k) { return platform = k, *this; }
  GameOptions& Size(int w, int h) { return width = w, height = h, *this; }
  GameOptions& NotAgreed() { return agreed = false, *this; }
  GameOptions& Rendered() { return rendered = true, *this; }
};

struct BuiltGame {
  // Where an interface element shows on the frame drawn now, in window pixels (origin
  // bottom-left): the pixels that change without it. Needs GameOptions::Rendered().
  std::optional<qe::Rect> Drawn(const qe::ObjectRef& element) {
    std::string error;
    if (!element) return std::nullopt;
    auto r = engine->DrawnBounds(*element, &error);
    EXPECT_TRUE(error.empty()) << error;
    return r;
  }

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
    if (o.rendered) {
      EXPECT_TRUE(engine->Open(&error)) << error;
    }
    EXPECT_TRUE(game::BuildGame(*engine, &error)) << error;
    hub = game::FindHubComponent(*engine);
    if (hub && o.agreed) hub->agreedToPrivacyPolicyAndTermsOfService = true;
  }
};

}  // namespace gametest
