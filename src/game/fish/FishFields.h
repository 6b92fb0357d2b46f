#pragma once
// The fish subsystem's part of the hub: the templates the spawners copy.
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace game {

struct FishFields {
  qe::ObjectRef smallFishGameObject;
  qe::ObjectRef mediumFishGameObject;
  qe::ObjectRef largeFishGameObject;
  qe::ObjectRef trophyFishGameObject;  // its name holds "Trophy"
  qe::ObjectRef beaverPrefab;
  qe::ObjectRef mallardDuckPrefab;
  // The species' Chinese names, in the order of the species list (fish/fish_names.json).
  std::vector<std::string> speciesChineseNames;
};

}  // namespace game
