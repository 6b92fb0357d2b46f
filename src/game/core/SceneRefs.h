#pragma once
// What the hub does to the scene objects its references name, each a no-op when the object
// is gone or lacks the component: the scene is content, and a missing piece must not crash.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

inline void SetActive(const qe::ObjectRef& r, bool on) {
  if (qe::GameObject* g = r.get()) g->SetActive(on);
}

// The image's picture; a null sprite leaves it as it is.
inline void SetImage(const qe::ObjectRef& r, const qe::SpritePtr& sprite) {
  qe::GameObject* g = r.get();
  if (!g || !sprite) return;
  if (auto* img = g->GetComponent<qe::UIImage>()) img->sprite = sprite;
}

// Picture `index` of a list from the scene; an index past the list changes nothing.
inline void SetImage(const qe::ObjectRef& r, const std::vector<qe::SpritePtr>& list, size_t index) {
  if (index < list.size()) SetImage(r, list[index]);
}

// The same for child `child` of the object.
inline void SetChildImage(const qe::ObjectRef& parent, int child,
                          const std::vector<qe::SpritePtr>& list, size_t index) {
  qe::GameObject* p = parent.get();
  if (p && child >= 0 && child < p->childCount()) SetImage(p->GetChild(child), list, index);
}

// The image's own switch: drawn or not, while the object stays active.
inline void SetImageEnabled(const qe::ObjectRef& r, bool enabled) {
  if (qe::GameObject* g = r.get())
    if (auto* img = g->GetComponent<qe::UIImage>()) img->SetEnabled(enabled);
}

inline void SetAnchoredPosition(const qe::ObjectRef& r, qe::Vec2 p) {
  if (qe::GameObject* g = r.get())
    if (auto* rt = g->GetComponent<qe::RectTransform>()) rt->anchoredPosition = p;
}

inline void SetText(const qe::ObjectRef& r, const std::string& text) {
  if (qe::GameObject* g = r.get())
    if (auto* t = g->GetComponent<qe::UIText>()) t->text = text;
}

}  // namespace game
