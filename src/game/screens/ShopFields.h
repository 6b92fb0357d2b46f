#pragma once
// The shop's and the tackle box's part of the hub: the item buttons and price labels, the
// detail of the highlighted item, the box pictures and the fly marker. The owned flags and
// prices themselves are saved progress and stay with the hub's core fields. The hub derives
// from it, and RegisterShopFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace game {

struct ShopFields {
  // Each item's button on the shelf and the price label on it, by stem.
  qe::ObjectRef Shop_DryFly_Reference;
  qe::ObjectRef Shop_Streamer_Reference;
  qe::ObjectRef Shop_WetFly_Reference;
  qe::ObjectRef Shop_WadingBoots_Reference;
  qe::ObjectRef Shop_FlyRodLight_Reference;
  qe::ObjectRef Shop_FlyRodMedium_Reference;
  qe::ObjectRef Shop_Flashlight_Reference;
  qe::ObjectRef Shop_Sunglasses_Reference;
  qe::ObjectRef Shop_FishIDGuide_Reference;
  qe::ObjectRef Shop_FishingGuide_Reference;
  qe::ObjectRef Shop_WinterCoat_Reference;
  qe::ObjectRef Shop_BoneBracelet_Reference;
  qe::ObjectRef DryFly_Cost_Text_Reference;
  qe::ObjectRef Streamer_Cost_Text_Reference;
  qe::ObjectRef WetFly_Cost_Text_Reference;
  qe::ObjectRef WadingBoots_Cost_Text_Reference;
  qe::ObjectRef FlyRodLight_Cost_Text_Reference;
  qe::ObjectRef FlyRodMedium_Cost_Text_Reference;
  qe::ObjectRef Flashlight_Cost_Text_Reference;
  qe::ObjectRef Sunglasses_Cost_Text_Reference;
  qe::ObjectRef FishIDGuide_Cost_Text_Reference;
  qe::ObjectRef FishingGuide_Cost_Text_Reference;
  qe::ObjectRef WinterCoat_Cost_Text_Reference;
  qe::ObjectRef BoneBracelet_Cost_Text_Reference;

  // The detail of the highlighted item.
  int ShopItemHighlighted = 0;
  qe::ObjectRef ShopHighlightBox_Reference;
  qe::ObjectRef DetailNameDescriptionText_Reference;
  qe::ObjectRef DetailDescriptionText_Reference;
  qe::ObjectRef referenceToCostTextInShop;
  qe::ObjectRef BuyFromShopButton_Reference;
  // Why the last buy was refused, under the buy button; emptied by the next highlight.
  qe::ObjectRef referenceToShopRemarkText;
  // The gold shown while the purse counts down after a purchase.
  int shopGoldShown = 0;

  // The tackle box.
  int tackleBoxType = 0;
  qe::ObjectRef selectedBoxTackleReference;
  // Children 0, 1 and 2: what the dry fly, the wet fly and the streamer are for.
  qe::ObjectRef referenceToFlyNotes;
  // [0..3] the open box for types 0 to 3, [4..7] the same closed.
  std::vector<qe::SpritePtr> tackleBoxSprites;
  // The tension meter's marker with fly 0, 1 or 2 on it.
  std::vector<qe::SpritePtr> BaitSpritesForTensionMeter;
  // The tackle bar's picture of the fly in use, and the three flies' icons for it.
  qe::ObjectRef referenceToTackleBarFlyIcon;
  std::vector<qe::SpritePtr> tackleBarFlySprites;
  // The readout's icon: [0] the star of experience, [1] the coin of gold.
  qe::ObjectRef referenceToExpGoldReadoutIcon;
  std::vector<qe::SpritePtr> expGoldReadoutIcons;
};

class PlayerController;
// Adds the fields and methods above to the hub's table (called with the screens' own).
void RegisterShopFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
