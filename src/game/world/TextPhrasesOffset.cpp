/*
 * Every late update copies the hub's position to the bubble through PlaceFor, and leaves the
 * bubble where it is while no remark is showing (textPhrasesState 0).
 */
#include "game/world/TextPhrasesOffset.h"

#include <algorithm>

#include "game/world/SpeechBubble.h"
#include "game/world/WorldHub.h"

namespace game {

void TextPhrasesOffset::Awake() {
  HubOf(*this, PlayerControllerReference);
}

qe::Vec2 TextPhrasesOffset::PlaceFor(const PlayerController& hub, qe::Vec2 angler, int characters) {
  float y = std::min(angler.y, 4.329f);
  int level = hub.currentLevelNumber;
  if (level == 11 || level == 12 || level == 16) return {angler.x, y};
  float w = 0.65f * static_cast<float>(characters) / 24.0f;
  // The margin w grows with the text: 24 characters give 0.65, so x is held between 0.65 and 5.75
  // on the 6.4 wide map and an angler at 6.2 gets 5.75.
  float x = angler.x < w ? w : angler.x > 6.4f - w ? 6.4f - w : angler.x;
  if (hub.facingDirection == facingDirections::Down && hub.fishingState != fishingStates::Nothing)
    y -= 0.2f;
  return {x, y};
}

void TextPhrasesOffset::LateUpdate() {
  PlayerController* hub = HubOf(*this, PlayerControllerReference);
  if (!hub || hub->textPhrasesState == 0) return;
  auto* bubble = gameObject().GetComponent<SpeechBubble>();
  int characters = bubble ? SpeechBubble::CharacterCount(bubble->text) : 0;
  qe::Vec2 p = PlaceFor(*hub, hub->transform().position().xy(), characters);
  transform().setPosition(qe::Vec3{p, 0});
}

}  // namespace game
