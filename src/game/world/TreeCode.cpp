/*
 * Looks for a press on the object's sprite during play, starts a decaying sway with a sound, and
 * hands the click to the hub's method of the same name. That method keeps the click count and
 * compares it with five trigger values, which can give a reward, reset the global record or let
 * animals loose. The sway belongs to the component and the count to the hub, so the count does not
 * depend on the animation.
 */
#include "game/world/TreeCode.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/wildlife/LandNPCAI.h"

namespace game {

namespace {
// Both the starting time and the divisor of the sway, so its strength starts at 1 whatever the
// length.
constexpr float kSwaySeconds = 0.6f;
}

void TreeCode::Awake() {
  PlayerControllerReference = FindHub(scene());
}

// The pivot is a fraction of the sprite's size, so a 1 by 1 picture with pivot (0.5, 0) at (3, 2)
// covers x 2.5 to 3.5 and y 2 to 3. Edges count as hits; rotation is not considered, so the sway
// does not move the clickable area.
bool TreeCode::Covers(qe::Vec2 p) const {
  const auto* sr = gameObject().GetComponent<qe::SpriteRenderer>();
  if (!sr || !sr->sprite) return false;
  const qe::Vec2 size = sr->sprite->sizeInUnits();
  const qe::Vec3 at = transform().position();
  const float left = at.x - sr->sprite->pivot.x * size.x;
  const float bottom = at.y - sr->sprite->pivot.y * size.y;
  return p.x >= left && p.x <= left + size.x && p.y >= bottom && p.y <= bottom + size.y;
}

void TreeCode::Clicked() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  swayTimeLeft = kSwaySeconds;
  if (AudioScript* a = hub->audio()) a->PlaySFX("Tree Rustle", transform().position(), 0.8f);
  hub->TreeCode();
}

void TreeCode::Update() {
  PlayerController* hub = PlayerControllerReference.get();
  // A press on its picture, found among the pointer events the hub reads for the game.
  if (hub && hub->guiState == guiStates::Playing && !hub->hoveringGUI)
    for (const PlayerController::PointerEvent& e : hub->CollectPointerEvents())
      if (e.phase == 0 && Covers({e.world.x, e.world.y})) {
        Clicked();
        // One click per frame at most, even if several presses land on the tree.
        break;
      }
  // A short sway from its foot, dying away.
  if (swayTimeLeft > 0) {
    swayTimeLeft = std::max(0.0f, swayTimeLeft - engine().time().deltaTime());
    // k falls from 1 to 0. The sine starts at 0 and the factor k ends at 0, so the tree leaves and
    // regains its upright position without a jump; halfway, k is 0.5 and the angle is 1.5 *
    // sin(14), about 1.49.
    const float k = swayTimeLeft / kSwaySeconds;
    transform().setRotation(3.0f * k * std::sin((1 - k) * 28.0f));
  }
}

const qe::TypeInfo& TreeCode::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "TreeCode";
    qe::TypeBuilder<TreeCode>(t)
        .field("swayTimeLeft", &TreeCode::swayTimeLeft)
        .method("Clicked", &TreeCode::Clicked);
    return t;
  }();
  return info;
}

void PlayerController::TreeCode() {
  // The count before this click is the one compared, so a trigger value of 12 is met on the 13th
  // click.
  const int c = numberTimesClick3;
  numberTimesClick3 += 1;
  qe::Vec3 here = transform().position();
  auto loose = [&](const qe::ObjectRef& tmpl, int count, bool scatter, bool bigfoot) {
    if (!tmpl) return;
    qe::ObjectRef parent = gameObject().ref();
    if (qe::GameObject* pond = ForestPondLevel.get())
      for (const qe::ObjectRef& ch : pond->children())
        if (ch && ch->name().find(sceneNames::NPCsInScene) != std::string::npos) {
          // The first child of the Forest Pond whose name contains the marker becomes the parent;
          // without one the copies go under the hub's own object.
          parent = ch;
          break;
        }
    qe::Random& rnd = engine().random();
    for (int i = 0; i < count; ++i) {
      qe::Vec3 at = here;
      // Scattered copies land up to 0.2 from the hub on each axis; the others all start on the
      // same point.
      if (scatter) at = {here.x + rnd.Range(-0.2f, 0.2f), here.y + rnd.Range(-0.2f, 0.2f), 0};
      qe::ObjectRef copy = scene().Instantiate(tmpl, at);
      qe::GameObject* g = copy.get();
      if (!g) continue;
      g->transform().setRotation(0);
      g->SetParent(parent, true);
      // "Elk Template" becomes "Elk": the copy is an animal of the map like the others.
      if (const size_t t = g->name().find(" Template"); t != std::string::npos)
        g->SetName(g->name().substr(0, t));
      if (bigfoot)
        if (auto* l = g->GetComponent<LandNPCAI>()) {
          // Set before SetActive, so the copy already carries both values when it is activated.
          l->bigFootHasBeenSpooked = true;
          l->movingType = 0;
        }
      g->SetActive(true);
    }
  };
  if (c == treeCodeCount1) {
    // The remark counts must match exactly, by default 3 and 2. One remark too many also misses,
    // and the click count has moved on by then.
    if (numberTimesClick1 == treeCodeWeatherAsks1 && numberTimesClick2 == treeCodeHatchAsks1 &&
        weatherState == 2) {
      exp += 50;
      gold += 100;
      SetTextPhrasesState(1337);
      PlaySFXAtPlayer("Alpine Cave", 1);
    }
  } else if (c == treeCodeCount2) {
    if (numberTimesClick1 == treeCodeWeatherAsks2 && numberTimesClick2 == treeCodeHatchAsks2 &&
        weatherState == 1) {
      PlaySFXAtPlayer("Redrock Cave", 1);
      DeleteGlobalGameInformation("0");
      // The reset record is written at once, so the settings it keeps are on the disk too.
      DoSaveGlobalGameInformation("0");
      SetTextPhrasesState(1345);
    }
  } else if (c == treeCodeCount3) {
    SetTextPhrasesState(1338);
    PlaySFXAtPlayer("Redrock Cave", 1);
    loose(squirrelPrefab, 10, false, false);
  } else if (c == treeCodeCount4) {
    SetTextPhrasesState(1339);
    PlaySFXAtPlayer("Redrock Cave", 1);
    loose(elkPrefab, 15, true, false);
  } else if (c == treeCodeCount5) {
    SetTextPhrasesState(1340);
    PlaySFXAtPlayer("Alpine Cave", 1);
    loose(bigFootPrefab, 15, true, true);
  }
}

// The entries carry no saved flag. bigFootPrefab, which the last trigger uses, is listed with the
// world fields instead.
void RegisterTreeCodeFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  b.field("numberTimesClick3", &P::numberTimesClick3)
      .field("treeCodeCount1", &P::treeCodeCount1)
      .field("treeCodeCount2", &P::treeCodeCount2)
      .field("treeCodeCount3", &P::treeCodeCount3)
      .field("treeCodeCount4", &P::treeCodeCount4)
      .field("treeCodeCount5", &P::treeCodeCount5)
      .field("treeCodeWeatherAsks1", &P::treeCodeWeatherAsks1)
      .field("treeCodeHatchAsks1", &P::treeCodeHatchAsks1)
      .field("treeCodeWeatherAsks2", &P::treeCodeWeatherAsks2)
      .field("treeCodeHatchAsks2", &P::treeCodeHatchAsks2)
      .field("squirrelPrefab", &P::squirrelPrefab)
      .field("elkPrefab", &P::elkPrefab)
      .method("TreeCode", &P::TreeCode);
}

}  // namespace game
