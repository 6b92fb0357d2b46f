#pragma once
// The game's collision layers and which of them meet. Everything not listed here stays apart,
// so a new kind of collider has to be given a layer and a row in the matrix on purpose.
namespace qe {
class PhysicsWorld;
}

namespace game::layers {

constexpr int Default = 0;
constexpr int Angler = 8;          // the angler's solid feet box
constexpr int Water = 9;           // the polygons of a map's water set (triggers)
constexpr int WaterProbe = 10;     // the angler's water-detection zone
constexpr int Land = 11;           // colliders that keep the angler on land; shallow-water barriers
constexpr int Zones = 12;          // walkable water, currents, warps, remark and spawner zones
constexpr int AnglerZones = 13;    // the angler's trigger that meets the zones
constexpr int Fish = 14;           // a fish's solid body
constexpr int FishSenses = 15;     // a fish's bite and detection zones: they see the fly
constexpr int Fly = 16;            // the fly on the water
constexpr int FishShore = 17;      // the water's edge, solid to fish only
constexpr int ScareZones = 18;     // "Fish Spooked Radius" zones of fish and animals
constexpr int AnglerScare = 19;    // the angler's zone that scares what it walks past
constexpr int Snags = 20;          // sunken logs and weed beds that catch the fly
constexpr int Wildlife = 21;       // the bodies of animals that bounce off the land's colliders
constexpr int WaterWildlife = 22;  // beavers and ducks: kept in the water by its edge
constexpr int WaterfallFoot = 23;  // where the falls hit the pool: fish and the fly carried down

// Sets the whole 32 x 32 matrix: only the pairs above meet.
void ApplyCollisionMatrix(qe::PhysicsWorld& physics);

}  // namespace game::layers
