// Every map's rock walls hold where the pictures show them: the angler walks into each cliff
// and wall and along its foot in the real game, and at every step his feet stand on what is
// drawn as ground (never on a cliff face, a cliff top or a cave wall) and he is drawn in
// front of every wall his sprite overlaps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"

namespace {

// One walk: from a point (or on from where the last one ended), keys held for some steps.
struct Walk {
  const char* what;
  qe::Vec2 from;
  std::vector<const char*> keys;
  int steps;
  bool goesOn = false;
};

// How a map draws its rock. Tiles named `rockTile*` are rock whole; tiles named
// `cornerTile` + four corner digits (top-left, top-right, bottom-left, bottom-right, 0 floor)
// are rock where their corners blend past half. Sprites of the level's direct children (and
// of its "Cliffs") named `Cliff*` or `*Mouth*` are walls where their pixels are opaque.
struct MapWalls {
  const char* level;     // the name SwitchToLevel takes
  const char* levelObj;  // the level object's name
  const char* rockTile;  // nullptr: no tile shows rock whole
  const char* cornerTile;
  std::vector<Walk> walks;
};

const std::vector<MapWalls>& Maps() {
  static const std::vector<MapWalls> maps = {
      {"Rocky Canyon",
       "Rocky Canyon Level",
       "rim_",
       nullptr,
       {{"a newcomer's first walk to the cave mouth", {3.2f, 0.2f}, {"W"}, 120},
        {"then up and left", {}, {"W", "A"}, 60, true},
        {"then up beside the cave mouth", {}, {"W"}, 120, true},
        {"along the cliff's foot, east", {0.2f, 3.1f}, {"W", "D"}, 200},
        {"along the cliff's foot past the mouth", {1.9f, 3.15f}, {"W", "D"}, 160},
        {"along the cliff's foot, west to the mouth", {3.2f, 3.2f}, {"W", "A"}, 160},
        {"round the cliff's east end into the gully", {3.0f, 3.2f}, {"W", "D"}, 200},
        {"up the gully against the rim", {3.6f, 3.1f}, {"W", "A"}, 240},
        {"from the gully into the rim's edge", {3.75f, 4.3f}, {"A"}, 120},
        {"back out of the cave", {2.18f, 3.173f}, {"W"}, 60}}},
      {"Falls Creek",
       "Falls Creek Level",
       nullptr,
       nullptr,
       {{"along the cliff's foot, east", {0.2f, 4.2f}, {"W", "D"}, 240},
        {"along the cliff's foot over the pool, west", {2.1f, 4.3f}, {"W", "A"}, 200},
        {"into the cliff's east end", {4.2f, 4.6f}, {"A"}, 120},
        {"up from the tutorial's start", {4.562f, 3.877f}, {"W", "A"}, 160}}},
      {"Alpine Lake",
       "Alpine Lake Level",
       nullptr,
       nullptr,
       {{"along the rock face, east", {4.0f, 3.9f}, {"W", "D"}, 240},
        {"along the rock face, west", {6.3f, 3.9f}, {"W", "A"}, 240},
        {"into the face's west end", {3.5f, 4.15f}, {"W", "D"}, 120},
        {"up to the cave mouth from the way back out", {4.735f, 3.392f}, {"W"}, 120}}},
      {"Redrock Canyon",
       "Redrock Canyon Level",
       nullptr,
       nullptr,
       {{"along the north-west cliff", {1.0f, 3.9f}, {"W", "D"}, 200},
        {"into the mine mouth", {0.45f, 3.8f}, {"W"}, 100},
        {"under the western mesa", {1.0f, 1.4f}, {"W", "D"}, 160},
        {"onto the western mesa from above", {1.0f, 2.7f}, {"S", "D"}, 160},
        {"along the eastern wall", {5.2f, 2.5f}, {"W", "D"}, 200},
        {"under the north-eastern mesa", {4.6f, 3.3f}, {"W", "D"}, 160}}},
      {"Beaver Pond",
       "Beaver Pond Level",
       nullptr,
       nullptr,
       {{"into the dam", {5.8f, 2.7f}, {"W", "A"}, 160},
        {"along the north edge", {3.0f, 4.6f}, {"W", "D"}, 200}}},
      {"Pine Creek",
       "Pine Creek Level",
       nullptr,
       nullptr,
       {{"along the north edge", {4.0f, 4.6f}, {"W", "D"}, 200}}},
      {"Forest Pond",
       "Forest Pond Level",
       nullptr,
       nullptr,
       {{"along the north edge", {3.0f, 4.6f}, {"W", "D"}, 200}}},
      {"Cave Rocky Canyon",
       "Cave Rocky Canyon Level",
       nullptr,
       "cw",
       {{"up the entry passage, west", {1.35f, 0.6f}, {"W", "A"}, 200},
        {"up the entry passage, east", {1.35f, 0.6f}, {"W", "D"}, 200},
        {"into the hall's north wall", {3.0f, 2.4f}, {"W"}, 150},
        {"along the hall, west", {3.0f, 2.4f}, {"A"}, 200},
        {"the south-east chamber", {5.2f, 0.9f}, {"S", "D"}, 150},
        {"the north-east chamber", {5.0f, 3.6f}, {"W", "D"}, 200}}},
      {"Enter Alpine Cave",
       "Cave Alpine Lake Level",
       nullptr,
       "t",
       {{"along the entry tunnel, west", {2.9f, 0.2f}, {"A"}, 100},
        {"along the entry tunnel, east", {2.9f, 0.2f}, {"W", "D"}, 200},
        {"the hall, north", {3.2f, 1.9f}, {"W"}, 200},
        {"the hall, west", {3.2f, 1.9f}, {"A"}, 250},
        {"the hall, east", {3.2f, 1.9f}, {"D"}, 250}}},
      {"Enter Redrock Cave",
       "Cave Redrock Canyon Level",
       nullptr,
       nullptr,
       {{"down the way in", {0.5f, 3.6f}, {"S", "D"}, 150},
        {"the hall, north", {3.3f, 2.3f}, {"W"}, 150},
        {"the hall, south", {3.3f, 2.3f}, {"S"}, 150},
        {"the hall, west", {3.3f, 2.3f}, {"A"}, 200},
        {"the mine chamber", {5.3f, 1.1f}, {"W", "D"}, 150}}},
  };
  return maps;
}

constexpr float kFootShadow = 0.06f;

// Whether the sprite's pixel under a world point is opaque.
bool OpaqueAt(const qe::SpriteRenderer& sr, qe::Vec2 p) {
  if (!sr.sprite || !sr.sprite->valid()) return false;
  const qe::Rect b = sr.bounds();
  if (!b.Contains(p) || b.w <= 0 || b.h <= 0) return false;
  const SDL_Rect& r = sr.sprite->rect;
  int px = static_cast<int>((p.x - b.x) / b.w * r.w);
  int py = static_cast<int>((b.y + b.h - p.y) / b.h * r.h);
  px = std::clamp(px, 0, r.w - 1);
  py = std::clamp(py, 0, r.h - 1);
  if (sr.flipX) px = r.w - 1 - px;
  const SDL_Surface* s = sr.sprite->texture->surface();
  const auto* pixel = static_cast<const uint8_t*>(s->pixels) +
                      static_cast<size_t>(r.y + py) * s->pitch + (r.x + px) * 4;
  return pixel[3] > 0;
}

struct Walls {
  std::vector<const qe::SpriteRenderer*> sprites;
  const qe::Tilemap* terrain = nullptr;
};

Walls FindWalls(qe::GameObject& level) {
  Walls w;
  auto take = [&](qe::GameObject& g) {
    const std::string& n = g.name();
    if (!n.starts_with("Cliff") && n.find("Mouth") == std::string::npos) return;
    if (auto* sr = g.GetComponent<qe::SpriteRenderer>()) w.sprites.push_back(sr);
  };
  for (const qe::ObjectRef& c : level.children()) {
    qe::GameObject* g = c.get();
    if (!g) continue;
    take(*g);
    if (g->name() == "Cliffs")
      for (const qe::ObjectRef& cc : g->children())
        if (cc.get()) take(*cc);
    if (g->name() == "Terrain") w.terrain = g->GetComponent<qe::Tilemap>();
  }
  return w;
}

// What the ground tile under p shows: rock, or floor (or water, which other tests watch).
bool TileShowsRock(const MapWalls& m, const qe::Tilemap& map, qe::Vec2 p) {
  const float cell = 0.16f;
  const float fc = p.x / cell, fr = (4.8f - p.y) / cell;
  const int c = static_cast<int>(std::floor(fc)), r = static_cast<int>(std::floor(fr));
  const int t = map.TileAt(c, r);
  if (t == qe::Tilemap::kEmpty) return false;
  const std::string& name = map.tiles()[t].frames[0]->name;
  if (m.rockTile && name.starts_with(m.rockTile)) return true;
  const size_t n = m.cornerTile ? std::string(m.cornerTile).size() : 0;
  if (!m.cornerTile || !name.starts_with(m.cornerTile) || name.size() < n + 4) return false;
  auto rock = [&](int k) { return name[n + k] != '0' ? 1.0f : 0.0f; };
  const float u = fc - c, v = fr - r;  // right and down within the tile
  const float blend =
      rock(0) * (1 - u) * (1 - v) + rock(1) * u * (1 - v) + rock(2) * (1 - u) * v + rock(3) * u * v;
  return blend > 0.5f;
}

TEST(MapWalls, TheAnglerStaysInFrontOfEveryWallAndOffTheRock) {
  gametest::BuiltGame world(23);
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  std::ostringstream out, err;
  qe::Console console(*world.engine, out, err);
  int line = 0;
  auto run = [&](const std::string& l) {
    ASSERT_TRUE(console.RunLine(l, ++line)) << l << "\n" << err.str();
  };
  run("set completedTutorial true");
  run("set exp 1000");
  run("set owned_WinterCoat true");  // no cold to send him home mid-walk
  auto* angler = hub->gameObject().GetComponent<qe::SpriteRenderer>();
  ASSERT_NE(angler, nullptr);

  for (const MapWalls& m : Maps()) {
    SCOPED_TRACE(m.level);
    run("set owned_Flashlight false");  // the mouths only talk: every walk stays on its map
    run("set clickDelay 100");
    run(std::string("call SwitchToLevel \"") + m.level + "\"");
    run("step 2");
    qe::GameObject* level = world.engine->scene().Find(m.levelObj).get();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->activeInHierarchy());
    const Walls walls = FindWalls(*level);
    ASSERT_NE(walls.terrain, nullptr);
    if (m.rockTile || m.cornerTile) {
      // The pictures do show rock here, and the oracle sees it.
      bool seen = false;
      for (float x = 0.05f; x < 6.4f && !seen; x += 0.1f)
        for (float y = 0.05f; y < 4.8f && !seen; y += 0.1f)
          seen = TileShowsRock(m, *walls.terrain, {x, y});
      EXPECT_TRUE(seen) << "no tile of " << m.level << " reads as rock";
    }

    for (const Walk& w : m.walks) {
      SCOPED_TRACE(w.what);
      if (!w.goesOn) {
        std::ostringstream move;
        move << "move Player " << w.from.x << " " << w.from.y;
        run(move.str());
        run("step 2");
      }
      for (const char* k : w.keys) run(std::string("key down ") + k);
      const qe::Vec2 start = hub->transform().position().xy();
      float walked = 0;
      qe::Vec2 last = start;
      for (int s = 0; s < w.steps; ++s) {
        run("step 1");
        ASSERT_TRUE(level->activeInHierarchy()) << "the walk left the map";
        const qe::Vec2 feet = hub->transform().position().xy();
        walked += (feet - last).Length();
        last = feet;
        const std::string at = std::to_string(feet.x) + "," + std::to_string(feet.y);
        ASSERT_TRUE(feet.x > 0 && feet.x < 6.4f && feet.y > 0 && feet.y < 4.8f) << at;
        EXPECT_FALSE(TileShowsRock(m, *walls.terrain, feet)) << "feet on a rock tile at " << at;
        const qe::Rect body = angler->bounds();
        for (const qe::SpriteRenderer* wall : walls.sprites) {
          // Walls drawn into the ground carry the shadow at their foot, six pixels of shaded
          // floor with open floor right below; a face or a top has more of the wall below.
          const bool ground = wall->sortingLayer < angler->sortingLayer;
          EXPECT_FALSE(OpaqueAt(*wall, feet) &&
                       (!ground || OpaqueAt(*wall, feet - qe::Vec2{0, kFootShadow})))
              << "feet on \"" << wall->gameObject().name() << "\" at " << at;
          if (wall->sortingLayer != angler->sortingLayer ||
              wall->sortingOrder < angler->sortingOrder)
            continue;
          // The wall is drawn over him: none of his pixels may lie under its pixels.
          int hidden = 0;
          for (float x = body.x + 0.005f; x < body.x + body.w; x += 0.01f)
            for (float y = body.y + 0.005f; y < body.y + body.h; y += 0.01f)
              if (OpaqueAt(*angler, {x, y}) && OpaqueAt(*wall, {x, y})) ++hidden;
          EXPECT_EQ(hidden, 0) << hidden << " pixels of him are hidden behind \""
                               << wall->gameObject().name() << "\" at " << at;
        }
        if (HasFailure()) break;
      }
      for (const char* k : w.keys) run(std::string("key up ") + k);
      EXPECT_GT(walked, 0.1f) << "the walk went nowhere";
      if (HasFailure()) return;
    }
  }
}

}  // namespace
