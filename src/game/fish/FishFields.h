#pragma once
// The fish subsystem's part of the hub: the templates the spawners copy.
#include "engine/core/Handle.h"

namespace game {

struct FishFields {
  qe::ObjectRef smallFishGameObject;
  qe::ObjectRef mediumFishGameObject;
  qe::ObjectRef largeFishGameObject;
  qe::ObjectRef trophyFishGameObject;  // its name holds "Trophy"
  qe::ObjectRef beaverPrefab;
  qe::ObjectRef mallardDuckPrefab;
};

}  // namespace game
