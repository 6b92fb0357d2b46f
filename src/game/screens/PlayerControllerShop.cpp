// The shop and the tackle box: the highlighted item's detail, the price labels, buying, the
// box picture by the flies owned, its opening and the choice of fly.
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/world/PhraseTable.h"
#include "game/world/SpeechBubble.h"

namespace game {

namespace {

using P = PlayerController;

// One row ties an item's flag, price, button and label together through pointers to members, read
// as this->*item.owned and so on. Rows are filled by position, so a new field must be added at the
// same place in each row.
struct ShopItem {
  bool P::*owned;
  int P::*cost;
  qe::ObjectRef P::*button;
  qe::ObjectRef P::*costText;
  // The name and description go to the detail panel as they stand; no lookup or translation
  // happens in between.
  const char* name;
  const char* detailPrice;  // fixed: the shop's sign, not the price charged
  const char* description;
};

// In shop order: item n is kShopItems[n - 1].
const ShopItem kShopItems[] = {
    {&P::owned_DryFly, &P::DryFly_Cost, &P::Shop_DryFly_Reference, &P::DryFly_Cost_Text_Reference,
     "干蝇诱饵", "成本0金币", "用来钓离水面较近的鱼。"},
    {&P::owned_Streamer, &P::Streamer_Cost, &P::Shop_Streamer_Reference,
     &P::Streamer_Cost_Text_Reference, "悬浮米诺", "成本4金币",
     "用这只像饵鱼的彩色苍蝇诱饵来引诱观赏鱼。"},
    {&P::owned_WetFly, &P::WetFly_Cost, &P::Shop_WetFly_Reference, &P::WetFly_Cost_Text_Reference,
     "湿蝇诱饵", "成本2金币",
     "这种有重量的苍蝇诱饵最适合在阳光明媚的日子里使用，钓在水下深处觅食的鱼。"},
    {&P::owned_WadingBoots, &P::WadingBoots_Cost, &P::Shop_WadingBoots_Reference,
     &P::WadingBoots_Cost_Text_Reference, "飞靴", "成本8金币",
     "穿上舒适的涉水靴，穿过浅水区，保持干燥。不适合深水！"},
    {&P::owned_FlyRodLight, &P::FlyRodLight_Cost, &P::Shop_FlyRodLight_Reference,
     &P::FlyRodLight_Cost_Text_Reference, "轻型飞钓竿", "成本0金币",
     "这种鱼竿很容易收起，钓起来也很刺激，但是它无法用来钓较大的鱼。"},
    {&P::owned_FlyRodMedium, &P::FlyRodMedium_Cost, &P::Shop_FlyRodMedium_Reference,
     &P::FlyRodMedium_Cost_Text_Reference, "中型飞钓竿", "成本10金币",
     "升级后的飞钓竿，能钓到更好的那些观赏鱼."},
    {&P::owned_Flashlight, &P::Flashlight_Cost, &P::Shop_Flashlight_Reference,
     &P::Flashlight_Cost_Text_Reference, "手电筒", "成本3金币",
     "有些地方只需要探索一下，这个手电筒非常适合这个工作。"},
    {&P::owned_Sunglasses, &P::Sunglasses_Cost, &P::Shop_Sunglasses_Reference,
     &P::Sunglasses_Cost_Text_Reference, "太阳镜", "成本10金币",
     "如果你想在高山上钓到传说中的鱼，这些偏光太阳镜是必备的。"},
    {&P::owned_FishIDGuide, &P::FishIDGuide_Cost, &P::Shop_FishIDGuide_Reference,
     &P::FishIDGuide_Cost_Text_Reference, "鱼类识别指南", "成本5金币",
     "不再有神秘的鱼-很容易识别松树峡谷中的每一个物种。"},
    {&P::owned_FishingGuide, &P::FishingGuide_Cost, &P::Shop_FishingGuide_Reference,
     &P::FishingGuide_Cost_Text_Reference, "松树峡谷钓鱼指南", "成本5金币",
     "想知道在哪里有什么鱼?有了这张饱经风霜、破旧不堪的钓鱼地图，我再也不感到迷茫了。"},
    {&P::owned_WinterCoat, &P::WinterCoat_Cost, &P::Shop_WinterCoat_Reference,
     &P::WinterCoat_Cost_Text_Reference, "冬衣", "成本5金币",
     "穿上这件暖和的、耐候性强的外套，你就能熬过严寒。"},
    {&P::owned_BoneBracelet, &P::BoneBracelet_Cost, &P::Shop_BoneBracelet_Reference,
     &P::BoneBracelet_Cost_Text_Reference, "鱼骨手环", "成本10金币",
     "戴上这只手环，似乎更有可能成为Quillmere。 "},
};
// Worked out from the table, so a new row widens the range checks in HighlightShopItem and
// BuyItemFromShop by itself.
constexpr int kShopItemCount = static_cast<int>(sizeof(kShopItems) / sizeof(kShopItems[0]));
// An item number counted from 1, matching kShopItems[3]. Inserting a row before the boots means
// raising this number too, or the wrong purchase would trigger the shallow water change.
constexpr int kWadingBoots = 4;

// The angler's remarks on a refused buy (assets/world/phrases.json).
constexpr int kPhraseNotEnoughGold = 260;
// Chosen ahead of the gold remark when the item is owned, even if the purse could not pay for it
// either.
constexpr int kPhraseAlreadyOwned = 261;

// A price the purse can pay reads in ink; one it cannot is greyed.
constexpr qe::Color kPriceInk = qe::Color::From8(0x5a, 0x3f, 0x24);
// SetAllShopItemCostText chooses between the two colours with the same comparison that
// BuyItemFromShop uses, so an inked price is one that can be paid.
constexpr qe::Color kPriceGrey = qe::Color::From8(0x9a, 0x94, 0xa3);

// Puts `mover`'s rectangle centred on `target`'s, whatever their parents: the highlight frame
// and the fly marker land on a button without sharing its anchors.
void MoveOnto(const qe::ObjectRef& mover, const qe::ObjectRef& target) {
  qe::GameObject* m = mover.get();
  qe::GameObject* t = target.get();
  if (!m || !t) return;
  auto* mrt = m->GetComponent<qe::RectTransform>();
  auto* trt = t->GetComponent<qe::RectTransform>();
  // Without a rectangle on both objects there is no centre to compare, so the plain positions are
  // matched instead.
  if (!mrt || !trt) {
    m->transform().setPosition(t->transform().position());
    return;
  }
  const qe::Rect tr = trt->CanvasRect();
  const qe::Rect now = mrt->CanvasRect();
  // The shift is the distance between the two centres. A target at x 100 and 40 wide has its
  // centre at 120; a mover at x 10 and 20 wide has its centre at 20, so it moves by 100. Differing
  // sizes therefore still line up.
  const qe::Vec2 shift{tr.x + tr.w / 2 - (now.x + now.w / 2),
                       tr.y + tr.h / 2 - (now.y + now.h / 2)};
  mrt->anchoredPosition = mrt->anchoredPosition + shift;
}

// Does nothing when the object or its UIText is missing.
void SetTextColor(const qe::ObjectRef& r, qe::Color c) {
  if (qe::GameObject* g = r.get())
    if (auto* t = g->GetComponent<qe::UIText>()) t->color = c;
}

std::string ShopGoldText(int gold) {
  return "我的金币 " + std::to_string(gold);
}

// One step of the purse counting down to the gold left after a purchase; the routine belongs
// to the gold label, so leaving the shop ends it and the next visit shows the true amount.
void CountShopGoldDown(qe::Engine& engine, qe::Ref<qe::Component> hubRef,
                       qe::Ref<qe::Component> label) {
  // Each call schedules a single tick, and the tick schedules the next one. The references are
  // captured by value because the call has returned by the time the timer fires.
  engine.timers().After(label, 0.05, [&engine, hubRef, label] {
    auto* hub = static_cast<PlayerController*>(hubRef.get());
    // Leaving the shop screen breaks the chain here, as no further tick is scheduled.
    if (!hub || hub->guiState != guiStates::ShopScreen) return;
    if (hub->shopGoldShown > hub->gold) --hub->shopGoldShown;
    // If gold has risen above the shown number in the meantime, the label jumps to the true
    // amount, since this routine counts only downwards.
    if (hub->shopGoldShown < hub->gold) hub->shopGoldShown = hub->gold;
    SetText(hub->ShopTotalGoldGUIText, ShopGoldText(hub->shopGoldShown));
    // Going from 12 gold to 8 takes four ticks showing 11, 10, 9 and 8, about 0.2 seconds; then
    // both numbers match and the chain ends.
    if (hub->shopGoldShown != hub->gold) CountShopGoldDown(engine, hubRef, label);
  });
}

// One of the angler's lines for a phrase code (assets/world/phrases.json), drawn like the
// speech bubble draws them.
std::string ShopRemark(PlayerController& hub, int phraseCode) {
  // Each link may be absent: the object, its bubble, the phrase table or the row. The result is
  // then an empty remark.
  qe::GameObject* obj = hub.TextPhrasesReference.get();
  SpeechBubble* bubble = obj ? obj->GetComponent<SpeechBubble>() : nullptr;
  const PhraseRow* row = bubble && bubble->phrases ? bubble->phrases->Find(phraseCode) : nullptr;
  if (!row || row->texts.empty()) return "";
  // The empty list was ruled out above, which keeps the upper bound n - 1 from becoming -1.
  const int n = static_cast<int>(row->texts.size());
  return row->texts[static_cast<size_t>(hub.engine().random().Range(0, n - 1))];
}

}  // namespace

void PlayerController::HighlightShopItem(int shopItemNumber) {
  // Stored before the range check, so a number outside the table still replaces the old choice.
  // BuyItemFromShop then finds nothing to buy instead of buying the item highlighted earlier.
  ShopItemHighlighted = shopItemNumber;
  if (shopItemNumber < 1 || shopItemNumber > kShopItemCount) return;
  const ShopItem& item = kShopItems[shopItemNumber - 1];
  MoveOnto(ShopHighlightBox_Reference, this->*item.button);
  SetText(DetailNameDescriptionText_Reference, item.name);
  SetText(DetailDescriptionText_Reference, item.description);
  // Clears the remark left by a refused buy, so it does not appear to concern the newly chosen
  // item.
  SetText(referenceToShopRemarkText, "");
  // The owned flag decides both the button and the text, which is why BuyItemFromShop calls this
  // method again once the flag is set.
  if (this->*item.owned) {
    SetActive(BuyFromShopButton_Reference, false);
    SetText(referenceToCostTextInShop, "拥有");
  } else {
    SetActive(BuyFromShopButton_Reference, true);
    SetText(referenceToCostTextInShop, item.detailPrice);
  }
}

// Rewrites each label, since one purchase can turn several other prices grey. Run it again after a
// change of gold, cost or ownership.
void PlayerController::SetAllShopItemCostText() {
  for (const ShopItem& item : kShopItems) {
    const qe::ObjectRef& label = this->*item.costText;
    if (this->*item.owned) {
      SetText(label, "");
      continue;
    }
    SetText(label, std::to_string(this->*item.cost));
    // Having exactly the price is enough: with 5 gold, a cost of 5 reads in ink and a cost of 6 in
    // grey.
    SetTextColor(label, gold >= this->*item.cost ? kPriceInk : kPriceGrey);
  }
}

// Acts on the item last given to HighlightShopItem. A refused buy or an empty choice still
// refreshes the labels and saves; only the purchase itself depends on the checks.
void PlayerController::BuyItemFromShop() {
  const int n = ShopItemHighlighted;
  // Kept because gold is reduced below, and the countdown needs the earlier amount to start from.
  const int goldBefore = gold;
  if (n >= 1 && n <= kShopItemCount) {
    const ShopItem& item = kShopItems[n - 1];
    if (!(this->*item.owned) && gold >= this->*item.cost) {
      // The flag and the gold change together, before HighlightShopItem reads the flag and before
      // the save at the end stores the result.
      this->*item.owned = true;
      gold -= this->*item.cost;
      // Owning the boots also changes the world, so this item needs a step that the table does not
      // describe.
      if (n == kWadingBoots) IfOwnBootsDisableTagShallowWater();
      HighlightShopItem(n);
      PlaySFXAtPlayer("Buy Item");
    } else {
      // The player hears and reads why nothing happened: the angler's remark goes on the
      // shop's own line, since the speech bubble is behind the panel.
      PlaySFXAtPlayer("Errored", 0.7f);
      // The refused path must not call HighlightShopItem afterwards, as that would wipe this
      // remark.
      SetText(referenceToShopRemarkText,
              ShopRemark(*this, this->*item.owned ? kPhraseAlreadyOwned : kPhraseNotEnoughGold));
    }
  }
  SetText(ShopTotalGoldGUIText, ShopGoldText(gold));
  UpdateDisplayExpOrGold();
  SetAllShopItemCostText();
  // Comes after the gold and the owned flag have been updated, so the save happens with both in
  // their new state.
  DoSaveGlobalGameInformation("0");
  // An item that costs 0 leaves gold unchanged and so starts no countdown.
  if (gold < goldBefore && guiState == guiStates::ShopScreen) {
    if (qe::GameObject* label = ShopTotalGoldGUIText.get())
      if (auto* text = label->GetComponent<qe::UIText>()) {
        // Set before the first tick is scheduled, because the ticks count down from this value.
        // Buying for 5 with 12 gold starts it at 12 and ends it at 7.
        shopGoldShown = goldBefore;
        CountShopGoldDown(engine(), baseRef(), text->baseRef());
      }
  }
}

// The choice shows in four places: the marker in the box, the tension bar, the tackle bar icon and
// the notes. PrepareTackleBox sets the same four, so a new display of the fly belongs in both.
void PlayerController::EquipTackle(int tempTackleSelected) {
  // Only the three slot buttons call this; anything else is not a fly.
  if (tempTackleSelected < 0 || tempTackleSelected > 2) return;
  // Slots follow the box, not the shop: 0 is the dry fly, 1 the wet fly and 2 the streamer, as the
  // visibility rules in PrepareTackleBox show. In the shop table the streamer comes before the wet
  // fly.
  tackleSelected = tempTackleSelected;
  if (qe::GameObject* box = TackleBoxReference.get())
    if (tackleSelected < box->childCount())
      MoveOnto(selectedBoxTackleReference, box->GetChild(tackleSelected));
  // The slot number is also the sprite index here and in the tackle bar, so both lists must keep
  // the order of the slots.
  SetChildImage(tensionBarReference, 0, BaitSpritesForTensionMeter,
                static_cast<size_t>(tackleSelected));
  SetImage(referenceToTackleBarFlyIcon, tackleBarFlySprites, static_cast<size_t>(tackleSelected));
  // Children of the notes object are matched to flies by position; only the note of the chosen
  // slot stays visible.
  if (qe::GameObject* notes = referenceToFlyNotes.get())
    for (int i = 0; i < notes->childCount(); ++i)
      SetActive(notes->GetChild(i), i == tackleSelected);
  DoSaveGlobalGameInformation("0");
}

// Shows the box closed with the current fly already set up, then leaves the opening to a timer.
void PlayerController::PrepareTackleBox() {
  // A negative choice falls back to sprite 0; cast directly to size_t it would become a huge
  // index. The marker is left unmoved in that case.
  const size_t fly = tackleSelected >= 0 ? static_cast<size_t>(tackleSelected) : 0;
  SetChildImage(tensionBarReference, 0, BaitSpritesForTensionMeter, fly);
  SetImage(referenceToTackleBarFlyIcon, tackleBarFlySprites, fly);
  qe::GameObject* box = TackleBoxReference.get();
  if (box && tackleSelected >= 0 && tackleSelected < box->childCount())
    MoveOnto(selectedBoxTackleReference, box->GetChild(tackleSelected));
  // The marker stays hidden while the box is closed. OpenTackleBox shows it together with the open
  // picture.
  SetActive(selectedBoxTackleReference, false);
  SetActive(TackleBoxReference, true);
  SetActive(TackleBoxMenuReference, true);
  // The type adds 1 for the streamer and 2 for the wet fly, so owning both gives 3. Without the
  // dry fly the stored type is left as it was.
  if (owned_DryFly) {
    if (!owned_WetFly && !owned_Streamer) tackleBoxType = 0;
    if (!owned_WetFly && owned_Streamer) tackleBoxType = 1;
    if (owned_WetFly && !owned_Streamer) tackleBoxType = 2;
    if (owned_WetFly && owned_Streamer) tackleBoxType = 3;
  }
  if (box) {
    // Type 1 shows slots 0 and 2, type 2 shows slots 0 and 1, and type 3 shows all three.
    const bool shown[3] = {true, tackleBoxType >= 2, tackleBoxType == 1 || tackleBoxType == 3};
    for (int i = 0; i < 3 && i < box->childCount(); ++i) SetActive(box->GetChild(i), shown[i]);
  }
  if (qe::GameObject* notes = referenceToFlyNotes.get())
    for (int i = 0; i < notes->childCount(); ++i)
      SetActive(notes->GetChild(i), i == tackleSelected);
  // The first four sprites are the open boxes and the next four the closed ones, in the same
  // order. Type 2 starts with sprite 6 and changes to sprite 2 when it opens.
  SetImage(TackleBoxReference, tackleBoxSprites, static_cast<size_t>(tackleBoxType + 4));
  OpenTackleBox(0.45f);
}

// The delayed part captures a reference rather than the object itself and checks it again, because
// the hub may be gone once waitTime has passed.
void PlayerController::OpenTackleBox(float waitTime) {
  qe::Ref<qe::Component> self = baseRef();
  engine().timers().After(self, waitTime, [self] {
    auto* hub = static_cast<PlayerController*>(self.get());
    if (!hub) return;
    // The type is read when the timer fires, not when it was set, so the open picture follows the
    // value at that moment.
    SetImage(hub->TackleBoxReference, hub->tackleBoxSprites,
             static_cast<size_t>(hub->tackleBoxType));
    SetActive(hub->selectedBoxTackleReference, true);
    // Stops the timers that belong to the hub as a whole, not just this one, and the waiting info
    // texts are dropped with them. A delay that has to outlast the opening of the box should not
    // be owned by the hub.
    hub->engine().timers().StopAll(self);
    hub->pendingInfoTexts.clear();
  });
}

// Only the members listed here are registered by this function; the owned flags and costs used by
// the shop table are not among them.
void RegisterShopFields(qe::TypeBuilder<PlayerController>& b) {
  b.field("Shop_DryFly_Reference", &P::Shop_DryFly_Reference)
      .field("Shop_Streamer_Reference", &P::Shop_Streamer_Reference)
      .field("Shop_WetFly_Reference", &P::Shop_WetFly_Reference)
      .field("Shop_WadingBoots_Reference", &P::Shop_WadingBoots_Reference)
      .field("Shop_FlyRodLight_Reference", &P::Shop_FlyRodLight_Reference)
      .field("Shop_FlyRodMedium_Reference", &P::Shop_FlyRodMedium_Reference)
      .field("Shop_Flashlight_Reference", &P::Shop_Flashlight_Reference)
      .field("Shop_Sunglasses_Reference", &P::Shop_Sunglasses_Reference)
      .field("Shop_FishIDGuide_Reference", &P::Shop_FishIDGuide_Reference)
      .field("Shop_FishingGuide_Reference", &P::Shop_FishingGuide_Reference)
      .field("Shop_WinterCoat_Reference", &P::Shop_WinterCoat_Reference)
      .field("Shop_BoneBracelet_Reference", &P::Shop_BoneBracelet_Reference)
      .field("DryFly_Cost_Text_Reference", &P::DryFly_Cost_Text_Reference)
      .field("Streamer_Cost_Text_Reference", &P::Streamer_Cost_Text_Reference)
      .field("WetFly_Cost_Text_Reference", &P::WetFly_Cost_Text_Reference)
      .field("WadingBoots_Cost_Text_Reference", &P::WadingBoots_Cost_Text_Reference)
      .field("FlyRodLight_Cost_Text_Reference", &P::FlyRodLight_Cost_Text_Reference)
      .field("FlyRodMedium_Cost_Text_Reference", &P::FlyRodMedium_Cost_Text_Reference)
      .field("Flashlight_Cost_Text_Reference", &P::Flashlight_Cost_Text_Reference)
      .field("Sunglasses_Cost_Text_Reference", &P::Sunglasses_Cost_Text_Reference)
      .field("FishIDGuide_Cost_Text_Reference", &P::FishIDGuide_Cost_Text_Reference)
      .field("FishingGuide_Cost_Text_Reference", &P::FishingGuide_Cost_Text_Reference)
      .field("WinterCoat_Cost_Text_Reference", &P::WinterCoat_Cost_Text_Reference)
      .field("BoneBracelet_Cost_Text_Reference", &P::BoneBracelet_Cost_Text_Reference)
      .field("ShopItemHighlighted", &P::ShopItemHighlighted)
      .field("ShopHighlightBox_Reference", &P::ShopHighlightBox_Reference)
      .field("DetailNameDescriptionText_Reference", &P::DetailNameDescriptionText_Reference)
      .field("DetailDescriptionText_Reference", &P::DetailDescriptionText_Reference)
      .field("referenceToCostTextInShop", &P::referenceToCostTextInShop)
      .field("BuyFromShopButton_Reference", &P::BuyFromShopButton_Reference)
      .field("referenceToShopRemarkText", &P::referenceToShopRemarkText)
      .field("shopGoldShown", &P::shopGoldShown)
      .field("tackleBoxType", &P::tackleBoxType)
      .field("selectedBoxTackleReference", &P::selectedBoxTackleReference)
      .field("referenceToFlyNotes", &P::referenceToFlyNotes)
      .field("referenceToTackleBarFlyIcon", &P::referenceToTackleBarFlyIcon)
      .field("referenceToExpGoldReadoutIcon", &P::referenceToExpGoldReadoutIcon);
  // PrepareTackleBox is not in this list, whereas OpenTackleBox, the step it schedules, is.
  b.method("HighlightShopItem", &P::HighlightShopItem)
      .method("SetAllShopItemCostText", &P::SetAllShopItemCostText)
      .method("BuyItemFromShop", &P::BuyItemFromShop)
      .method("EquipTackle", &P::EquipTackle)
      .method("OpenTackleBox", &P::OpenTackleBox);
  // This list must hold the four open boxes followed by the four closed ones, since
  // PrepareTackleBox adds 4 to the type to reach the closed picture.
  RegisterHubSpriteList("tackleBoxSprites", &P::tackleBoxSprites);
  RegisterHubSpriteList("BaitSpritesForTensionMeter", &P::BaitSpritesForTensionMeter);
  RegisterHubSpriteList("tackleBarFlySprites", &P::tackleBarFlySprites);
  RegisterHubSpriteList("expGoldReadoutIcons", &P::expGoldReadoutIcons);
}

}  // namespace game
