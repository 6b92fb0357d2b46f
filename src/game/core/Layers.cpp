/*
 * Switches collisions off for all pairs of the 32 layers, then on for the listed ones, so a new
 * layer touches nothing until a pair is added here.
 */
#include "game/core/Layers.h"

#include "engine/physics/PhysicsWorld.h"

namespace game::layers {

void ApplyCollisionMatrix(qe::PhysicsWorld& physics) {
  // Starting b at a visits each unordered pair once, a layer with itself included: 528 pairs. This
  // relies on SetLayerCollision treating (a, b) and (b, a) alike.
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, false);
  physics.SetLayerCollision(Default, Default, true);
  physics.SetLayerCollision(Angler, Land, true);
  physics.SetLayerCollision(Water, WaterProbe, true);
  physics.SetLayerCollision(Zones, AnglerZones, true);
  physics.SetLayerCollision(Fish, FishShore, true);
  physics.SetLayerCollision(FishSenses, Fly, true);
  // A fish scattering from a splash turns its neighbours away too.
  physics.SetLayerCollision(ScareZones, Fish, true);
  physics.SetLayerCollision(ScareZones, AnglerScare, true);
  physics.SetLayerCollision(Snags, Fly, true);
  physics.SetLayerCollision(Wildlife, Land, true);
  physics.SetLayerCollision(WaterWildlife, FishShore, true);
  physics.SetLayerCollision(WaterfallFoot, Fish, true);
  physics.SetLayerCollision(WaterfallFoot, Fly, true);
}

}  // namespace game::layers
