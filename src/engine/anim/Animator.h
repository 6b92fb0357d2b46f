#pragma once
// Plays an AnimatorController on its object: keeps the parameters and the current state,
// advances by the frame's deltaTime (times speed), takes at most one transition per update
// and shows the state's current frame on the object's SpriteRenderer (or, on an interface
// element, its UIImage). The default state is
// entered on the first update, so hooks attached in Awake or Start see it entered.
//
// Unknown parameter names (or a name used with the wrong type) are ignored, and reported
// once per name on stderr.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace qe {

class Animator : public ComponentOf<Animator> {
 public:
  QE_COMPONENT(Animator)

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  // A copy shares the controller and takes the parameter values; it starts over in the
  // default state, and its hooks are what the original's hooks give for it (CloneForCopy).
  Animator(const Animator& o);

  float speed = 1;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Empty before the first update.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Play-throughs of the current state so far: 0 on entry, 1 at the end of the first.
  float normalizedTime() const;
  float stateTime() const { return static_cast<float>(time_); }
  int currentFrame() const;
  // Goes to the state now (leaving hooks, then entering ones, run at once).
  void Play(std::string_view state);

  void AddBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> hook);
  void RemoveBehaviour(const std::string& state, const StateMachineBehaviour* hook);

  void Update() override;
  // Switched back on, it starts over from the default state (a fly that lands again splashes
  // again); the state it was in when switched off is simply dropped, with no leave hooks.
  void OnEnable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  int ParamIndex(std::string_view name, AnimatorParameter::Type type) const;
  void Report(std::string_view name, const char* problem) const;
  void ChangeState(int to);
  bool TryTransition();
  void ShowFrame();
  std::vector<std::shared_ptr<StateMachineBehaviour>> HooksOf(int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<int> values_;
  int state_ = -1;
  double time_ = 0;
  bool changing_ = false;
  int pendingState_ = -1;
  std::map<std::string, std::vector<std::shared_ptr<StateMachineBehaviour>>, std::less<>> hooks_;
  // The original's hooks, until the copy is told how references map.
  std::map<std::string, std::vector<std::shared_ptr<StateMachineBehaviour>>, std::less<>> toClone_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace qe
