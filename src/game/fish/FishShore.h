#pragma once
// The water's edge as fish feel it. Water polygons are triggers (the angler and the probes
// look inside them), so on its map's water set this traces each polygon's outline once into a
// solid loop that only fish bump into.
#include "engine/core/Component.h"

namespace game {

class FishShore : public qe::ComponentOf<FishShore> {
 public:
  QE_COMPONENT(FishShore)
  void Awake() override;
};

// The name of the loop object made under each water polygon.
inline constexpr const char* kFishShoreName = "Fish Shore";

}  // namespace game
