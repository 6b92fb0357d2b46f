#pragma once
// The shared, read-only description of an animation state machine, loaded from JSON:
//
//   {"parameters": [{"name": "phase", "type": "int", "default": 0},
//                   {"name": "moving", "type": "bool"}],
//    "defaultState": "Idle",                       (none: the first state)
//    "states": [
//      {"name": "Idle", "sprites": ["art/angler.pxl#idle_0", "art/angler.pxl#idle_1"],
//       "frameDuration": 0.25, "loop": true},
//      {"name": "Cast", "sheet": "art/angler.pxl", "frames": ["cast_0", "cast_1", "cast_2"],
//       "durations": [0.08, 0.08, 0.3], "loop": false},
//      {"name": "Wait", "length": 0.5}],            (no sprites: a timed state)
//    "transitions": [
//      {"from": "Idle", "to": "Cast", "conditions": [{"param": "phase", "op": "==", "value": 1}]},
//      {"from": "Cast", "to": "Idle", "exitTime": true},
//      {"from": "any", "to": "Wait", "conditions": [{"param": "moving", "value": false}]}]}
//
// Sprite files are relative to the controller file. "frameDuration" (default 0.1 s) applies
// to every frame unless "durations" gives one per frame; "loop" defaults to true. Conditions
// compare an int parameter with ==, !=, > or <, or a bool one with == or != (op defaults to
// ==). "exitTime": the transition waits until the state has played through once. "any"
// transitions are tried before the current state's own and, unless "toSelf" is true, do not
// restart the state they lead to. Every problem names the file and line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonDocument.h"
#include "engine/render/Sprite.h"

namespace qe {

class SpriteLibrary;

struct AnimatorParameter {
  enum class Type { Int, Bool };
  std::string name;
  Type type = Type::Int;
  int defaultValue = 0;  // bools as 0 or 1
};

struct AnimationState {
  std::string name;
  std::vector<SpritePtr> frames;
  std::vector<float> durations;  // one per frame
  float length = 0;              // seconds for one play-through
  bool loop = true;

  // The frame shown after t seconds in the state; -1 without frames.
  int FrameAt(double t) const;
};

struct AnimatorCondition {
  enum class Op { Equal, NotEqual, Greater, Less };
  int parameter = 0;
  Op op = Op::Equal;
  int value = 0;
  bool Holds(int current) const;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool exitTime = false;
  bool toSelf = false;  // any-state transitions only
};

class AnimatorController {
 public:
  // Throws AssetError ("file:line: what is wrong").
  static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path,
                                                            SpriteLibrary& sprites);
  // baseDir is where the document's sprite paths are relative to.
  static std::shared_ptr<const AnimatorController> Parse(const JsonDocument& doc,
                                                         SpriteLibrary& sprites,
                                                         const std::string& baseDir);

  const std::string& source() const { return source_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  std::string source_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimationState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace qe
