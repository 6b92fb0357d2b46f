#pragma once
// The hint book's and the tutorial slide show's part of the hub: the page layouts and their
// pictures, the page buttons, the page shown and the way back through the menus. The hub
// derives from it, and RegisterHintsFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

struct HintsFields {
  // The page shown last.
  int tempPageSaved = 0;
  // The picture of page p is hintsSprites[p].
  std::vector<qe::SpritePtr> hintsSprites;

  // The three menu pages.
  qe::ObjectRef referenceToHints_MainScreen;
  qe::ObjectRef referenceToHints_FishingMenuScreen;
  qe::ObjectRef referenceToHints_GameplayControlMenuScreen;
  // The seven picture layouts and the image of each.
  qe::ObjectRef referenceToHints_DescriptionScreen;
  qe::ObjectRef referenceToHints_DescriptionScreen2;
  qe::ObjectRef referenceToHints_DescriptionScreen3;
  qe::ObjectRef referenceToHints_DescriptionScreenLocationGuide;
  qe::ObjectRef referenceToHints_DescriptionScreenFishSpecies;
  qe::ObjectRef referenceToHints_DescriptionScreenControls;
  qe::ObjectRef referenceToHints_DescriptionScreenCatchingFish;
  qe::ObjectRef referenceToHints_DescriptionImage;
  qe::ObjectRef referenceToHints_DescriptionImage2;
  qe::ObjectRef referenceToHints_DescriptionImage3;
  qe::ObjectRef referenceToHints_DescriptionImageLocationGuide;
  qe::ObjectRef referenceToHints_DescriptionImageFishSpecies;
  qe::ObjectRef referenceToHints_DescriptionImageControls;
  qe::ObjectRef referenceToHints_DescriptionImageCatchingFish;

  // The four next buttons, the four menu buttons and the four return buttons.
  qe::ObjectRef referenceToCastingPagesNextButton;
  qe::ObjectRef referenceToCastingPagesNextButtonLocationGuide;
  qe::ObjectRef referenceToCastingPagesNextButtonFishSpecies;
  qe::ObjectRef referenceToCastingPagesNextButtonControls;
  qe::ObjectRef referenceToCastingPagesNextButtonIngameMenu;
  qe::ObjectRef referenceToCastingPagesNextButtonWorldMap;
  qe::ObjectRef referenceToCastingPagesNextButtonHookingFish;
  qe::ObjectRef referenceToCastingPagesNextButtonFightingFish;
  qe::ObjectRef referenceToCastingPagesNextButtonControlsToTitle1;
  qe::ObjectRef referenceToCastingPagesNextButtonControlsToTitle2;
  qe::ObjectRef referenceToCastingPagesNextButtonCatchingFishToTitle1;
  qe::ObjectRef referenceToCastingPagesNextButtonCatchingFishToTitle2;

  // The menu pages passed through to reach the page shown, oldest first: Escape and the back
  // buttons return along it.
  std::vector<int> hintsMenuTrail;

  // The slide show's visible picture inside its frame (the panel's own image stays clear),
  // and the captions under it, one child "Slide Caption <n>" per slide.
  qe::ObjectRef referenceToTutorialSlidePicture;
  qe::ObjectRef referenceToTutorialSlideCaptions;
};

class PlayerController;
// Adds the fields and methods above to the hub's table (called with the screens' own).
void RegisterHintsFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
