#pragma once
// The trophy room's part of the hub: the enlarged card and the pictures the wall is filled
// from. The wall itself is TrophyRoomReference; the records it shows are saved progress and
// stay with the hub's core fields. The hub derives from it, and RegisterTrophyRoomFields adds
// it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

struct TrophyRoomFields {
  // The enlarged card: child 0 the background, 1 its frame and close control, 2 the fish
  // picture, 3 the caption, like every card on the wall.
  qe::ObjectRef referenceToBigPolaroid;
  // The wall child shown enlarged, -1 for none.
  int currentPolaroidActive = -1;
  // [map number * 8 + quadrant] where a record fish was caught; [56], [57], [58] the
  // bigfoot, fish-caught and all-species plaques.
  std::vector<qe::SpritePtr> PolaroidBGSprites;
  // Each wall child's background as the scene gives it, kept at the first fill, so that a
  // card whose record is gone (a reset) shows the empty photo again, not the old place.
  std::vector<qe::SpritePtr> trophyWallSceneBackgrounds;
};

class PlayerController;
// Adds the fields and methods above to the hub's table (called with the screens' own).
void RegisterTrophyRoomFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
