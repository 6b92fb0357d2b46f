#pragma once
// The tutorial's part of the hub: the step it is on, the step the skip screens return to, the
// guide duck, the hint overlays each step shows and the HUD pieces the steps hide. Whether the
// tutorial was completed is saved progress and stays with the hub's core fields. The hub derives
// from it, and RegisterTutorialFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

// Tutorial steps, held in tutorialState; 1 or more means a tutorial runs.
namespace tutorialStates {
constexpr int Nothing = 0;
constexpr int StartTutorial = 50;
constexpr int StartTutorial2 = 51;
constexpr int StartTutorial3 = 52;
constexpr int StartTutorial4 = 53;
constexpr int StartTutorial5 = 54;
constexpr int StartTutorial6 = 55;
constexpr int StartTutorial7 = 56;
constexpr int StartTutorial8 = 57;
constexpr int StartTutorial9 = 58;
constexpr int StartTutorial10 = 59;
constexpr int StartTutorialWalkOntoWater = 100;
constexpr int StartTutorialSwimBackToShore = 101;
constexpr int SkipTutorialScreen = 500;
constexpr int ReallySkipTutorialScreen = 501;
}  // namespace tutorialStates

namespace tutorialMenuStates {
constexpr int Nothing = 0;
constexpr int SkipTutorialScreen = 500;
constexpr int ReallySkipTutorialScreen = 501;
}  // namespace tutorialMenuStates

struct TutorialFields {
  int tutorialState = 0;
  // The last step below the skip screens that was entered, for the way back from them.
  int lastTutorialState = 0;
  int tutorialMenuState = 0;
  // The guide duck's greeting quack of the first step has been played.
  bool duckHasQuacked = false;

  qe::ObjectRef referenceToFishSpawnerTutorial;
  qe::ObjectRef referenceToTutorialDuck;
  qe::ObjectRef referenceToDuckTutorialGameObject;
  qe::ObjectRef referenceToTutorial_DuckPhrasesText;
  qe::ObjectRef referenceToTutorialCurrents;

  // The hint overlays, one per step that shows one; touch and keyboard versions where the two
  // set-ups differ.
  qe::ObjectRef referenceToXMarkerOnShore;
  qe::ObjectRef referenceToMobileMovementOverlay;
  qe::ObjectRef referenceToPCMovementOverlay;
  qe::ObjectRef overlayWASDImage;
  qe::ObjectRef overlayArrowsImage;
  std::vector<qe::SpritePtr> pcMovementOverlaySprites;  // WASD frames 0 and 1, arrows 2 and 3
  int overlayWASDCounter = 0;
  int overlayWASDFrame = 0;
  qe::ObjectRef referenceToTapRodOverlay;
  qe::ObjectRef referenceToAimCastOverlay;
  qe::ObjectRef referenceToSwipeToCastOverlay;
  qe::ObjectRef referenceToSwipeUpOverlay;
  qe::ObjectRef referenceToReelInOverlay;
  qe::ObjectRef referenceToReelInOverlayPC;
  qe::ObjectRef referenceToTensionZones;
  qe::ObjectRef referenceToTensionZonesPC;
  qe::ObjectRef referenceToTackleBar;
  // The question the quit button asks before a tutorial on the map is left.
  qe::ObjectRef referenceToSkipTutorialPanel;
};

class PlayerController;
void RegisterTutorialFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
