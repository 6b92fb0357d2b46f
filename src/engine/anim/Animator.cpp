/*
 * Runs an AnimatorController's state machine on one object. Update drives it: it enters the
 * default state or advances time_, tries the transitions, calls the update hooks and hands the
 * current frame to the sprite. Play, TryTransition and the first update switch states through
 * ChangeState, which runs the exit and enter hooks and restarts time_. The controller is shared
 * and const, so what changes per object lives here: values_ runs parallel to the controller's
 * parameter list, and state_ is an index into its states, with -1 for none.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <iostream>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"

namespace qe {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// state_, time_ and reported_ are left at their defaults. The hooks wait in toClone_ rather than
// hooks_, so the original's hooks never run for the copy.
Animator::Animator(const Animator& o)
    : ComponentOf<Animator>(o),
      speed(o.speed),
      controller_(o.controller_),
      values_(o.values_),
      toClone_(o.hooks_) {}

// Refills values_ in parameter order, since conditions read it by parameter index. No exit hooks
// run for the state dropped, and hooks_ stays: it is keyed by state name, so hooks apply to states
// of the same name in the new controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_)
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  state_ = -1;
  time_ = 0;
}

// The set is keyed by name alone, shared by parameters, states and hooks, so a name already
// reported for one problem stays silent for another.
void Animator::Report(std::string_view name, const char* problem) const {
  if (!reported_.emplace(name).second) return;
  std::string who = "Animator";
  if (baseRef().scene()) who += " on \"" + gameObject().name() + "\"";
  std::cerr << who << ": " << problem << " \"" << name << "\" (ignored)\n";
}

// A result of 0 or more is a valid index into values_ and implies a controller; callers need only
// test for a negative one.
int Animator::ParamIndex(std::string_view name, AnimatorParameter::Type type) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i < 0) {
    Report(name, "no parameter");
    return -1;
  }
  if (controller_->parameters()[static_cast<size_t>(i)].type != type) {
    Report(name, type == AnimatorParameter::Type::Int ? "not an int parameter:"
                                                      : "not a bool parameter:");
    return -1;
  }
  return i;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = ParamIndex(name, AnimatorParameter::Type::Int);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = ParamIndex(name, AnimatorParameter::Type::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = ParamIndex(name, AnimatorParameter::Type::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = ParamIndex(name, AnimatorParameter::Type::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  if (!controller_ || state_ < 0) return kNone;
  return controller_->states()[static_cast<size_t>(state_)].name;
}

// Not wrapped or clamped: 1.0 s into a 0.4 s state gives 2.5, looping or not. A state of zero
// length counts as finished at once.
float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  float length = controller_->states()[static_cast<size_t>(state_)].length;
  return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

int Animator::currentFrame() const {
  if (!controller_ || state_ < 0) return -1;
  return controller_->states()[static_cast<size_t>(state_)].FrameAt(time_);
}

// A hook for an unknown state is reported but still kept, and runs if a later controller has a
// state of that name.
void Animator::AddBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> hook) {
  if (!hook) return;
  if (controller_ && controller_->FindState(state) < 0) Report(state, "hook on no state");
  hooks_[state].push_back(std::move(hook));
}

void Animator::RemoveBehaviour(const std::string& state, const StateMachineBehaviour* hook) {
  auto it = hooks_.find(state);
  if (it == hooks_.end()) return;
  std::erase_if(it->second, [hook](const auto& h) { return h.get() == hook; });
}

std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::HooksOf(int state) const {
  if (!controller_ || state < 0) return {};
  auto it = hooks_.find(controller_->states()[static_cast<size_t>(state)].name);
  return it == hooks_.end() ? std::vector<std::shared_ptr<StateMachineBehaviour>>{} : it->second;
}

void Animator::Play(std::string_view state) {
  int to = controller_ ? controller_->FindState(state) : -1;
  if (to < 0) {
    Report(state, "no state");
    return;
  }
  ChangeState(to);
}

// Asking for the current state restarts it, exit and enter hooks included. The loop makes at most
// 16 changes in one call, so hooks that keep sending each other on cannot hang the frame; a
// request still left then is dropped.
void Animator::ChangeState(int to) {
  // A hook that asks for another state while one change is under way gets it right after.
  if (changing_) {
    pendingState_ = to;
    return;
  }
  changing_ = true;
  for (int guard = 0; guard < 16 && to >= 0; ++guard) {
    // Copies of the hook lists: hooks may add or remove hooks while they run.
    for (auto& h : HooksOf(state_)) h->OnStateExit(*this);
    state_ = to;
    time_ = 0;
    for (auto& h : HooksOf(state_)) h->OnStateEnter(*this);
    to = pendingState_;
    pendingState_ = -1;
  }
  changing_ = false;
  ShowFrame();
}

// Any-state transitions are tried before the current state's own, each group in list order, and
// the first that holds wins. Without toSelf, an any-state transition skips the state already
// playing, or it would restart that state on each update while its conditions held.
bool Animator::TryTransition() {
  auto holds = [this](const AnimatorTransition& t) {
    if (t.exitTime && normalizedTime() < 1.0f - 1e-5f) return false;  // float sums of durations
    for (const AnimatorCondition& c : t.conditions)
      if (!c.Holds(values_[static_cast<size_t>(c.parameter)])) return false;
    return true;
  };
  const auto& all = controller_->transitions();
  for (const AnimatorTransition& t : all)
    if (t.from == AnimatorTransition::kAnyState && (t.toSelf || t.to != state_) && holds(t)) {
      ChangeState(t.to);
      return true;
    }
  for (const AnimatorTransition& t : all)
    if (t.from == state_ && holds(t)) {
      ChangeState(t.to);
      return true;
    }
  return false;
}

void Animator::ShowFrame() {
  int frame = currentFrame();
  // A state without frames gives -1 and leaves the sprite already shown in place.
  if (frame < 0 || !baseRef().scene()) return;  // not on an object yet
  const SpritePtr& shown =
      controller_->states()[static_cast<size_t>(state_)].frames[static_cast<size_t>(frame)];
  if (auto* sr = gameObject().GetComponent<SpriteRenderer>())
    sr->sprite = shown;
  else if (auto* img = gameObject().GetComponent<UIImage>())
    img->sprite = shown;  // an interface picture animates the same way
}

void Animator::Update() {
  if (!controller_ || controller_->states().empty()) return;
  // The update that enters the default state adds no time, so its first frame starts from 0.
  if (state_ < 0)
    ChangeState(controller_->defaultState());
  else
    time_ += static_cast<double>(engine().time().deltaTime()) * speed;
  TryTransition();
  // HooksOf reads state_ after any transition, so a state just entered gets its update hook in the
  // same update.
  for (auto& h : HooksOf(state_)) h->OnStateUpdate(*this);
  ShowFrame();
}

// Parameter values survive. With state_ at -1, the next Update finds no state to leave and runs
// just the enter hooks.
void Animator::OnEnable() {
  state_ = -1;
  pendingState_ = -1;
  time_ = 0;
}

// A hook whose CloneForCopy gives null is left off the copy. Clearing toClone_ keeps a second call
// from adding the hooks twice.
void Animator::RemapReferences(const CloneMap& map) {
  for (auto& [state, list] : toClone_)
    for (auto& h : list)
      if (auto copy = h->CloneForCopy(map)) hooks_[state].push_back(std::move(copy));
  toClone_.clear();
}

}  // namespace qe
