#pragma once
// Keeps the speech bubble next to the angler after every frame's updates: at the angler's
// position (never above the map's top band), held far enough from the map's side edges for
// its text to stay on the map, and a little lower while fishing facing down.
#include "engine/core/Component.h"
#include "game/core/PlayerController.h"

namespace game {

class TextPhrasesOffset : public qe::ComponentOf<TextPhrasesOffset> {
 public:
  QE_COMPONENT(TextPhrasesOffset)

  qe::Ref<PlayerController> PlayerControllerReference;

  void Awake() override;
  void LateUpdate() override;
  // Where the bubble goes for an angler at (px, py) showing text of that many characters.
  static qe::Vec2 PlaceFor(const PlayerController& hub, qe::Vec2 angler, int characters);
};

}  // namespace game
