/*
 * Pays out a gold pile when something enters its trigger. foundType selects a row of a fixed
 * table, and the row's member pointers say which flag and which object on the hub belong to this
 * pile, so one class serves them all. The flag, not the hiding of the pile, is what stops a second
 * payment.
 */
#include "game/world/GoldPickup.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/world/GoldFloat.h"

namespace game {

namespace {

using P = PlayerController;

// Columns follow Row: name, taken flag, pickup object, gold, phrase code. The gold figure also
// picks the sprite, so 3 pays 3 and shows plus_3; a new amount needs art of that name to show
// anything.
constexpr std::array<GoldPickup::Row, 7> kRows{{
    {"5 Gold", &P::pickedUp5GoldInRockyCanyonCave, &P::referenceTo5GoldInRockyCanyonCave, 5, 250},
    {"3 Gold Redrock", &P::pickedUp3GoldInRedrockCanyonCave,
     &P::referenceTo3GoldInRedrockCanyonCave, 3, 251},
    {"2 Gold Alpine", &P::pickedUp2GoldInAlpineLakeCave, &P::referenceTo2GoldInAlpineLakeCave, 2,
     252},
    {"2 Gold Alpine2", &P::pickedUp2GoldInAlpineLakeCave2, &P::referenceTo2GoldInAlpineLakeCave2, 2,
     252},
    {"2 Gold Alpine3", &P::pickedUp2GoldInAlpineLakeCave3, &P::referenceTo2GoldInAlpineLakeCave3, 2,
     252},
    {"2 Gold Alpine4", &P::pickedUp2GoldInAlpineLakeCave4, &P::referenceTo2GoldInAlpineLakeCave4, 2,
     252},
    {"2 Gold Alpine5", &P::pickedUp2GoldInAlpineLakeCave5, &P::referenceTo2GoldInAlpineLakeCave5, 2,
     252},
}};

// Drawn over the cave's darkness, like the pile's glint.
constexpr int kOverDarknessLayer = 96;

}  // namespace

const GoldPickup::Row* GoldPickup::RowFor(const std::string& foundType) {
  for (const Row& r : kRows)
    if (foundType == r.foundType) return &r;
  return nullptr;
}

void GoldPickup::Start() {
  playerControllerReference = FindHub(scene());
}

void GoldPickup::OnTriggerEnter2D(qe::Collider2D&) {
  const Row* row = RowFor(foundType);
  PlayerController* hub = playerControllerReference.get();
  if (!row || !hub || hub->*row->taken) return;
  // While tutorialState is 1 or more the hub swaps this phrase for code 0, yet the gold is still
  // paid.
  hub->SetTextPhrasesState(row->phrase);
  hub->gold += row->gold;
  hub->*row->taken = true;
  ShowGoldRising(row->gold);
  if (qe::GameObject* pickup = (hub->*row->pickup).get()) pickup->SetActive(false);
  if (AudioScript* a = hub->audio()) a->PlaySFX("Find Gold", hub->transform().position(), 1);
  // Saved last, once the gold and the flag have both changed.
  hub->DoSaveGlobalGameInformation("0");
}

void GoldPickup::ShowGoldRising(int gold) {
  std::string missing;
  qe::SpritePtr plus = engine().renderer().sprites().TryGet(
      "art/props/gold_glint.pxl#plus_" + std::to_string(gold), &missing);
  // Without the art nothing rises, but the gold has been paid by then.
  if (!plus) return;
  // Not under the pile, which is hidden as it is taken: beside it in the level, to the right of
  // the angler standing on it, clear of the speech bubble over the angler's head.
  qe::ObjectRef f = scene().CreateObject("Gold Float", gameObject().parent());
  // Placed before GoldFloat is added, because its Start takes the height it finds as the base of
  // the rise.
  f->transform().setPosition(transform().position() + qe::Vec3{0.3f, 0.04f, 0});
  auto& s = f->AddComponent<qe::SpriteRenderer>();
  s.sprite = plus;
  s.sortingLayer = kOverDarknessLayer;
  f->AddComponent<GoldFloat>();
}

const qe::TypeInfo& GoldPickup::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "GoldPickup";
    qe::TypeBuilder<GoldPickup>(t)
        .field("playerControllerReference", &GoldPickup::playerControllerReference)
        .field("foundType", &GoldPickup::foundType);
    return t;
  }();
  return info;
}

}  // namespace game
