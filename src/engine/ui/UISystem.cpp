/*
 * Routes pointers to interface elements and draws the canvases. Once a frame ProcessPointer turns
 * the mouse and touches into hover, press, drag and release events, found by a raycast and sent to
 * the components of the element hit; a release over the pressed element clicks its buttons. Draw
 * paints the tree in the opposite order to the raycast, so what is seen on top is hit first.
 * Handlers run game code that may change the scene, so elements are held by handles between steps.
 * ProcessPointer also clears the labels, so Label must be called after it and before Draw.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VirtualJoystick.h"

namespace qe {

namespace {

// A component type not listed here counts as behaviour and stops the climb in HandlerFor at its
// object.
bool DrawsOnly(const Component& c) {
  return dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const UIImage*>(&c) ||
         dynamic_cast<const UIText*>(&c) || dynamic_cast<const Canvas*>(&c) ||
         dynamic_cast<const CanvasScaler*>(&c);
}

// The element that receives the events for a hit: the hit itself, or the nearest ancestor
// within the canvas that has behaviour of its own.
ObjectRef HandlerFor(ObjectRef hit) {
  // A raycast text inside a button thus passes its events to the button. The canvas object itself
  // is still examined before the climb ends, and if nothing has behaviour the hit keeps the event.
  for (GameObject* g = hit.get(); g; g = g->parent().get()) {
    for (auto& c : g->components())
      if (!DrawsOnly(*c)) return g->ref();
    if (g->GetComponent<Canvas>()) break;
  }
  return hit;
}

std::optional<Rect> ElementRect(const GameObject& g) {
  if (auto* rt = g.GetComponent<RectTransform>()) return rt->ScreenRect();
  if (auto* c = g.GetComponent<Canvas>()) {
    Vec2 s = c->screenSize();
    return Rect{0, 0, s.x, s.y};
  }
  // An object with neither component has no area and cannot be hit, though its children can.
  return std::nullopt;
}

bool IsRaycastTarget(const GameObject& g) {
  for (auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (auto* i = dynamic_cast<const UIImage*>(c.get()); i && i->raycastTarget) return true;
    if (auto* t = dynamic_cast<const UIText*>(c.get()); t && t->raycastTarget) return true;
    if (auto* b = dynamic_cast<const UIButton*>(c.get()); b && b->raycastTarget) return true;
    if (auto* j = dynamic_cast<const VirtualJoystick*>(c.get()); j && j->raycastTarget) return true;
  }
  return false;
}

// Children and later siblings lie on top, so they are tried first.
GameObject* HitIn(GameObject& g, Vec2 p) {
  // activeSelf is enough because the walk comes down from an active canvas. Children are tried
  // even when the point is outside this object's rectangle, so they may stick out of it.
  if (!g.activeSelf() || g.pendingDestroy()) return nullptr;
  const auto& kids = g.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (GameObject* c = it->get())
      if (GameObject* h = HitIn(*c, p)) return h;
  if (IsRaycastTarget(g))
    if (auto r = ElementRect(g); r && r->Contains(p)) return &g;
  return nullptr;
}

// Delivers one event to every enabled component of an element; a snapshot of handles, so
// a handler may add, remove or destroy components as it runs.
template <class F>
void Send(ObjectRef target, bool needActive, F&& fn) {
  GameObject* g = target.get();
  // needActive is false for leave and release events, so an element hidden under the pointer can
  // still reset its state.
  if (!g || (needActive && !g->activeInHierarchy())) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : g->components()) comps.push_back(c->baseRef());
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->enabled()) fn(*c);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), font_(std::make_unique<Font>()) {}
UISystem::~UISystem() = default;

SDL_Rect UISystem::ToSdlRect(Rect r, int screenHeight) {
  // Edges are rounded, not sizes, so touching rectangles stay touching: 0 to 10.5 and 10.5 to 21
  // share the edge 11, with widths 11 and 10. For y, a rectangle from 100 to 150 on a 600 high
  // screen starts at SDL y 450.
  int left = static_cast<int>(std::lround(r.x));
  int right = static_cast<int>(std::lround(r.x + r.w));
  int bottom = static_cast<int>(std::lround(r.y));
  int top = static_cast<int>(std::lround(r.y + r.h));
  return {left, screenHeight - top, right - left, top - bottom};
}

std::vector<Canvas*> UISystem::Canvases() const {
  const Scene& scene = engine_.scene();
  std::vector<Canvas*> out;
  // The scene is searched again only when its hierarchy version has changed; otherwise the stored
  // handles are resolved and dead ones dropped.
  if (canvasesVersion_ == scene.hierarchyVersion()) {
    for (const Ref<Canvas>& c : canvases_)
      if (Canvas* p = c.get()) out.push_back(p);
  } else {
    out = FindCanvases();
    canvases_.clear();
    for (Canvas* c : out) canvases_.push_back(MakeRef(*c));
    canvasesVersion_ = scene.hierarchyVersion();
  }
  // A canvas's order is a plain field, so the sort is redone each time.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Canvas*> UISystem::FindCanvases() const {
  std::vector<Canvas*> out;
  engine_.scene().ForEachObject([&](GameObject& g) {
    if (g.pendingDestroy() || !g.activeInHierarchy()) return;
    Canvas* c = g.GetComponent<Canvas>();
    if (!c || !c->enabled()) return;
    for (GameObject* p = g.parent().get(); p; p = p->parent().get())
      if (p->GetComponent<Canvas>()) return;  // nested: drawn with its enclosing canvas
    out.push_back(c);
  });
  return out;
}

ObjectRef UISystem::Raycast(Vec2 screen) const {
  auto canvases = Canvases();
  // Reverse of the drawing order: the topmost canvas with a hit wins and those below are not
  // asked.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* h = HitIn((*it)->gameObject(), screen)) return h->ref();
  return {};
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  // While the mouse acts as a finger it has no pointer of its own here, so the question is put to
  // finger 0.
  if (pointerId == kMousePointer && engine_.input().mouseIsFinger()) pointerId = 0;
  for (auto& p : pointers_)
    if (p.id == pointerId) return p.overUI;
  return false;
}

// Adds the pointer on first use. The reference holds only until the list next changes, so
// ProcessPointer looks pointers up again between steps.
UISystem::Pointer& UISystem::PointerFor(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

void UISystem::Hover(Pointer& p, ObjectRef hit) {
  // Taken from the raw hit, not from the handler, so plain pictures count as interface too.
  p.overUI = static_cast<bool>(hit);
  ObjectRef target = hit ? HandlerFor(hit) : ObjectRef{};
  // Moving between two parts that share a handler, such as a button's image and its label, sends
  // neither leave nor enter.
  if (target == p.hover) return;
  ObjectRef old = p.hover;
  // Stored before the events go out, so handlers already see the new state; the old element is
  // left before the new one is entered.
  p.hover = target;
  eventPointer_ = p.id;
  Send(old, false, [](Component& c) { c.OnPointerExit(); });
  Send(target, true, [](Component& c) { c.OnPointerEnter(); });
}

void UISystem::Press(Pointer& p) {
  p.down = true;
  // Remembered until release: drags and the release go to this element even when the pointer has
  // moved off it.
  p.pressed = p.hover;
  eventPointer_ = p.id;
  Vec2 at = p.position;
  Send(p.pressed, true, [at](Component& c) { c.OnPointerDown(at); });
  // The press handlers may have destroyed the element, so the handle is tested again. The mouse is
  // not marked as held.
  if (p.id == kMousePointer || !p.pressed) return;
  for (const auto& c : p.pressed->components())
    if (c && c->enabled() && c->KeepsItsFinger()) {
      engine_.input().MarkHeldByControl(p.id);
      break;
    }
}

void UISystem::Release(Pointer& p, bool click) {
  p.down = false;
  ObjectRef target = p.pressed;
  // Cleared before the event is sent, so the press is already over when handlers run.
  p.pressed = {};
  eventPointer_ = p.id;
  Vec2 at = p.position;
  Send(target, false, [at](Component& c) { c.OnPointerUp(at); });
  // A click needs the release over the element that took the press.
  if (click && target && target == p.hover && target->activeInHierarchy())
    for (UIButton* b : target->GetComponents<UIButton>()) {
      Ref<UIButton> keep = MakeRef(*b);
      if (keep) keep->Click();
    }
}

void UISystem::ProcessPointer() {
  labels_.clear();
  font_->EndFrame();
  Input& in = engine_.input();
  // Pointers not marked seen again by the end of this pass are dropped in the last loop.
  for (auto& p : pointers_) p.seen = false;

  if (!in.mouseIsFinger()) {
    Pointer& p = PointerFor(kMousePointer);
    p.seen = true;
    Vec2 pos = in.mousePosition();
    // Must be compared before the stored position is overwritten. Hover then runs before Press,
    // because Press takes its target from the hover.
    bool moved = !(pos == p.position);
    p.position = pos;
    Hover(p, Raycast(pos));
    if (in.GetMouseButtonDown()) Press(PointerFor(kMousePointer));
    Pointer& q = PointerFor(kMousePointer);
    // No drag is sent in the frame of the press itself.
    if (q.down && moved && !in.GetMouseButtonDown()) {
      eventPointer_ = q.id;
      Send(q.pressed, true, [pos](Component& c) { c.OnDrag(pos); });
    }
    if (in.GetMouseButtonUp()) Release(PointerFor(kMousePointer), true);
  }

  // The loop runs over its own copy, as Press calls back into Input through MarkHeldByControl.
  std::vector<Touch> touches = in.touches();
  for (const Touch& t : touches) {
    // Asked before PointerFor, which would add the finger and make it look known.
    bool known = std::any_of(pointers_.begin(), pointers_.end(),
                             [&](const Pointer& p) { return p.id == t.fingerId; });
    Pointer& p = PointerFor(t.fingerId);
    p.seen = true;
    bool moved = !(t.position == p.position);
    p.position = t.position;
    Hover(PointerFor(t.fingerId), Raycast(t.position));
    // A finger first seen moving, resting or already lifted still pressed where it is.
    if (!known || t.phase == TouchPhase::Began) {
      if (!PointerFor(t.fingerId).down) Press(PointerFor(t.fingerId));
    } else if (moved && (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)) {
      Pointer& q = PointerFor(t.fingerId);
      eventPointer_ = q.id;
      Vec2 at = q.position;
      Send(q.pressed, true, [at](Component& c) { c.OnDrag(at); });
    }
    // A tap first seen as Ended was pressed just above, so it still gives a full click. A
    // cancelled touch sends the release without the click.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
      Release(PointerFor(t.fingerId), t.phase == TouchPhase::Ended);
      Hover(PointerFor(t.fingerId), {});
      PointerFor(t.fingerId).seen = false;  // gone after this frame
    }
  }

  // Pointers that went away: a lifted finger, or the mouse when it became a finger.
  for (size_t i = 0; i < pointers_.size();) {
    // No step forward after an erase, since the next pointer moves into the same index.
    if (pointers_[i].seen) {
      ++i;
      continue;
    }
    if (pointers_[i].down) Release(pointers_[i], false);
    Hover(pointers_[i], {});
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Outside this pass the current event pointer reads as the mouse.
  eventPointer_ = kMousePointer;
}

bool UISystem::ClickButton(const std::string& objectName) {
  std::vector<ObjectRef> candidates;
  // Names may repeat, so matches are gathered first and handlers run after the walk has ended.
  engine_.scene().ForEachObject([&](GameObject& g) {
    if (g.name() == objectName && !g.pendingDestroy() && g.activeInHierarchy())
      candidates.push_back(g.ref());
  });
  for (ObjectRef obj : candidates) {
    UIButton* b = obj ? obj->GetComponent<UIButton>() : nullptr;
    if (!b || !b->enabled()) continue;
    // The first match with an enabled button decides: if it is not interactable, later objects of
    // that name are not tried.
    if (!b->interactable) return false;
    Vec2 at;
    // The press is reported at the centre: a rectangle at (100, 50) sized 200 by 40 gives (200,
    // 70).
    if (auto r = ElementRect(*obj)) at = {r->x + r->w / 2, r->y + r->h / 2};
    eventPointer_ = kMousePointer;
    Send(obj, true, [at](Component& c) { c.OnPointerDown(at); });
    Send(obj, true, [at](Component& c) { c.OnPointerUp(at); });
    Ref<UIButton> keep = MakeRef(*b);
    return keep && keep->Click();
  }
  return false;
}

void UISystem::Label(Rect screenRect, std::string text, Color color, int pixelScale) {
  // A scale below 1 is raised to 1. The label is drawn by each Draw until the next ProcessPointer.
  labels_.push_back({screenRect, std::move(text), color, std::max(1, pixelScale)});
}

void UISystem::DrawNode(SDL_Renderer* r, int height, GameObject& g, float alpha) {
  if (!g.activeSelf() || g.pendingDestroy()) return;
  // Leaves out the object together with everything below it.
  if (leftOut_ && g.ref() == leftOut_) return;
  // Fades multiply down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. At 0 the
  // whole branch is skipped, though HitIn does not look at alpha.
  if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled())
    alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0) return;
  for (auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<const UIImage*>(c.get())) {
      img->Draw(r, height, alpha);
    } else if (auto* txt = dynamic_cast<const UIText*>(c.get())) {
      // Empty text does not trigger the font load, and a failed load is printed once rather than
      // for each text and frame.
      if (!txt->text.empty() && !font_->Load(nullptr) && !fontReported_) {
        fontReported_ = true;
        std::fprintf(stderr, "UI text cannot be drawn: %s\n", font_->error().c_str());
      }
      txt->Draw(r, height, *font_, alpha);
    }
  }
  // Children come after the object's own components and so cover them, matching the order HitIn
  // relies on.
  for (auto& ch : g.children())
    if (GameObject* c = ch.get()) DrawNode(r, height, *c, alpha);
}

void UISystem::Draw(SDL_Renderer* target, int width, int height) {
  (void)width;
  if (!target) return;
  for (Canvas* c : Canvases()) DrawNode(target, height, c->gameObject(), 1);
  // Labels come last, so they lie over all canvases whatever their sortingOrder.
  for (auto& l : labels_) {
    UIText::Style s;
    s.color = l.color;
    s.pixelScale = l.pixelScale;
    UIText::DrawBlock(target, height, *font_, l.rect, l.text, s);
  }
}

}  // namespace qe
