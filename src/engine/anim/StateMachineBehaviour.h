#pragma once
// A hook on one state of one Animator: told when the state is entered, on every update in
// it, and when it is left (before the next state is entered).
#include <memory>

namespace qe {

class Animator;
class CloneMap;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = 0;
  virtual void OnStateEnter(Animator& /*animator*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/) {}
  virtual void OnStateExit(Animator& /*animator*/) {}
  // When a template is copied, its Animator asks each hook for the copy's own hook, with
  // the map from template to copy for the hook's references. Null (the default): the hook
  // stays with the original, and the copy's components attach their own, e.g. in Awake.
  virtual std::shared_ptr<StateMachineBehaviour> CloneForCopy(const CloneMap& /*map*/) const {
    return nullptr;
  }
};

inline StateMachineBehaviour::~StateMachineBehaviour() = default;

}  // namespace qe
