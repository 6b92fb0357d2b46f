#pragma once
// The title's fliers and the vibration setting's pictures. The counters its entry resets and
// the background and cloud pictures stay with the screens' own fields. The hub derives from
// it, and RegisterTitleFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

struct TitleFields {
  // The clouds' frame timer; the clouds' state sits with the title's entry counters.
  int titleCloudsAnimationCounter = 0;

  // Three small birds (interface images) and their frame timers and frames: 0 not flying,
  // 1 to 8 flying. All three use titleBird2AnimationSprites.
  qe::ObjectRef titleBird1Reference;
  qe::ObjectRef titleBird2Reference;
  qe::ObjectRef titleBird3Reference;
  int titleBird1AnimationCounter = 0;
  int titleBird2AnimationCounter = 0;
  int titleBird3AnimationCounter = 0;
  int titleBird1AnimationState = 0;
  int titleBird2AnimationState = 0;
  int titleBird3AnimationState = 0;
  std::vector<qe::SpritePtr> titleBird2AnimationSprites;

  // The hawk, its frame timer and frame (0 not flying, 1 to 17 flying); its pictures are
  // titleBird1AnimationSprites.
  qe::ObjectRef titleHawkReference;
  int titleHawkAnimationCounter = 0;
  int titleHawkAnimationState = 0;
  std::vector<qe::SpritePtr> titleBird1AnimationSprites;

  // A press that began while the intro runs; its release skips to the buttons.
  bool titleSkipPressed = false;
  // Whether the intro was already running at the last frame's check.
  bool titleIntroWasRunning = false;

  // The vibration button's pictures: [0] vibration on, [1] off.
  std::vector<qe::SpritePtr> vibrationMutedGraphics;

  // The scene's places of the controls the screen shape moves, taken before their first move.
  struct ScenePlace {
    qe::ObjectRef control;
    qe::Vec2 anchoredPosition;
  };
  std::vector<ScenePlace> scenePlacesOfShapeMovedControls;
};

class PlayerController;
// Adds the fields and methods above to the hub's table (called with the screens' own).
void RegisterTitleFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
