#pragma once
// The map screen's part of the hub: the world map's popups, the fishing licence with its
// enlarged copy, the fish legend and the background loop. The unlock flags themselves belong
// to the maps and stay with the hub's world fields. The hub derives from it, and
// RegisterSelectMapFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

struct SelectMapFields {
  // One popup per place on the map; child 0 of each is its picture.
  std::vector<qe::ObjectRef> referenceToMapPopups;
  // The licence's four values.
  qe::ObjectRef mapPopupsTotalFish;
  qe::ObjectRef mapPopupsReferenceExp;
  qe::ObjectRef mapPopupsReferenceTotalMapsUnlocked;
  qe::ObjectRef mapPopupsReferenceTotalMapsLocked;
  qe::ObjectRef referenceToMapSelectionScreen_FishLegend;
  // The enlarged licence: children 0 to 3 are its experience, fish, open and locked labels.
  qe::ObjectRef referenceToMapSelectionScreen_FishingLicensePopup;
  // The shade behind the enlarged licence, so the map under it takes no clicks.
  qe::ObjectRef referenceToFishingLicenseShade;
  // The map screen's background image, and the labels some screen shapes move.
  qe::ObjectRef referenceToMapSelect;
  qe::ObjectRef referenceToFishingLicenceExp;
  qe::ObjectRef referenceToFishingLicenceTotalFish;
  qe::ObjectRef referenceToFishingLicenceUnlocked;
  qe::ObjectRef referenceToFishingLicenceLocked;
  qe::ObjectRef referenceToFishingLicenceExpBig;
  qe::ObjectRef referenceToFishingLicenceTotalFishBig;
  qe::ObjectRef referenceToFishingLicenceUnlockedBig;
  qe::ObjectRef referenceToFishingLicenceLockedBig;
  // Popups 0 to 6: [i] the map's picture, [i + 7] the same marked with its fish (the guide).
  std::vector<qe::SpritePtr> listOfMapSelectionPolaroidPopups;
  // The background loop's four frames.
  std::vector<qe::SpritePtr> mapSelectBGSprites;
  int mapSelectAnimationCounter = 0;
  int mapSelectAnimationFrame = 0;
};

class PlayerController;
// Adds the fields and methods above to the hub's table (called with the screens' own).
void RegisterSelectMapFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
