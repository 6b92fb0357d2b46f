#pragma once
// The hidden tree code's part of the hub: the click count, the five click counts at which its
// triggers stand (rising from the first to the fifth), the remark counts the first two ask
// for, and the animal templates the later ones let loose. The hub derives from it, and
// RegisterTreeCodeFields adds it to the hub's field table.
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

struct TreeCodeFields {
  int numberTimesClick3 = 0;  // clicks on the tree since the game started
  int treeCodeCount1 = 12;
  int treeCodeCount2 = 23;
  int treeCodeCount3 = 34;
  int treeCodeCount4 = 45;
  int treeCodeCount5 = 56;
  // The weather remarks (numberTimesClick1) and no-hatch remarks (numberTimesClick2) asked
  // for before the first two triggers.
  int treeCodeWeatherAsks1 = 3, treeCodeHatchAsks1 = 2;
  int treeCodeWeatherAsks2 = 5, treeCodeHatchAsks2 = 4;
  qe::ObjectRef squirrelPrefab;
  qe::ObjectRef elkPrefab;
};

class PlayerController;
void RegisterTreeCodeFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
