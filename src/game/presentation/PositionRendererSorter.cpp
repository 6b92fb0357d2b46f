/*
 * Turns the object's height into a sorting order and writes it to the sprite or line renderer
 * beside it on each late update. Awake caches that renderer, and LateUpdate searches again
 * whenever the reference is dead.
 */
#include "game/presentation/PositionRendererSorter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

const qe::TypeInfo& PositionRendererSorter::Type() {
  static qe::TypeInfo info = [] {
    qe::TypeInfo t{"PositionRendererSorter", {}, {}};
    qe::TypeBuilder<PositionRendererSorter>(t)
        .field("y_offset", &PositionRendererSorter::y_offset)
        .field("runOnlyOnce", &PositionRendererSorter::runOnlyOnce)
        .nameList("myRenderer", [](const PositionRendererSorter& p) {
          const qe::Component* r = p.myRenderer.get();
          return std::vector<std::optional<std::string>>{
              r ? std::optional<std::string>(r->TypeName()) : std::nullopt};
        });
    return t;
  }();
  return info;
}

int PositionRendererSorter::OrderFor(float y, float yOffset) {
  // A lower y gives a larger order: y of -2 gives 200, while 1.239 gives -123.9, cut to -123.
  const float order = (y + yOffset) * -100.0f;
  // Far-off or broken positions must not overflow the conversion.
  if (std::isnan(order)) return 0;
  // The limits are tested while the value is still a float, because converting one outside int's
  // range is undefined.
  if (order <= static_cast<float>(kMinOrder)) return kMinOrder;
  if (order >= static_cast<float>(kMaxOrder)) return kMaxOrder;
  return static_cast<int>(order);
}

qe::Ref<qe::Component> PositionRendererSorter::FindRenderer() const {
  // A sprite renderer is preferred when the object has both kinds.
  if (auto* s = gameObject().GetComponent<qe::SpriteRenderer>()) return s->baseRef();
  if (auto* l = gameObject().GetComponent<qe::LineRenderer>()) return l->baseRef();
  return {};
}

void PositionRendererSorter::Awake() {
  myRenderer = FindRenderer();
}

void PositionRendererSorter::LateUpdate() {
  qe::Component* r = myRenderer.get();
  if (!r) {
    // A renderer found here gets its first order on the next late update.
    myRenderer = FindRenderer();
    return;
  }
  int order = OrderFor(transform().position().y, y_offset);
  if (auto* s = dynamic_cast<qe::SpriteRenderer*>(r))
    s->sortingOrder = order;
  else if (auto* l = dynamic_cast<qe::LineRenderer*>(r))
    l->sortingOrder = order;
  // The component goes only after an order has been written, so a run-once sorter waits until a
  // renderer exists.
  if (runOnlyOnce) scene().DestroyComponent(baseRef());
}

}  // namespace game
