/*
 * Copies the hub's gold into this object's text label, touching the text only when the amount has
 * changed.
 */
#include "game/presentation/GoldReadout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIText.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

void GoldReadout::Start() {
  hub_ = FindHub(scene());
  Refresh();
}

void GoldReadout::OnEnable() {
  // Shown again with a screen: the right amount from its first frame.
  Refresh();
}

void GoldReadout::LateUpdate() {
  Refresh();
}

void GoldReadout::Refresh() {
  const PlayerController* hub = hub_.get();
  auto* text = gameObject().GetComponent<qe::UIText>();
  // With `shown` starting at -1, a purse of 0 still gets its first text. A missing hub or label
  // leaves `shown` alone, so a later frame tries again.
  if (!hub || !text || hub->gold == shown) return;
  shown = hub->gold;
  text->text = prefix + std::to_string(shown);
}

const qe::TypeInfo& GoldReadout::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "GoldReadout";
    qe::TypeBuilder<GoldReadout>(t)
        .field("prefix", &GoldReadout::prefix)
        .field("shown", &GoldReadout::shown);
    return t;
  }();
  return info;
}

}  // namespace game
